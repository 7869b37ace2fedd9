#pragma once
// pirates::TileFloor: the floor tile every tile of the game is. In the build
// view it is a flat picture of a plank (larger while it lies in the tray, the
// placed ones staggered column by column); in the other views a solid block,
// normal or strong, drawn with one of two meshes that all floor tiles share.

#include "Pirates/source/Tile.h"

namespace mesh {
class Mesh;
}

namespace pirates {

class TileFloor : public Tile {
public:
    // The drawn size of a tile lying in the tray against a placed one.
    static constexpr float TRAY_SCALE = 1.11f;
    // How far a placed plank is moved sideways, away from or towards the
    // grid's middle column by the parity of its column.
    static constexpr float PLANK_STAGGER = 0.25f;

    // Only in the default pass: the picture in the build phase, the mesh otherwise.
    void render3D(video::Canvas& canvas, Symbol pass) override;
    // The tile's own operation; a tile broken by it then runs the engine
    // script "tileFloorBreak" at its world position.
    void hitByAmmo(Ammo* ammo) override;
    void hitByBlast(Ship* source) override;
    void burnOut() override;

    // The shared meshes on the database's definitions "tileFloorNormal" and
    // "tileFloorStrong" (textured on first use, and again when the database
    // holds a new definition); null while it holds none.
    static mesh::Mesh* normalMesh();
    static mesh::Mesh* strongMesh();

private:
    void renderPicture(video::Canvas& canvas);
    void renderMesh(video::Canvas& canvas);
    void reportBreak();
};

}  // namespace pirates
