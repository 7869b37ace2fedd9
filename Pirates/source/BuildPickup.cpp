/*
 * Places a prize on the build grid and ties it to the raft, the raft builder and the engine's
 * scripts. cell() turns the kind and centre into the covered grid cells. Every other query
 * (coverage, grid bounds, raft contact, world position, drawing) loops over cellCount() cells
 * through cell(). read() fills the kind and centre from level data. grant() and render() look up
 * the current level and engine on each call and return early for a pickup without a kind.
 */
#include "Pirates/source/BuildPickup.h"

#include <algorithm>

#include "Pirates/source/LevelDefinition.h"
#include "Pirates/source/Pirates.h"
#include "Pirates/source/PiratesLevel.h"
#include "Pirates/source/PiratesRaft.h"
#include "Pirates/source/RaftBuilder.h"
#include "Pirates/source/PiratesTunables.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "bang/Token.h"
#include "sceneItems/SandDollar.h"
#include "video/Camera.h"
#include "video/Canvas.h"

namespace pirates {

namespace {

const char16_t* const BUILD_PICKUP_READER = u"pirates::BuildPickup::read";
// Indexed by Kind value, so the names must stay in the enum's order 0 to 3; kindName() and read()
// both rely on that.
const char16_t* const BUILD_PICKUP_KINDS[] = {u"sandDollar", u"extraCannonMonkey", u"extraCannonCrab", u"extraPieces"};

// The edge of the square a pickup's pictures fill.
constexpr float PICKUP_PICTURE_SIZE = 10.0f;

// The skeleton of the name at the point, facing the camera, scaled to fill a
// square of the pickup's size, posed at the engine's time.
void renderPickupSkeleton(video::Canvas& canvas, Symbol name, const math::Vector3D& at, float time) {
    // Draws nothing when there is no database or no skeleton of the name.
    KorveldDatabase* database = db();
    animation::Skeleton* skeleton = database ? database->skeletonManager()->skeleton(name) : nullptr;
    if (!skeleton) return;
    skeleton->pose(time);
    const math::Rectangle bounds = skeleton->bounds();
    const float largest = std::max(bounds.m_w, bounds.m_h);
    // The longer side of the posed bounds is scaled to the square: bounds of 20 by 5 give 10 / 20
    // = 0.5. Bounds of no size keep a scale of 1 rather than dividing by zero.
    const float scale = largest > 0.0f ? PICKUP_PICTURE_SIZE / largest : 1.0f;
    canvas.pushMatrix();
    canvas.translateVector3D(at);
    // Without a camera the picture keeps the world's axes instead of turning to face the view.
    if (video::Camera* camera = canvas.camera()) camera->applyRotation(canvas);
    canvas.scale(scale, scale, 1.0f);
    skeleton->render(canvas);
    canvas.popMatrix();
}

}  // namespace

Symbol BuildPickup::kindName(std::int32_t kind) {
    // The range check comes before indexing the name table, so KIND_NONE and negative values yield
    // the empty symbol.
    if (kind < KIND_SAND_DOLLAR || kind >= KIND_NONE) return Symbol::empty();
    return Symbol(BUILD_PICKUP_KINDS[kind]);
}

void BuildPickup::read(const bang::Dictionary& dictionary) {
    static const Symbol typeKey(u"type");
    static const Symbol centerKey(u"center");
    Symbol type;
    // The kind is reset only when "type" is present. An unknown name leaves KIND_NONE, and an
    // absent key keeps the kind already held.
    if (bang::lookup(dictionary, typeKey, bang::TYPE_SYMBOL, type, BUILD_PICKUP_READER)) {
        m_kind = KIND_NONE;
        for (std::int32_t kind = KIND_SAND_DOLLAR; kind < KIND_NONE; ++kind)
            if (type == Symbol(BUILD_PICKUP_KINDS[kind])) m_kind = kind;
    }
    // An absent "center" leaves the current centre.
    bang::lookup(dictionary, centerKey, bang::TYPE_ARRAY, m_center, BUILD_PICKUP_READER);
}

// Returns a new heap copy that the caller owns.
BuildPickup* BuildPickup::copy() const { return new BuildPickup(*this); }

// Example with centre (5, 3): index 0 gives (4, 2), 1 gives (5, 2), 2 gives (4, 3) and 3 gives (5,
// 3). A sand dollar returns the centre for any index, and a pickup without a kind is treated as a
// four-cell one.
void BuildPickup::cell(unsigned index, std::int64_t& x, std::int64_t& y) const {
    x = m_center.x;
    y = m_center.y;
    if (m_kind == KIND_SAND_DOLLAR) return;
    if (index == 0 || index == 2) --x;
    if (index == 0 || index == 1) --y;
}

bool BuildPickup::coversCell(const math::GridAddress& address) const {
    for (unsigned i = 0; i < cellCount(); ++i) {
        std::int64_t x, y;
        cell(i, x, y);
        if (x == address.x && y == address.y) return true;
    }
    return false;
}

// Coordinates are compared as signed 64-bit values, so a four-cell pickup with centre x 0 reaches
// column -1 and fails here.
bool BuildPickup::liesInside(const math::GridAddress& gridSize) const {
    for (unsigned i = 0; i < cellCount(); ++i) {
        std::int64_t x, y;
        cell(i, x, y);
        if (x < 0 || y < 0 || x >= gridSize.x || y >= gridSize.y) return false;
    }
    return true;
}

// isInside is asked before hasTile, so no off-raft or negative coordinate is cast to unsigned.
// With no level or raft, nothing counts as covered.
bool BuildPickup::isCovered() const {
    const Level* level = currentLevel();
    const Raft* raft = level ? level->raft() : nullptr;
    if (!raft) return false;
    for (unsigned i = 0; i < cellCount(); ++i) {
        std::int64_t x, y;
        cell(i, x, y);
        if (raft->isInside(x, y) && raft->hasTile(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y)))
            return true;
    }
    return false;
}

// The four cells of the larger kinds average to the corner they share; a sand dollar gives its own
// cell's position. With no level the result is the zero vector.
math::Vector3D BuildPickup::worldPosition() const {
    const Level* level = currentLevel();
    if (!level) return math::Vector3D();
    math::Vector3D sum;
    for (unsigned i = 0; i < cellCount(); ++i) {
        std::int64_t x, y;
        cell(i, x, y);
        sum += level->levelDefinition().positionOf(x, y);
    }
    return math::scaled(sum, 1.0f / static_cast<float>(cellCount()));
}

// The position is taken before the prize is granted. A sand dollar adds nothing here and is
// reported only through the script. The script still runs when there is no raft or builder.
void BuildPickup::grant() {
    static const Symbol grabbed(u"buildPickupGrabbed");
    static const Symbol monkey(u"monkey");
    static const Symbol crab(u"crab");
    if (!hasKind()) return;
    const Level* level = currentLevel();
    Raft* raft = level ? level->raft() : nullptr;
    const math::Vector3D at = worldPosition();
    if (raft && m_kind == KIND_CANNON_MONKEY) raft->addCannon(monkey, m_center);
    if (raft && m_kind == KIND_CANNON_CRAB) raft->addCannon(crab, m_center);
    if (m_kind == KIND_EXTRA_PIECES) {
        // The level is fetched again as non-const because the builder is changed.
        Level* level = currentLevel();
        if (RaftBuilder* builder = level ? level->raftBuilder() : nullptr)
            builder->addPieces(tunables().buildPickupExtraPieces, at);
    }
    if (Pirates* engine = currentEngine())
        engine->runProcedureWith(grabbed, {bang::Token(kindName(m_kind).toNonNullString()), at.toArray(), screenPositionOf(at).toArray()});
}

void BuildPickup::render(video::Canvas& canvas) {
    static const Symbol outline(u"buildPickupOutline");
    static const Symbol pictures[] = {Symbol(u"buildPickupCannonMonkey"), Symbol(u"buildPickupCannonCrab"),
                                      Symbol(u"buildPickupExtraPieces")};
    const Level* level = currentLevel();
    if (!hasKind() || !level) return;
    const Pirates* engine = currentEngine();
    // Engine time drives both the skeleton poses and the coin's turn; it is 0 without an engine.
    const float time = engine ? engine->time() : 0.0f;
    for (unsigned i = 0; i < cellCount(); ++i) {
        std::int64_t x, y;
        cell(i, x, y);
        renderPickupSkeleton(canvas, outline, level->levelDefinition().positionOf(x, y), time);
    }
    const math::Vector3D at = worldPosition();
    if (m_kind != KIND_SAND_DOLLAR) {
        // pictures is indexed from KIND_CANNON_MONKEY: the monkey cannon is 0, the crab cannon 1
        // and extra pieces 2.
        renderPickupSkeleton(canvas, pictures[m_kind - KIND_CANNON_MONKEY], at, time);
        return;
    }
    // The sand dollar is drawn as a scene item at a fifth of its scale. Its turn is set from the
    // engine time, so it spins, and it is rotated to face the camera like the skeletons.
    video::SandDollar coin;
    coin.setTurn(time);
    coin.setScale(math::Vector2D(0.2f, 0.2f));
    canvas.pushMatrix();
    canvas.translateVector3D(at);
    if (video::Camera* camera = canvas.camera()) camera->applyRotation(canvas);
    coin.render(canvas);
    canvas.popMatrix();
}

}  // namespace pirates
