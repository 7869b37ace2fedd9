#include "scene/Fog.h"

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/Token.h"

namespace {

const char16_t* const READER = u"Fog::read";

struct Keys {
    Symbol className{u"fog"};
    Symbol color{u"color"};
    Symbol density{u"density"};
    Symbol start{u"start"};
    Symbol end{u"end"};
};

const Keys& keys() {
    static const Keys k;
    return k;
}

const Color WHITE(1.0f, 1.0f, 1.0f, 1.0f);
constexpr float DEFAULT_DENSITY = 0.1f;
constexpr float DEFAULT_START = 1.0f;
constexpr float DEFAULT_END = 1000.0f;

}  // namespace

Fog::Fog(World* world) : game::Object3D(world) {}

void Fog::read(Database* database, const bang::Dictionary& dictionary) {
    game::Object3D::read(database, dictionary);
    bang::lookup(dictionary, keys().color, bang::TYPE_ARRAY, m_color, READER);
    bang::lookup(dictionary, keys().density, bang::TYPE_NUM, m_density, READER);
    bang::lookup(dictionary, keys().start, bang::TYPE_NUM, m_start, READER);
    bang::lookup(dictionary, keys().end, bang::TYPE_NUM, m_end, READER);
}

void Fog::write(bang::Dictionary& dictionary) const {
    game::Object3D::write(dictionary);
    if (m_color != WHITE) dictionary.insert(keys().color, m_color.toArray());
    if (m_density != DEFAULT_DENSITY) dictionary.insert(keys().density, bang::Token(m_density));
    if (m_start != DEFAULT_START) dictionary.insert(keys().start, bang::Token(m_start));
    if (m_end != DEFAULT_END) dictionary.insert(keys().end, bang::Token(m_end));
}

Symbol Fog::className() const { return keys().className; }

void Fog::prepareRender(video::Canvas& canvas) { canvas.applyFog(*this); }

void Fog::finishRender(video::Canvas& canvas) { canvas.unapplyFog(*this); }
