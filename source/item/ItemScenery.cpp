/*
 * Implements the scenery items declared alongside it: reading their definitions from the database
 * dictionary, the rock arch's glow blend, the rug's flat pattern drawn and hit-tested through the
 * current island's camera, the stepping stone's restartable activation, and the on/off switching
 * shared by torch and fountain. The rug's drawing and its hit test both rebuild the same billboard
 * through rugPattern, so the drawn size and the hit outline always agree. ItemSwitched calls the
 * virtual switchOn or switchOff before it flips its flag, so a subclass still sees the old state
 * during that call.
 */
#include "item/ItemScenery.h"

#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "billboard/Billboard3D.h"
#include "framework/VideoServices.h"
#include "island/Island.h"
#include "island/Islands.h"
#include "island/Lighting.h"
#include "item/ItemPicture.h"
#include "math/Polygon2D.h"
#include "particleSystem/ParticleSystem.h"
#include "video/Canvas.h"

namespace item {

namespace {

// Null when no island is current; both callers below check for that before using it.
island::Island* sceneryIsland() { return island::Islands::instance().currentIsland(); }

// The main scene pass is the one with an absent or empty name; any named pass counts as another
// pass.
bool isMainScenePass(Symbol pass) { return !pass.text() || !pass.text()[0]; }

// The rug's pattern as drawn: the database's billboard of the name, scaled to
// the rug's width, lying flat at the point.
Billboard3D rugPattern(const ItemRugDefinition& kind, const math::Vector3D& at, float& scale) {
    Billboard3D pattern(db(), kind.pattern());
    const float width = pattern.size().x;
    // A zero-width billboard gives scale 0 instead of a division by zero, and hitTest then rejects
    // every point. Example: size 256 over a 128-wide pattern gives scale 2.
    scale = width != 0.0f ? kind.size() / width : 0.0f;
    pattern.setInitialScale(math::Vector2D(scale, scale));
    pattern.setAlignment(Billboard3D::ALIGN_XZ);
    pattern.setPosition(at);
    return pattern;
}

}  // namespace

// Returns false without touching the canvas when no island is current, so endIslandCamera belongs
// only after a true result.
bool beginIslandCamera(video::Canvas& canvas) {
    island::Island* island = sceneryIsland();
    if (!island) return false;
    canvas.setCamera(&island->camera());
    return true;
}

void endIslandCamera(video::Canvas& canvas) {
    canvas.clearCamera();
    // The island camera replaced the projection, so the 2D projection sized to the window is set
    // again.
    canvas.setupProjection2DForSize(framework::videoServices().windowSize());
}

// ---- rock arch ----------------------------------------------------------------------------------------

void ItemRockArchDefinition::read(const bang::Dictionary& dictionary) {
    ItemDefinition::read(dictionary);
    bang::lookup(dictionary, Symbol(u"fixedPosition"), bang::TYPE_ARRAY, m_fixedPosition,
                 u"item::ItemRockArchDefinition::read");
}

Item* ItemRockArchDefinition::createItem() { return new ItemRockArch(this); }

void ItemRockArch::onAdd() { setPosition(m_kind->fixedPosition()); }

void ItemRockArch::draw2D(video::Canvas& canvas) {
    static const Symbol lit(u"glowwormCaveRockArchLit");
    // With glow below 1 the plain skeleton is drawn, and with glow above 0 the lit one goes over
    // it with alpha equal to the glow. At 0.5 both are drawn and the lit picture is half opaque;
    // at 1 only the lit one remains.
    const float glow = island::LightingGlowwormCave::glow();
    pushFrame(canvas, position(), true);
    if (glow < 1.0f) ItemPicture(skeletonName(), nullptr, animationTime()).draw(canvas);
    if (glow > 0.0f) {
        canvas.pushColor();
        canvas.multiplyColor(Color(1.0f, 1.0f, 1.0f, glow));
        ItemPicture(lit, nullptr, animationTime()).draw(canvas);
        canvas.popColor();
    }
    popFrame(canvas);
}

// ---- rug ------------------------------------------------------------------------------------------------------

void ItemRugDefinition::read(const bang::Dictionary& dictionary) {
    ItemDefinition::read(dictionary);
    const char16_t* reader = u"item::ItemRugDefinition::read";
    bang::lookup(dictionary, Symbol(u"size"), bang::TYPE_NUM, m_size, reader);
    bang::lookup(dictionary, Symbol(u"pattern"), bang::TYPE_SYMBOL, m_pattern, reader);
}

Item* ItemRugDefinition::createItem() { return new ItemRug(this); }

void ItemRug::render3D(video::Canvas& canvas, Symbol pass) {
    // Any named pass falls back to the base item's rendering.
    if (!isMainScenePass(pass)) {
        Item::render3D(canvas, pass);
        return;
    }
    float scale = 0.0f;
    const Billboard3D pattern = rugPattern(*m_kind, position(), scale);
    drawWithIslandCamera(canvas, [&] {
        canvas.pushColor();
        canvas.multiplyColor(tint());
        canvas.drawBillboard3D(pattern);
        // The batch is flushed before the colour is popped, so the queued billboard is drawn while
        // the tint is still applied.
        canvas.flushBatch();
        canvas.popColor();
    });
}

bool ItemRug::hitTest(const math::Vector2D& screenPoint) {
    island::Island* island = sceneryIsland();
    if (!island) return false;
    float scale = 0.0f;
    const Billboard3D pattern = rugPattern(*m_kind, position(), scale);
    // Half extents of the scaled pattern: a 128 by 64 pattern at scale 2 gives w 128 and h 64.
    const float w = pattern.size().x * scale * 0.5f;
    const float h = pattern.size().y * scale * 0.5f;
    const math::Vector3D p = position();
    math::Polygon2D outline;
    // The four ground corners at the rug's height, taken in winding order and projected to the
    // screen, form the outline that is tested.
    for (const math::Vector3D& corner : {math::Vector3D(p.x - w, p.y, p.z - h), math::Vector3D(p.x + w, p.y, p.z - h),
                                         math::Vector3D(p.x + w, p.y, p.z + h), math::Vector3D(p.x - w, p.y, p.z + h)})
        outline.m_points.put(island->camera().project(corner));
    // A pattern of zero size never hits, whatever the outline contains.
    return (w > 0.0f && h > 0.0f) && outline.contains(screenPoint);
}

// ---- stepping stone ------------------------------------------------------------------------------------------

void ItemSteppingStoneDefinition::read(const bang::Dictionary& dictionary) {
    ItemDefinition::read(dictionary);
    bang::lookup(dictionary, Symbol(u"skeletonActivate"), bang::TYPE_SYMBOL, m_skeletonActivate,
                 u"item::ItemSteppingStoneDefinition::read");
}

Item* ItemSteppingStoneDefinition::createItem() { return new ItemSteppingStone(this); }

bool ItemSteppingStone::onClick(const math::Vector2D& screenPoint) {
    static const Symbol activate(u"activate");
    // The base click runs first, but its answer is ignored, because the stone always consumes the
    // click.
    Item::onClick(screenPoint);
    // From its start even when it plays already.
    setSkeleton(Symbol::empty());
    setSkeleton(m_kind->skeletonActivate());
    if (hasScript(activate)) runScript(activate, bang::Dictionary());
    return true;
}

// ---- torch and water fountain ------------------------------------------------------------------------

ItemSwitched::ItemSwitched(ItemDefinition* definition) : Item(definition) {
    // Restarting and then marking done leaves the particles stopped, so the item starts switched
    // off.
    if (ParticleSystem* particles = particleSystem()) {
        particles->restart();
        particles->markDone();
    }
}

bool ItemSwitched::onClick(const math::Vector2D& screenPoint) {
    // Runs before the flag flips, so isOn() still reports the old state inside switchOn and
    // switchOff.
    if (m_on)
        switchOff();
    else
        switchOn();
    m_on = !m_on;
    // The answer is the base item's click, unlike the stepping stone, which always consumes it.
    return Item::onClick(screenPoint);
}

void ItemSwitched::switchOn() {
    if (ParticleSystem* particles = particleSystem()) particles->restart();
}

void ItemSwitched::switchOff() {
    if (ParticleSystem* particles = particleSystem()) particles->markDone();
}

void ItemSwitched::runHookAtNode(Symbol hook, Symbol node) {
    // Nothing runs when the kind's scripts lack the hook.
    if (hasScript(hook)) runScriptAt(hook, nodePosition(node), bang::Dictionary());
}

void ItemTorch::switchOn() {
    // The lit skeleton and the light hook come before the particles restart; switching off
    // reverses this, stopping the particles before the unlit skeleton is set.
    setSkeleton(Symbol(u"tikiTorchLit"));
    runHookAtNode(Symbol(u"light"), Symbol(u"fire"));
    ItemSwitched::switchOn();
}

void ItemTorch::switchOff() {
    ItemSwitched::switchOff();
    setSkeleton(Symbol(u"tikiTorch"));
}

void ItemTorch::draw2D(video::Canvas& canvas) {
    static const Symbol glow(u"tikiTorchGlow");
    Item::draw2D(canvas);
    // The glow is drawn over the picture only while the torch is on.
    if (!isOn()) return;
    pushFrame(canvas, position(), true);
    ItemPicture(glow, nullptr, animationTime()).draw(canvas);
    popFrame(canvas);
}

void ItemWaterFountain::switchOn() {
    // The fountain overrides only switching on; switching it off just lets its particles die out.
    runHookAtNode(Symbol(u"start"), Symbol(u"water"));
    ItemSwitched::switchOn();
}

}  // namespace item
