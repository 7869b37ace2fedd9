#pragma once
// water::Water ("water"): a scene object that draws a flat sea at its height: a
// large square grid drawn once per render pass with that pass's settings,
// plus decals (quads lying on the water) and surf (bands that travel in from a
// line and fade out, again and again). The canvas's renderWater draws it from
// this object's data: the tesselation is the grid's resolution, the render
// passes its layers, the decals its quads and the surf its ribbons. The scene
// graph's ground queries treat a water as a horizontal plane at its world
// height.
//
// Script form: the object's own keys, then "tesselation" (a number: grid cells
// along each side), "renderPasses", "decals" and "surf" (arrays of
// dictionaries: when present, the old list is deleted and each element read
// into a new entry); absent keys keep what is there. Writing gives
// "tesselation" when it is not 1, and each list when it is not empty, one
// dictionary per entry in order.

#include <cstdint>

#include "container/Vector.h"
#include "scene/Object3D.h"
#include "video/WaterSurface.h"

namespace video {
class RenderSettings;
}

namespace water {

class Decal;
class Surf;

class Water : public game::Object3D, public video::WaterSurface {
public:
    explicit Water(World* world);
    // Deletes the render passes, the decals and the surf.
    ~Water() override;

    void read(Database* database, const bang::Dictionary& dictionary) override;
    void write(bang::Dictionary& dictionary) const override;
    // "water".
    Symbol className() const override;
    // The object's transform, then the canvas's renderWater with this water.
    void prepareRender(video::Canvas& canvas) override;
    // The children, then every decal, surf and render pass moves on by the step.
    void update(float step) override;

    std::uint32_t tesselation() const { return m_tesselation; }
    void setTesselation(std::uint32_t cells) { m_tesselation = cells; }
    unsigned renderPassCount() const { return m_renderPasses.size(); }
    video::RenderSettings* renderPass(unsigned index) const { return m_renderPasses.get(index); }
    unsigned decalCount() const { return m_decals.size(); }
    Decal* decal(unsigned index) const { return m_decals.get(index); }
    unsigned surfCount() const { return m_surf.size(); }
    Surf* surf(unsigned index) const { return m_surf.get(index); }
    // Each takes ownership and appends.
    void addRenderPass(video::RenderSettings* pass) { m_renderPasses.put(pass); }
    void addDecal(Decal* decal) { m_decals.put(decal); }
    void addSurf(Surf* surf) { m_surf.put(surf); }

    // ---- what the canvas draws -----------------------------------------------------------
    unsigned resolution() const override { return m_tesselation; }
    unsigned layerCount() const override { return renderPassCount(); }
    const video::RenderSettings& layer(unsigned index) const override { return *m_renderPasses.get(index); }
    unsigned quadCount() const override { return decalCount(); }
    video::WaterQuad quad(unsigned index) const override;
    unsigned ribbonCount() const override { return surfCount(); }
    // A surf without a start line or without a cycle has no line to draw.
    video::WaterRibbon ribbon(unsigned index) const override;

private:
    std::uint32_t m_tesselation = 1;
    container::Vector<video::RenderSettings*> m_renderPasses;
    container::Vector<Decal*> m_decals;
    container::Vector<Surf*> m_surf;
};

}  // namespace water
