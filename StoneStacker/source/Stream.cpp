#include "StoneStacker/source/Stream.h"

#include <algorithm>
#include <cmath>

#include "StoneStacker/source/ChallengeLevel.h"
#include "StoneStacker/source/StoneSmasher.h"
#include "StoneStacker/source/StoneStacker.h"
#include "StoneStacker/source/StoneStackerOptions.h"
#include "StoneStacker/source/StreamObject.h"
#include "bang/Array.h"
#include "error/ErrorReport.h"
#include "bang/Lookup.h"
#include "math/Interpolation.h"
#include "minigame/MinigameEngine.h"
#include "misc/Log.h"
#include "sceneItems/Caustics.h"
#include "video/Canvas.h"

namespace stoneStacker {

namespace {

const char16_t* const STREAM_READER = u"stoneStacker::Stream::read";

template <class T>
void deleteStreamItems(container::Vector<T*>& items) {
    for (unsigned i = 0; i < items.size(); ++i) delete items.get(i);
    items.clear();
}

bool inIntro() {
    const StoneStacker* engine = currentEngine();
    return engine && engine->state() == minigame::MinigameEngine::STATE_INTRO;
}

}  // namespace

Stream::Stream() = default;

Stream::~Stream() {
    deleteSupply();
    deleteObjects();
}

void Stream::deleteSupply() { deleteStreamItems(m_supply); }
void Stream::deleteObjects() { deleteStreamItems(m_objects); }

void Stream::read(const bang::Dictionary& dictionary) {
    static const Symbol SUPPLY(u"supply");
    static const Symbol SIZE(u"size");
    static const Symbol TYPE(u"type");
    bang::Array supply;
    if (bang::lookup(dictionary, SUPPLY, bang::TYPE_ARRAY, supply, STREAM_READER)) {
        deleteSupply();
        for (unsigned i = 0; i < supply.size(); ++i) {
            const bang::Token& element = supply.get(i);
            if (element.type() != bang::TYPE_DICT) continue;
            const bang::Token* type = element.dictionary().lookup(TYPE);
            if (!type || type->type() != bang::TYPE_SYMBOL) continue;
            StreamObject* object = makeStreamObject(type->symbol());
            if (!object) continue;
            object->read(element.dictionary());
            m_supply.put(object);
        }
    }
    if (const bang::Token* size = dictionary.lookup(SIZE)) {
        m_size.fromArray(*size);
        if (m_size.w == 0 || m_size.h == 0) {
            error::warning(u"StoneStacker\\source\\Stream", __LINE__, "stoneStacker::Stream::read",
                           u"Stream requires non-zero size in both axes.");
            m_size.set(1, 1);
        }
    }
    deleteObjects();
    release();
}

float Stream::speed() const {
    const ChallengeLevel* level = currentChallengeLevel();
    if (!level || level->state() != ChallengeLevel::PLAYING) return 0.0f;
    const float fraction = const_cast<ChallengeLevel*>(level)->smasher().powerFraction();
    return math::lerp(options().streamSpeedStart, options().streamSpeedEnd, fraction);
}

void Stream::update(float step) {
    if (!inIntro()) {
        advance(step);
        release();
    }
    m_waterScroll -= 0.5f * step;
}

void Stream::advance(float step) {
    const float current = speed();
    m_offset += current * step;
    for (unsigned i = 0; i < m_objects.size(); ++i) {
        StreamObject* object = m_objects.get(i);
        object->update(step);
        if (object->isFloating()) {
            math::Vector3D at = object->position();
            at.z += current * step;
            object->setVelocity(math::Vector3D(0.0f, 0.0f, current));
            object->setPosition(at);
            if (at.z > 0.0f) object->goOverEdge();
        }
    }
    for (unsigned i = 0; i < m_objects.size();) {
        if (m_objects.get(i)->isGone()) {
            delete m_objects.removeAt(i);
            continue;
        }
        ++i;
    }
}

void Stream::release() {
    const double limit = std::ceil(static_cast<double>(m_offset) / CELL) + static_cast<double>(m_size.h);
    const float columns = static_cast<float>(m_size.w);
    while (!m_supply.isEmpty()) {
        StreamObject* object = m_supply.get(m_supply.size() - 1);
        const math::GridAddress& address = object->address();
        if (static_cast<double>(address.y) > limit) break;
        const float x = m_size.w == 0 ? 0.0f : (static_cast<float>(address.x) - (columns - 1.0f) / 2.0f) * CELL;
        object->setPosition(math::Vector3D(x, object->extents().y, (m_offset - 32.0f) - static_cast<float>(address.y) * CELL));
        m_supply.removeAt(m_supply.size() - 1);
        m_objects.put(object);
    }
}

math::Vector3D Stream::clampPoint(const math::Vector3D& point, float margin) const {
    const float halfWidth = std::max(0.0f, width() / 2.0f - margin);
    const float far = length() - margin;
    math::Vector3D out = point;
    out.x = std::clamp(out.x, -halfWidth, halfWidth);
    out.z = far >= margin ? std::clamp(out.z, -far, -margin) : -margin;
    return out;
}

void Stream::addObject(StreamObject* object) { m_objects.put(object); }

void Stream::drawCaustics(video::Canvas& canvas) {
    video::Caustics caustics;
    caustics.setScale(math::Vector3D(width() / 2.0f, 1.0f, length()));
    caustics.setTiles(math::Vector2D(width() * 0.003f, length() * 0.003f));
    caustics.setAlpha(1.0f);
    const StoneStacker* engine = currentEngine();
    caustics.setTime(engine ? engine->time() : 0.0f);
    caustics.setColorMid(Color(1.0f, 1.0f, 1.0f, 0.5f));
    caustics.render3D(canvas, Symbol::empty());
}

}  // namespace stoneStacker
