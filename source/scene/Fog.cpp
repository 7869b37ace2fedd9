/*
 * Reads and writes the fog settings on top of the object's own keys. The drawing of the subtree is
 * bracketed by the canvas's apply and unapply calls.
 */
#include "scene/Fog.h"

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/Token.h"

namespace {

const char16_t* const FOG_READER = u"Fog::read";

// Built once, on the first fogKeys call.
struct FogKeys {
    Symbol className{u"fog"};
    Symbol color{u"color"};
    Symbol density{u"density"};
    Symbol start{u"start"};
    Symbol end{u"end"};
};

const FogKeys& fogKeys() {
    static const FogKeys k;
    return k;
}

// These must equal the member initialisers in the header. write compares against them, so a
// mismatch would drop keys or add needless ones.
constexpr float DEFAULT_DENSITY = 0.1f;
constexpr float DEFAULT_START = 1.0f;
constexpr float DEFAULT_END = 1000.0f;

}  // namespace

Fog::Fog(World* world) : game::Object3D(world) {}

void Fog::read(Database* database, const bang::Dictionary& dictionary) {
    game::Object3D::read(database, dictionary);
    bang::lookup(dictionary, fogKeys().color, bang::TYPE_ARRAY, m_color, FOG_READER);
    bang::lookup(dictionary, fogKeys().density, bang::TYPE_NUM, m_density, FOG_READER);
    bang::lookup(dictionary, fogKeys().start, bang::TYPE_NUM, m_start, FOG_READER);
    bang::lookup(dictionary, fogKeys().end, bang::TYPE_NUM, m_end, FOG_READER);
}

void Fog::write(bang::Dictionary& dictionary) const {
    game::Object3D::write(dictionary);
    // Exact float comparisons: a density left at its default 0.1 matches DEFAULT_DENSITY and is
    // not written.
    if (m_color != OPAQUE_WHITE) dictionary.insert(fogKeys().color, m_color.toArray());
    if (m_density != DEFAULT_DENSITY) dictionary.insert(fogKeys().density, bang::Token(m_density));
    if (m_start != DEFAULT_START) dictionary.insert(fogKeys().start, bang::Token(m_start));
    if (m_end != DEFAULT_END) dictionary.insert(fogKeys().end, bang::Token(m_end));
}

Symbol Fog::className() const { return fogKeys().className; }

void Fog::prepareRender(video::Canvas& canvas) { canvas.applyFog(*this); }

void Fog::finishRender(video::Canvas& canvas) { canvas.unapplyFog(*this); }
