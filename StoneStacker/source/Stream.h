#pragma once
// stoneStacker::Stream: the river of the stream challenge: a grid of cells
// (64 units each; columns across x, rows up the river toward -z) flowing
// toward the falls at z = 0, a supply of objects that enter as it flows
// (taken from the supply's end while due, so a level lists its supply from
// the latest row to the earliest), the objects in it, and the water drawn
// over it. It runs faster as the smasher's hammer grows stronger.

#include <cstdint>
#include <memory>

#include "bang/Dictionary.h"
#include "container/Vector.h"
#include "math/Vector3D.h"
#include "math/Size.h"

namespace mesh {
class Mesh;
class MeshDefinition;
}  // namespace mesh
namespace video {
class Canvas;
}

namespace stoneStacker {

class StreamObject;

class Stream {
public:
    static constexpr float CELL = 64.0f;

    Stream();
    ~Stream();
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    // "supply" (array of dictionaries by "type") and "size" (two numbers;
    // a zero axis warns and gives 1 x 1); then the river is emptied and the
    // objects due enter.
    void read(const bang::Dictionary& dictionary);
    // Unless in the engine's intro: the river advances and objects enter;
    // the water scrolls always.
    void update(float step);
    math::Vector3D clampPoint(const math::Vector3D& point, float margin) const;
    // Ownership passes.
    void addObject(StreamObject* object);
    float width() const { return static_cast<float>(m_size.w) * CELL; }
    float length() const { return static_cast<float>(m_size.h) * CELL; }
    unsigned objectCount() const { return m_objects.size(); }
    StreamObject* object(unsigned index) const { return m_objects.get(index); }
    unsigned supplyCount() const { return m_supply.size(); }
    StreamObject* supplyObject(unsigned index) const { return m_supply.get(index); }
    const Size2D& size() const { return m_size; }
    float offset() const { return m_offset; }
    // The speed of the river now (0 unless the level plays).
    float speed() const;

    // The caustics on the river bed.
    void drawCaustics(video::Canvas& canvas);
    // The water over the river; then its depth only (over what the level
    // draws in front of the falls).
    void drawWater(video::Canvas& canvas);
    void drawWaterDepth(video::Canvas& canvas);
    // How far the water picture has scrolled (it scrolls in every state).
    float waterScroll() const { return m_waterScroll; }
    // The water: nine quads of four vertices, each its own part: four flat at
    // the water height over the river, four curling over the edge down to
    // (0, 0, 15), one hanging 1000 units down the falls. Built on first use,
    // once per stream.
    mesh::Mesh* waterMesh();
    mesh::MeshDefinition* waterMeshDefinition();

private:
    void advance(float step);
    void release();
    void deleteSupply();
    void deleteObjects();

    container::Vector<StreamObject*> m_supply;
    container::Vector<StreamObject*> m_objects;
    Size2D m_size{1, 1};
    float m_waterScroll = 0.0f;
    std::unique_ptr<mesh::MeshDefinition> m_waterDefinition;
    std::unique_ptr<mesh::Mesh> m_waterMesh;
    float m_offset = 0.0f;
};

}  // namespace stoneStacker
