/*
 * Floor tiles draw in one of two ways. In the build phase they show a billboard picture chosen by
 * placement and strength; otherwise they show one of two meshes that every floor tile shares, kept
 * in function-local statics and re-textured when the database's definition changes. The break
 * overrides call the Tile behaviour first and then report a break at the tile's position.
 */
#include "Pirates/source/TileFloor.h"

#include <memory>

#include "Pirates/source/Pirates.h"
#include "Pirates/source/PiratesLevel.h"
#include "bang/KorveldDatabase.h"
#include "billboard/Billboard3D.h"
#include "mesh/Mesh.h"
#include "mesh/MeshDefinition.h"
#include "mesh/Part.h"
#include "texture/TextureManager.h"
#include "video/Canvas.h"

namespace pirates {

namespace {

// A mesh shared by every floor tile, kept on the definition it was made for.
struct SharedFloorMesh {
    // Starts with no definition; the first successful lookup differs from it and triggers the
    // texturing.
    mesh::Mesh mesh{nullptr};
    mesh::MeshDefinition* definition = nullptr;
};

// The mesh on the database's definition of the name; the textures are laid on
// the definition's parts when the definition is new.
mesh::Mesh* sharedFloorMesh(SharedFloorMesh& shared, Symbol name, Symbol texture, Symbol firstPartTexture) {
    KorveldDatabase* database = db();
    mesh::MeshDefinition* definition = database ? database->meshDefinition(name) : nullptr;
    if (!definition) return nullptr;
    // Textures are laid only when the looked-up definition differs from the one last used, so
    // repeated calls do no texture work.
    if (definition != shared.definition) {
        TextureManager* textures = database->textureManager();
        definition->applyTexture(textures->texture(texture));
        // The strong mesh passes the empty symbol and so keeps the base texture on every part.
        if (firstPartTexture != Symbol::empty() && definition->partCount() > 0)
            definition->part(0)->setTexture(textures->texture(firstPartTexture));
        shared.definition = definition;
        shared.mesh.setDefinition(definition);
    }
    return &shared.mesh;
}

}  // namespace

mesh::Mesh* TileFloor::normalMesh() {
    // One static per function keeps the normal and strong meshes apart.
    static SharedFloorMesh shared;
    return sharedFloorMesh(shared, Symbol(u"tileFloorNormal"), Symbol(u"raftFloor"), Symbol(u"raftFloorEnd"));
}

mesh::Mesh* TileFloor::strongMesh() {
    static SharedFloorMesh shared;
    return sharedFloorMesh(shared, Symbol(u"tileFloorStrong"), Symbol(u"raftFloorStrong"), Symbol::empty());
}

void TileFloor::render3D(video::Canvas& canvas, Symbol pass) {
    // Every pass other than the default one draws nothing.
    if (pass != Symbol::empty()) return;
    Level* level = currentLevel();
    if (level && level->isBuildPhase())
        renderPicture(canvas);
    else
        renderMesh(canvas);
}

void TileFloor::renderPicture(video::Canvas& canvas) {
    KorveldDatabase* database = db();
    if (!database) return;
    static const Symbol placedNormal(u"raftFloorLowContrast");
    static const Symbol placedStrong(u"raftFloorStrongLowContrast");
    static const Symbol looseNormal(u"raftFloorIndividual");
    static const Symbol looseStrong(u"raftFloorStrongIndividual");
    const Symbol picture = isPlaced() ? (isBreakable() ? placedNormal : placedStrong)
                                      : (isBreakable() ? looseNormal : looseStrong);
    Billboard3D plank(database->textureManager()->texture(picture));
    // A placed plank is 10 units across; one lying in the tray is 11.1.
    const float size = isPlaced() ? 10.0f : 10.0f * TRAY_SCALE;
    plank.setSize(math::Vector2D(size, size));
    plank.setDepthTest(false);
    plank.setDepthWrite(false);
    plank.setAlignment(Billboard3D::ALIGN_XZ);

    math::Transform placement = worldTransform();
    math::Vector3D at = placement.translation();
    // Planks lie at height 0 whatever the owner's height.
    at.y = 0.0f;
    if (isPlaced()) {
        const Level* level = currentLevel();
        const std::uint32_t centerColumn = level ? level->levelDefinition().gridCenter().x : 0;
        // With the centre column 5 (odd), column 4 differs in parity and moves by +0.25, while
        // column 5 moves by -0.25; without a level the centre counts as column 0.
        at.x += (address().x & 1u) != (centerColumn & 1u) ? PLANK_STAGGER : -PLANK_STAGGER;
    }
    placement.setTranslation(at);

    canvas.pushMatrix();
    canvas.applyTransform(placement);
    plank.render(canvas);
    // The highlight draws the same plank again, additively, in white at 0.4 alpha.
    if (isHighlighted()) {
        plank.setBlendStyle(video::RenderState::BLEND_ADDITIVE);
        plank.setInitialColor(Color(1.0f, 1.0f, 1.0f, 0.4f));
        plank.render(canvas);
    }
    canvas.popMatrix();
}

void TileFloor::renderMesh(video::Canvas& canvas) {
    mesh::Mesh* floor = isBreakable() ? normalMesh() : strongMesh();
    // A database without the definition draws no mesh.
    if (!floor) return;
    canvas.pushMatrix();
    canvas.applyTransform(worldTransform());
    floor->render(canvas);
    canvas.popMatrix();
}

void TileFloor::hitByAmmo(Ammo* ammo) {
    // The base call runs first so that reportBreak sees the new state; a strong tile stays whole
    // and reports nothing.
    Tile::hitByAmmo(ammo);
    reportBreak();
}

void TileFloor::hitByBlast(Ship* source) {
    Tile::hitByBlast(source);
    reportBreak();
}

void TileFloor::burnOut() {
    Tile::burnOut();
    reportBreak();
}

void TileFloor::reportBreak() {
    static const Symbol tileFloorBreak(u"tileFloorBreak");
    if (isBroken()) callEngineScriptAt(tileFloorBreak, worldPosition());
}

}  // namespace pirates
