#include "scene/Water.h"

#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/Token.h"
#include "misc/Log.h"
#include "scene/WaterDecal.h"
#include "scene/WaterSurf.h"
#include "video/RenderSettings.h"

namespace water {

namespace {

const char16_t* const READER = u"water::Water::read";

struct Keys {
    Symbol className{u"water"};
    Symbol tesselation{u"tesselation"};
    Symbol renderPasses{u"renderPasses"};
    Symbol decals{u"decals"};
    Symbol surf{u"surf"};
};

const Keys& keys() {
    static const Keys k;
    return k;
}

constexpr std::uint32_t DEFAULT_TESSELATION = 1;

// Replaces the list with one new entry per dictionary of the key's array;
// nothing when the key is absent. An element that is not a dictionary is
// skipped with a log line.
template <class Entry>
void readList(Database* database, const bang::Dictionary& dictionary, Symbol key, container::Vector<Entry*>& list) {
    bang::Array elements;
    if (!bang::lookup(dictionary, key, bang::TYPE_ARRAY, elements, READER)) return;
    list.deleteAll();
    for (unsigned i = 0; i < elements.size(); ++i) {
        const bang::Token& element = elements.get(i);
        if (element.type() != bang::TYPE_DICT) {
            logReportf(u"%s: \"%s\" entry %u is a %s, not a dictionary; skipped", READER, key.text(), i,
                       bang::typeName(element.type()).text());
            continue;
        }
        auto* entry = new Entry();
        entry->read(database, element.dictionary());
        list.put(entry);
    }
}

template <class Entry>
void writeList(bang::Dictionary& dictionary, Symbol key, const container::Vector<Entry*>& list) {
    if (list.isEmpty()) return;
    bang::Array elements;
    for (const Entry* entry : list) {
        bang::Dictionary written;
        entry->write(written);
        elements.append(bang::Token(written));
    }
    dictionary.insert(key, bang::Token(elements));
}

}  // namespace

Water::Water(World* world) : game::Object3D(world) {}

Water::~Water() {
    m_renderPasses.deleteAllValues();
    m_decals.deleteAllValues();
    m_surf.deleteAllValues();
}

void Water::read(Database* database, const bang::Dictionary& dictionary) {
    game::Object3D::read(database, dictionary);
    bang::lookup(dictionary, keys().tesselation, bang::TYPE_NUM, m_tesselation, READER);
    readList(database, dictionary, keys().renderPasses, m_renderPasses);
    readList(database, dictionary, keys().decals, m_decals);
    readList(database, dictionary, keys().surf, m_surf);
}

void Water::write(bang::Dictionary& dictionary) const {
    game::Object3D::write(dictionary);
    if (m_tesselation != DEFAULT_TESSELATION)
        dictionary.insert(keys().tesselation, bang::Token(static_cast<float>(m_tesselation)));
    writeList(dictionary, keys().renderPasses, m_renderPasses);
    writeList(dictionary, keys().decals, m_decals);
    writeList(dictionary, keys().surf, m_surf);
}

Symbol Water::className() const { return keys().className; }

void Water::prepareRender(video::Canvas& canvas) {
    game::Object3D::prepareRender(canvas);
    canvas.renderWater(*this);
}

void Water::update(float step) {
    game::Object3D::update(step);
    for (Decal* decal : m_decals) decal->update(step);
    for (Surf* surf : m_surf) surf->update(step);
    for (video::RenderSettings* pass : m_renderPasses) pass->advance(step);
}

video::WaterQuad Water::quad(unsigned index) const {
    const Decal* decal = m_decals.get(index);
    video::WaterQuad quad;
    quad.settings = decal;
    quad.position = decal->m_position;
    quad.halfX = decal->m_extents.x;
    quad.halfZ = decal->m_extents.z;
    quad.angle = decal->m_rotation;
    return quad;
}

video::WaterRibbon Water::ribbon(unsigned index) const {
    const Surf* surf = m_surf.get(index);
    video::WaterRibbon ribbon;
    ribbon.settings = surf;
    ribbon.color = surf->colorNow();
    ribbon.position = surf->m_position;
    ribbon.angle = surf->m_rotation;
    ribbon.spline = surf->hasCycle() ? surf->start() : nullptr;
    ribbon.offset = surf->travelNow();
    return ribbon;
}

}  // namespace water
