/*
 * Reads, writes, advances and exposes a water object for the canvas's renderWater. readList fills
 * three owned lists (render passes, decals and surf) from script arrays, and update advances all
 * of them each step. quad and ribbon turn the decals and surf into drawable data when the canvas
 * asks, and the tesselation passes through as the grid's resolution.
 */
#include "scene/Water.h"

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/Token.h"
#include "scene/ChildEntries.h"
#include "scene/WaterDecal.h"
#include "scene/WaterSurf.h"
#include "video/RenderSettings.h"

namespace water {

namespace {

const char16_t* const WATER_READER = u"water::Water::read";

// Built once, on the first call to waterKeys.
struct WaterKeys {
    Symbol className{u"water"};
    Symbol tesselation{u"tesselation"};
    Symbol renderPasses{u"renderPasses"};
    Symbol decals{u"decals"};
    Symbol surf{u"surf"};
};

const WaterKeys& waterKeys() {
    static const WaterKeys k;
    return k;
}

// write leaves out a tesselation equal to this value, which is also m_tesselation's initial value.
constexpr std::uint32_t DEFAULT_TESSELATION = 1;

// Replaces the list with one new entry per dictionary of the key's array;
// nothing when the key is absent.
template <class Entry>
void readList(Database* database, const bang::Dictionary& dictionary, Symbol key, container::Vector<Entry*>& list) {
    // Entries are collected in a scratch list first, so the old list survives when the key is
    // absent.
    container::Vector<Entry*> entries;
    const bool present = scene::readDictionaryList(dictionary, key, WATER_READER, [&](const bang::Dictionary& element) {
        auto* entry = new Entry();
        entry->read(database, element);
        entries.put(entry);
    });
    if (!present) return;
    // The old entries are deleted only once the key is known to be present; an empty array
    // therefore leaves an empty list.
    list.deleteAll();
    for (Entry* entry : entries) list.put(entry);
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
    // An absent key keeps the current tesselation.
    bang::lookup(dictionary, waterKeys().tesselation, bang::TYPE_NUM, m_tesselation, WATER_READER);
    readList(database, dictionary, waterKeys().renderPasses, m_renderPasses);
    readList(database, dictionary, waterKeys().decals, m_decals);
    readList(database, dictionary, waterKeys().surf, m_surf);
}

void Water::write(bang::Dictionary& dictionary) const {
    game::Object3D::write(dictionary);
    if (m_tesselation != DEFAULT_TESSELATION)
        dictionary.insert(waterKeys().tesselation, bang::Token(static_cast<float>(m_tesselation)));
    scene::writeDictionaryList(m_renderPasses, waterKeys().renderPasses, dictionary);
    scene::writeDictionaryList(m_decals, waterKeys().decals, dictionary);
    scene::writeDictionaryList(m_surf, waterKeys().surf, dictionary);
}

Symbol Water::className() const { return waterKeys().className; }

void Water::prepareRender(video::Canvas& canvas) {
    game::Object3D::prepareRender(canvas);
    canvas.renderWater(*this);
}

void Water::update(float step) {
    game::Object3D::update(step);
    // The base part updates first, then the decals, the surf and the render passes, in that order.
    for (Decal* decal : m_decals) decal->update(step);
    for (Surf* surf : m_surf) surf->update(step);
    for (video::RenderSettings* pass : m_renderPasses) pass->advance(step);
}

video::WaterQuad Water::quad(unsigned index) const {
    const Decal* decal = m_decals.get(index);
    video::WaterQuad quad;
    // The quad points at the decal itself as its settings, so it must not outlive the decal. halfX
    // and halfZ take the decal's x and z extents; for example, extents (4, 0, 2) give half-sizes 4
    // and 2.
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
    // colorNow and travelNow give the surf's current colour and travel offset, from the state that
    // update advanced.
    ribbon.color = surf->colorNow();
    ribbon.position = surf->m_position;
    ribbon.angle = surf->m_rotation;
    // Without a cycle, the ribbon gets a null spline even when the surf has a start line.
    ribbon.spline = surf->hasCycle() ? surf->start() : nullptr;
    ribbon.offset = surf->travelNow();
    return ribbon;
}

}  // namespace water
