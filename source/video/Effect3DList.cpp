/*
 * Keeps the live 3D effects of a scene and owns each one. update steps every effect and deletes
 * those that have finished, render draws the rest in the main pass, and clear and the destructor
 * delete them all. serialize writes an unsigned short count followed by each effect's record.
 * deserialize replaces the list with effects read back in the same order.
 */
#include "video/Effect3DList.h"

#include "file/BufferBinary.h"
#include "file/Serialization.h"
#include "misc/Log.h"
#include "video/Effect3D.h"

namespace video {

Effect3DList::~Effect3DList() { clear(); }

void Effect3DList::add(Effect3D* effect) { m_effects.put(effect); }

void Effect3DList::update(float step) {
    // i advances only when the effect stays, so the element that takes slot i after a removal is
    // checked next.
    for (unsigned i = 0; i < m_effects.size();) {
        Effect3D* effect = m_effects.get(i);
        effect->update(step);
        if (effect->isFinished()) {
            m_effects.removeAt(i);
            delete effect;
        } else {
            ++i;
        }
    }
}

void Effect3DList::render(Canvas& canvas) {
    for (Effect3D* effect : m_effects) effect->render3D(canvas, Symbol::empty());
}

void Effect3DList::clear() {
    // The list owns its effects, so each one is deleted before the storage is freed.
    for (Effect3D* effect : m_effects) delete effect;
    m_effects.deallocate();
}

bool Effect3DList::serialize(std::FILE* file) const {
    // The count is written as an unsigned short, so a larger list writes nothing at all.
    if (m_effects.size() > MAX_SERIALIZED_EFFECTS) {
        logReportf(u"Effect3DList::serialize: %u effects do not fit the list's count; nothing written",
                   m_effects.size());
        return false;
    }
    if (!file::serializeUShort(static_cast<unsigned short>(m_effects.size()), file)) return false;
    for (const Effect3D* effect : m_effects)
        if (!effect->serialize(file)) return false;
    return true;
}

bool Effect3DList::deserialize(file::BufferBinary& buffer) {
    // Current effects are deleted first; if a later effect fails to read, the ones already read
    // stay in the list.
    clear();
    unsigned short count = 0;
    if (!file::deserializeUShort(count, buffer)) {
        logReport(u"Effect3DList::deserialize: the count of effects is cut short");
        return false;
    }
    for (unsigned i = 0; i < count; ++i) {
        auto* effect = new Effect3D();
        if (!effect->deserialize(buffer)) {
            logReportf(u"Effect3DList::deserialize: effect %u of %u is damaged or cut short", i,
                       static_cast<unsigned>(count));
            delete effect;
            return false;
        }
        m_effects.put(effect);
    }
    return true;
}

}  // namespace video
