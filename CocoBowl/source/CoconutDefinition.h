#pragma once
// cocoBowl::CoconutDefinition: one kind of coconut, as the scripts' procedure
// "defineCoconuts" gives it: its name, size, weight, bounce, the launch
// speeds and angle factor of the throw, and the texture of its skin. The
// engine keeps the definitions by name; the level's coconut uses one.
//
// Dictionary keys, each read only when present with its type (a missing key
// keeps the default): "name" (symbol), "radius" (0), "bounce" (0), "mass" (0),
// "minSpeed" (0), "maxSpeed" (1000), "angleNormalizationFactor" (1), "skin"
// (symbol: a texture name).

#include <memory>

#include "misc/Symbol.h"

namespace bang {
class Dictionary;
}
namespace mesh {
class Mesh;
class MeshDefinition;
}  // namespace mesh

namespace cocoBowl {

class CoconutDefinition {
public:
    CoconutDefinition();
    // Deletes the mesh, then its mesh data.
    ~CoconutDefinition();
    CoconutDefinition(const CoconutDefinition&) = delete;
    CoconutDefinition& operator=(const CoconutDefinition&) = delete;

    void read(const bang::Dictionary& dictionary);

    // The sphere of the coconut's radius in its skin (20 segments around, 10
    // from pole to pole), built on the first call and kept.
    mesh::Mesh* mesh();
    // Whether mesh has built it yet.
    bool hasMesh() const { return m_mesh != nullptr; }

    Symbol m_name;
    float m_radius = 0.0f;
    float m_bounce = 0.0f;
    float m_mass = 0.0f;
    float m_minSpeed = 0.0f;
    float m_maxSpeed = 1000.0f;
    float m_angleNormalizationFactor = 1.0f;
    Symbol m_skin;

private:
    std::unique_ptr<mesh::MeshDefinition> m_meshData;
    std::unique_ptr<mesh::Mesh> m_mesh;
};

}  // namespace cocoBowl
