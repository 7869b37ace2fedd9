#pragma once
// mesh::Part: one piece of a mesh definition drawn with its own texture, shade
// model and material: its index lists, in drawing order. The id tells pieces
// apart (0 for the main part; the primitives number the others).

#include <cstdint>

#include "container/Vector.h"
#include "video/Material.h"
#include "video/RenderState.h"

class Texture;

namespace mesh {

class IndexList;

class Part {
public:
    explicit Part(std::int32_t id) : m_id(id) {}
    // Deletes the index lists.
    ~Part();
    Part(const Part&) = delete;
    Part& operator=(const Part&) = delete;

    std::int32_t id() const { return m_id; }
    // The texture belongs to the texture manager; null for none.
    Texture* texture() const { return m_texture; }
    void setTexture(Texture* texture) { m_texture = texture; }
    const video::Material& material() const { return m_material; }
    void setMaterial(const video::Material& material) { m_material = material; }
    video::RenderState::ShadeModel shadeModel() const { return m_shadeModel; }
    void setShadeModel(video::RenderState::ShadeModel model) { m_shadeModel = model; }

    // Takes ownership and appends.
    void addIndexList(IndexList* list) { m_indexLists.put(list); }
    unsigned indexListCount() const { return m_indexLists.size(); }
    IndexList* indexList(unsigned index) const { return m_indexLists.get(index); }

private:
    std::int32_t m_id;
    Texture* m_texture = nullptr;
    video::Material m_material;
    video::RenderState::ShadeModel m_shadeModel = video::RenderState::SHADE_SMOOTH;
    container::Vector<IndexList*> m_indexLists;
};

}  // namespace mesh
