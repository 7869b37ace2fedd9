#pragma once
// cocoBowl::ChunkDefinition: the three textures a lane block is drawn with,
// from the lane's "chunkDefinitions": "textureFront" (its ends), "textureTop"
// (top and bottom) and "textureSide" (its sides), each a texture name. An
// absent key leaves that face without a texture; a name the data lacks gives
// the texture manager's placeholder.

class Texture;

namespace bang {
class Dictionary;
}

namespace cocoBowl {

// The texture of the name from the texture manager (its placeholder for a
// name the data lacks); null without an asset database.
Texture* namedTexture(const char16_t* name);

class ChunkDefinition {
public:
    explicit ChunkDefinition(const bang::Dictionary& dictionary);

    Texture* front() const { return m_front; }
    Texture* top() const { return m_top; }
    Texture* side() const { return m_side; }

private:
    Texture* m_front = nullptr;
    Texture* m_top = nullptr;
    Texture* m_side = nullptr;
};

}  // namespace cocoBowl
