#pragma once
// item::ItemDefinition: one kind of item, read from a dictionary of the game's
// data: its picture (a skeleton or a billboard), its shadow, collision shapes
// and attach lines, its price, the flags the shop, the animals and the
// interactions read, the actions of animals that hold or wear it, and the
// script hooks its items run. Every live item of the kind points to it and
// never owns it; the item database owns the definitions. The kinds with
// classes of their own derive from it and make their own items.
//
// Keys, read in this order, each optional (an absent key keeps its default;
// "bool" keys take a symbol, every one but `false` counting as true; a value
// of another type counts as absent, with one log line):
//   "name" (symbol), "displayName" (string), "billboard" (dictionary: a 2D
//   billboard), "particleSystem" (symbol), "particleSystemPosition" (two
//   numbers), "shadow" (dictionary: a 2D billboard), "cost" (number, whole),
//   "skeleton", "previewSkeleton" (symbols), "geometry" (array of
//   dictionaries, each with an inner "geometry": a collision shape),
//   "attachLines" (array of dictionaries, item/AttachLine.h), "scripts"
//   (dictionary of hook name to procedure), the bools "placeable",
//   "moveable", "sellable" (true), "edible", "drinkable", "blendable"
//   (false), "juiceColor" (four numbers, white), "sleepable" (false),
//   "sleepOffset" (three numbers), "pickUpable", "throwable",
//   "comfortableForPet", "groundLayer" (false), "freeFall", "freeResolveUp"
//   (true), "restHeight" (number, 0), "ripple", "intersectWater" (true),
//   "scale" (number, 1), "heldActions", "wornActions" (dictionaries of action
//   to action), "playAction", "playRestAction" (symbols),
//   "dropBeforeAttachLines" (true), "resetRotationOnRelease",
//   "intersectBounds" (false), "renderLayers" (array of dictionaries:
//   "billboard", "skeleton", "zOffset"), "accessoryAttachment" (symbol),
//   "associatedInteractions" (array of symbols), "placement" (dictionary,
//   item/Placement.h).
// The billboards, shapes, attach lines and layers are made anew when their key
// is present; the billboards read against the current asset database.
//
// Hooks run on an item (Item::runScript) in a new process of the item
// database's script manager, to completion, with a dictionary of "guid",
// "worldPosition", "screenPosition" and the hook's own arguments:
// "onUpdate" (every frame, "deltaTime"), "onInsert", "onRemove" and "onClick".

#include <memory>
#include <vector>

#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "item/Placement.h"
#include "math/Color.h"
#include "math/Rectangle.h"
#include "math/Vector2D.h"
#include "math/Vector3D.h"
#include "misc/Symbol.h"
#include "string/XString.h"

class Billboard2D;

namespace animal {
struct AccessoryAttachment;
}
namespace physics {
class WorldGeometry;
}
namespace video {
class Canvas;
}

namespace item {

class AttachLineDefinition;
class Item;

// One collision shape of a definition (its mask word 2); items place copies of it.
class GeometryDefinition {
public:
    explicit GeometryDefinition(physics::WorldGeometry* shape);
    ~GeometryDefinition();
    GeometryDefinition(const GeometryDefinition&) = delete;
    GeometryDefinition& operator=(const GeometryDefinition&) = delete;

    const physics::WorldGeometry& shape() const { return *m_shape; }

private:
    std::unique_ptr<physics::WorldGeometry> m_shape;
};

class ItemDefinition {
public:
    // An extra drawing layer: a billboard (may be none) or a skeleton, drawn
    // at a depth offset from the item.
    struct RenderLayer {
        RenderLayer();
        ~RenderLayer();
        RenderLayer(const RenderLayer&) = delete;
        RenderLayer& operator=(const RenderLayer&) = delete;

        std::unique_ptr<Billboard2D> billboard;
        Symbol skeleton = Symbol::empty();
        float zOffset = 0.0f;
    };

    ItemDefinition();
    ItemDefinition(const ItemDefinition&) = delete;
    ItemDefinition& operator=(const ItemDefinition&) = delete;

    // ---- virtual operations, in slot order ----------------------------------------------------
    virtual ~ItemDefinition();
    // The kind as a 2D picture at the position: its preview skeleton, else its
    // skeleton (posed at 0), else its billboard, centred there; a picture
    // larger than the size shrinks to it, a smaller one grows to it only with
    // growToFit; then the scale. dropShadow first draws it darkened (a quarter
    // black) 6 down and 6 to the left; highlight draws it once more in a
    // half-strength grey overlay. Nothing without a picture.
    virtual void drawPreview(video::Canvas& canvas, const math::Vector2D& position, float size, bool growToFit,
                             float scale, bool dropShadow, bool highlight);
    // The keys above.
    virtual void read(const bang::Dictionary& dictionary);
    // The keys of "placement" into the placement record.
    void readPlacement(const bang::Dictionary& dictionary) { m_placement.read(dictionary); }
    // A new live item of this kind; the caller owns it.
    virtual Item* createItem();
    // Every frame, from the item's update: the item runs "onUpdate".
    virtual void update(Item& item, float dt);

    // ---- hooks --------------------------------------------------------------------------------------
    // Whether "scripts" holds a procedure (an array) under the name.
    bool hasScript(Symbol hook) const;
    // That procedure (shared); an empty one when there is none.
    bang::Array script(Symbol hook) const;
    // The hooks "onInsert", "onRemove" and "onClick" on the item, when they exist.
    void runOnInsert(Item& item);
    void runOnRemove(Item& item);
    void runOnClick(Item& item);

    // ---- actions ------------------------------------------------------------------------------------
    // The action that "heldActions" / "wornActions" puts in place of the
    // action; the empty symbol when it names none.
    Symbol heldAction(Symbol action) const;
    Symbol wornAction(Symbol action) const;
    // The distinct replacement actions of either dictionary.
    void heldActionNames(std::vector<Symbol>& out) const;
    void wornActionNames(std::vector<Symbol>& out) const;
    // Whether an item of this kind can be worn while one of the other is held,
    // or while one of the other is worn: unless both replace one action by
    // different actions.
    bool canWearWhileHolding(const ItemDefinition& other) const;
    bool canWearWith(const ItemDefinition& other) const;

    // How far the picture reaches above the item (the top of its rectangle
    // times "scale"); 0 without a picture.
    float visualHeight() const;

    // ---- fields -------------------------------------------------------------------------------------
    Symbol name() const { return m_name; }
    const String& displayName() const { return m_displayName; }
    // The picture when there is no skeleton; may be null.
    Billboard2D* billboard() const { return m_billboard.get(); }
    Symbol particleSystemName() const { return m_particleSystem; }
    const math::Vector2D& particleSystemPosition() const { return m_particleSystemPosition; }
    // The ground shadow; may be null (no shadow).
    Billboard2D* shadow() const { return m_shadow.get(); }
    int cost() const { return m_cost; }
    Symbol skeletonName() const { return m_skeleton; }
    Symbol previewSkeletonName() const { return m_previewSkeleton; }
    unsigned geometryCount() const { return static_cast<unsigned>(m_geometries.size()); }
    const GeometryDefinition& geometry(unsigned index) const { return *m_geometries[index]; }
    unsigned attachLineCount() const { return static_cast<unsigned>(m_attachLines.size()); }
    const AttachLineDefinition& attachLine(unsigned index) const { return *m_attachLines[index]; }
    const bang::Dictionary& scripts() const { return m_scripts; }
    bool isPlaceable() const { return m_placeable; }
    bool isMoveable() const { return m_moveable; }
    bool isSellable() const { return m_sellable; }
    bool isEdible() const { return m_edible; }
    bool isDrinkable() const { return m_drinkable; }
    bool isBlendable() const { return m_blendable; }
    const Color& juiceColor() const { return m_juiceColor; }
    bool isSleepable() const { return m_sleepable; }
    const math::Vector3D& sleepOffset() const { return m_sleepOffset; }
    bool isPickUpable() const { return m_pickUpable; }
    bool isThrowable() const { return m_throwable; }
    bool isComfortableForPet() const { return m_comfortableForPet; }
    bool isGroundLayer() const { return m_groundLayer; }
    bool freeFall() const { return m_freeFall; }
    bool freeResolveUp() const { return m_freeResolveUp; }
    float restHeight() const { return m_restHeight; }
    bool ripple() const { return m_ripple; }
    bool intersectWater() const { return m_intersectWater; }
    float scale() const { return m_scale; }
    const bang::Dictionary& heldActions() const { return m_heldActions; }
    const bang::Dictionary& wornActions() const { return m_wornActions; }
    Symbol playAction() const { return m_playAction; }
    Symbol playRestAction() const { return m_playRestAction; }
    bool dropBeforeAttachLines() const { return m_dropBeforeAttachLines; }
    bool resetRotationOnRelease() const { return m_resetRotationOnRelease; }
    bool intersectBounds() const { return m_intersectBounds; }
    unsigned renderLayerCount() const { return static_cast<unsigned>(m_renderLayers.size()); }
    const RenderLayer& renderLayer(unsigned index) const { return *m_renderLayers[index]; }
    Symbol accessoryAttachment() const { return m_accessoryAttachment; }
    // The entry of the animals' accessory attachments that "accessoryAttachment"
    // names; null when it names none.
    const animal::AccessoryAttachment* accessoryAttachmentEntry() const;
    // "accessoryAttachment" is set and its entry is a worn one.
    bool isWearable() const;
    const std::vector<Symbol>& associatedInteractions() const { return m_associatedInteractions; }
    // Where an item of the kind may be placed.
    const Placement& placement() const { return m_placement; }

private:
    void readGeometry(const bang::Dictionary& dictionary);
    void readAttachLines(const bang::Dictionary& dictionary);
    void readRenderLayers(const bang::Dictionary& dictionary);
    void runHook(Item& item, Symbol hook);

    Symbol m_name = Symbol::empty();
    String m_displayName;
    std::unique_ptr<Billboard2D> m_billboard;
    Symbol m_particleSystem = Symbol::empty();
    math::Vector2D m_particleSystemPosition{0.0f, 0.0f};
    std::unique_ptr<Billboard2D> m_shadow;
    int m_cost = 0;
    Symbol m_skeleton = Symbol::empty();
    Symbol m_previewSkeleton = Symbol::empty();
    std::vector<std::unique_ptr<GeometryDefinition>> m_geometries;
    std::vector<std::unique_ptr<AttachLineDefinition>> m_attachLines;
    bang::Dictionary m_scripts;
    bool m_placeable = true;
    bool m_moveable = true;
    bool m_sellable = true;
    bool m_edible = false;
    bool m_drinkable = false;
    bool m_blendable = false;
    Color m_juiceColor;
    bool m_sleepable = false;
    math::Vector3D m_sleepOffset;
    bool m_pickUpable = false;
    bool m_throwable = false;
    bool m_comfortableForPet = false;
    bool m_groundLayer = false;
    bool m_freeFall = true;
    bool m_freeResolveUp = true;
    float m_restHeight = 0.0f;
    bool m_ripple = true;
    bool m_intersectWater = true;
    float m_scale = 1.0f;
    bang::Dictionary m_heldActions;
    bang::Dictionary m_wornActions;
    Symbol m_playAction = Symbol::empty();
    Symbol m_playRestAction = Symbol::empty();
    bool m_dropBeforeAttachLines = true;
    bool m_resetRotationOnRelease = false;
    bool m_intersectBounds = false;
    std::vector<std::unique_ptr<RenderLayer>> m_renderLayers;
    Symbol m_accessoryAttachment = Symbol::empty();
    std::vector<Symbol> m_associatedInteractions;
    Placement m_placement;
};

}  // namespace item
