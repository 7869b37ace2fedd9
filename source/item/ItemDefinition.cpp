/*
 * Reads an item kind from a script dictionary and serves it to the items that share it. read fills
 * each field from its key and calls helpers for billboards, collision shapes, attach lines, render
 * layers and placement. A missing key leaves its field unchanged, and a list key replaces its
 * whole list only when present. The item-facing methods run the kind's scripts (onUpdate,
 * onInsert, onRemove, onClick) through the item, map animal actions through the held and worn
 * dictionaries, and draw the kind's picture as a fitted preview.
 */
#include "item/ItemDefinition.h"

#include <algorithm>

#include "animal/AccessoryAttachment.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "item/AttachLine.h"
#include "item/Item.h"
#include "item/ItemPicture.h"
#include "math/WorldGeometry.h"
#include "misc/Log.h"
#include "physics/WorldGeometryFactory.h"
#include "video/Billboard2D.h"
#include "video/Canvas.h"
#include "video/RenderState.h"

namespace item {

namespace {

const char16_t* const ITEM_DEFINITION_READER = u"item::ItemDefinition::read";

// Every shape of an item touches the structures whose mask has this bit.
constexpr std::uint32_t ITEM_SHAPE_MASK = 2;

// The value of a key of the dictionary as a symbol; the empty symbol otherwise.
Symbol symbolAt(const bang::Dictionary& dictionary, Symbol key) {
    const bang::Token* value = dictionary.lookup(key);
    // A key whose value is not a symbol counts as absent; for example, a number under "walk" gives
    // the empty symbol.
    return value && value->type() == bang::TYPE_SYMBOL ? value->symbol() : Symbol::empty();
}

// Collects each distinct symbol value in the dictionary's iteration order. Keys are ignored and
// non-symbol values are skipped, so {walk: hop, run: hop, sit: 3} gives [hop].
void distinctValues(const bang::Dictionary& dictionary, std::vector<Symbol>& out) {
    out.clear();
    for (const auto& pair : dictionary) {
        if (pair.m_value.type() != bang::TYPE_SYMBOL) continue;
        const Symbol action = pair.m_value.symbol();
        if (std::find(out.begin(), out.end(), action) == out.end()) out.push_back(action);
    }
}

// No action that both dictionaries replace is replaced differently.
bool compatible(const bang::Dictionary& mine, const bang::Dictionary& theirs) {
    for (const auto& pair : mine) {
        // Only keys present in both dictionaries are compared. Worn {walk: limp} and held {walk:
        // limp, sit: kneel} agree, while held {walk: hop} does not. Because a key missing on
        // either side is skipped, swapping the arguments gives the same answer.
        const bang::Token* other = theirs.lookup(pair.m_key);
        if (other && !(*other == pair.m_value)) return false;
    }
    return true;
}

// A new billboard read from the dictionary under the key; none when the key is absent.
bool readBillboard(const bang::Dictionary& dictionary, const char16_t* key, std::unique_ptr<Billboard2D>& out) {
    bang::Dictionary description;
    // When the key is missing, out keeps whatever billboard it had; when it is present, a fresh
    // Billboard2D replaces the earlier one.
    if (!bang::lookup(dictionary, Symbol(key), bang::TYPE_DICT, description, ITEM_DEFINITION_READER)) return false;
    out = std::make_unique<Billboard2D>();
    out->read(db(), description);
    return true;
}

}  // namespace

GeometryDefinition::GeometryDefinition(physics::WorldGeometry* shape) : m_shape(shape) {}

GeometryDefinition::~GeometryDefinition() = default;

ItemDefinition::RenderLayer::RenderLayer() = default;

ItemDefinition::RenderLayer::~RenderLayer() = default;

ItemDefinition::ItemDefinition() = default;

ItemDefinition::~ItemDefinition() = default;

// ---- reading --------------------------------------------------------------------------------------

void ItemDefinition::read(const bang::Dictionary& dictionary) {
    // The key's value of the type into the field, when there is one.
    auto key = [&](const char16_t* name, bang::TokenType type, auto& field) {
        bang::lookup(dictionary, Symbol(name), type, field, ITEM_DEFINITION_READER);
    };
    // The name read here is the key that ItemDatabase::insertDefinition files the definition
    // under.
    key(u"name", bang::TYPE_SYMBOL, m_name);
    key(u"displayName", bang::TYPE_STRING, m_displayName);
    readBillboard(dictionary, u"billboard", m_billboard);
    key(u"particleSystem", bang::TYPE_SYMBOL, m_particleSystem);
    key(u"particleSystemPosition", bang::TYPE_ARRAY, m_particleSystemPosition);
    readBillboard(dictionary, u"shadow", m_shadow);
    key(u"cost", bang::TYPE_NUM, m_cost);
    key(u"skeleton", bang::TYPE_SYMBOL, m_skeleton);
    key(u"previewSkeleton", bang::TYPE_SYMBOL, m_previewSkeleton);
    // Geometry, attach lines and render layers have their own readers because each array element
    // becomes an owned object rather than a plain value.
    readGeometry(dictionary);
    readAttachLines(dictionary);
    key(u"scripts", bang::TYPE_DICT, m_scripts);
    key(u"placeable", bang::TYPE_SYMBOL, m_placeable);
    key(u"moveable", bang::TYPE_SYMBOL, m_moveable);
    key(u"sellable", bang::TYPE_SYMBOL, m_sellable);
    key(u"edible", bang::TYPE_SYMBOL, m_edible);
    key(u"drinkable", bang::TYPE_SYMBOL, m_drinkable);
    key(u"blendable", bang::TYPE_SYMBOL, m_blendable);
    key(u"juiceColor", bang::TYPE_ARRAY, m_juiceColor);
    key(u"sleepable", bang::TYPE_SYMBOL, m_sleepable);
    key(u"sleepOffset", bang::TYPE_ARRAY, m_sleepOffset);
    key(u"pickUpable", bang::TYPE_SYMBOL, m_pickUpable);
    key(u"throwable", bang::TYPE_SYMBOL, m_throwable);
    key(u"comfortableForPet", bang::TYPE_SYMBOL, m_comfortableForPet);
    key(u"groundLayer", bang::TYPE_SYMBOL, m_groundLayer);
    key(u"freeFall", bang::TYPE_SYMBOL, m_freeFall);
    key(u"freeResolveUp", bang::TYPE_SYMBOL, m_freeResolveUp);
    key(u"restHeight", bang::TYPE_NUM, m_restHeight);
    key(u"ripple", bang::TYPE_SYMBOL, m_ripple);
    key(u"intersectWater", bang::TYPE_SYMBOL, m_intersectWater);
    key(u"scale", bang::TYPE_NUM, m_scale);
    key(u"heldActions", bang::TYPE_DICT, m_heldActions);
    key(u"wornActions", bang::TYPE_DICT, m_wornActions);
    key(u"playAction", bang::TYPE_SYMBOL, m_playAction);
    key(u"playRestAction", bang::TYPE_SYMBOL, m_playRestAction);
    key(u"dropBeforeAttachLines", bang::TYPE_SYMBOL, m_dropBeforeAttachLines);
    key(u"resetRotationOnRelease", bang::TYPE_SYMBOL, m_resetRotationOnRelease);
    key(u"intersectBounds", bang::TYPE_SYMBOL, m_intersectBounds);
    readRenderLayers(dictionary);
    key(u"accessoryAttachment", bang::TYPE_SYMBOL, m_accessoryAttachment);
    bang::Array interactions;
    if (bang::lookup(dictionary, Symbol(u"associatedInteractions"), bang::TYPE_ARRAY, interactions,
                     ITEM_DEFINITION_READER)) {
        // The list is cleared only when the key is present, and non-symbol entries are dropped
        // silently, so an array of numbers leaves it empty.
        m_associatedInteractions.clear();
        for (unsigned i = 0; i < interactions.size(); ++i)
            if (interactions.get(i).type() == bang::TYPE_SYMBOL)
                m_associatedInteractions.push_back(interactions.get(i).symbol());
    }
    bang::Dictionary placementKeys;
    // Placement comes from its own sub-dictionary, read by readPlacement; without it, the
    // placement fields stay as they were.
    if (bang::lookup(dictionary, Symbol(u"placement"), bang::TYPE_DICT, placementKeys, ITEM_DEFINITION_READER))
        readPlacement(placementKeys);
}

void ItemDefinition::readGeometry(const bang::Dictionary& dictionary) {
    static const Symbol key(u"geometry");
    bang::Array elements;
    // Without a "geometry" array the existing shapes are kept; with one, the list is rebuilt from
    // scratch.
    if (!bang::lookup(dictionary, key, bang::TYPE_ARRAY, elements, ITEM_DEFINITION_READER)) return;
    m_geometries.clear();
    for (unsigned i = 0; i < elements.size(); ++i) {
        const bang::Token& element = elements.get(i);
        bang::Dictionary shape;
        physics::WorldGeometry* made = nullptr;
        // Each element must be a dictionary that wraps its shape under the same key "geometry", as
        // in [{geometry: {...}}]; a bare shape dictionary makes nothing here.
        if (element.type() == bang::TYPE_DICT &&
            bang::lookup(element.dictionary(), key, bang::TYPE_DICT, shape, ITEM_DEFINITION_READER))
            made = physics::createWorldGeometry(shape);
        // Failed elements are skipped, so the shape list can be shorter than the array and its
        // indices need not match the script's.
        if (!made) {
            logReportf(u"%s: \"geometry\" element %u makes no collision shape", ITEM_DEFINITION_READER, i);
            continue;
        }
        // The category is set after creation, overriding whatever createWorldGeometry gave the
        // shape.
        made->category = ITEM_SHAPE_MASK;
        m_geometries.push_back(std::make_unique<GeometryDefinition>(made));
    }
}

void ItemDefinition::readAttachLines(const bang::Dictionary& dictionary) {
    bang::Array elements;
    if (!bang::lookup(dictionary, Symbol(u"attachLines"), bang::TYPE_ARRAY, elements, ITEM_DEFINITION_READER)) return;
    m_attachLines.clear();
    for (unsigned i = 0; i < elements.size(); ++i) {
        const bang::Token& element = elements.get(i);
        auto line = std::make_unique<AttachLineDefinition>();
        // Unlike with geometry, a non-dictionary element still adds a default line, so the list
        // keeps one entry per array element and its indices match the script's.
        if (element.type() == bang::TYPE_DICT)
            line->read(element.dictionary());
        else
            logReportf(u"%s: \"attachLines\" element %u is no dictionary", ITEM_DEFINITION_READER, i);
        m_attachLines.push_back(std::move(line));
    }
}

void ItemDefinition::readRenderLayers(const bang::Dictionary& dictionary) {
    static const char16_t* const LAYER_READER = u"item::ItemDefinition::read (renderLayers)";
    bang::Array elements;
    if (!bang::lookup(dictionary, Symbol(u"renderLayers"), bang::TYPE_ARRAY, elements, ITEM_DEFINITION_READER)) return;
    m_renderLayers.clear();
    for (unsigned i = 0; i < elements.size(); ++i) {
        const bang::Token& element = elements.get(i);
        auto layer = std::make_unique<RenderLayer>();
        // As with attach lines, a bad element yields a default layer. Within a good element, any
        // missing key keeps the RenderLayer default for that field.
        if (element.type() == bang::TYPE_DICT) {
            const bang::Dictionary& description = element.dictionary();
            readBillboard(description, u"billboard", layer->billboard);
            bang::lookup(description, Symbol(u"skeleton"), bang::TYPE_SYMBOL, layer->skeleton, LAYER_READER);
            bang::lookup(description, Symbol(u"zOffset"), bang::TYPE_NUM, layer->zOffset, LAYER_READER);
        } else {
            logReportf(u"%s: \"renderLayers\" element %u is no dictionary", ITEM_DEFINITION_READER, i);
        }
        m_renderLayers.push_back(std::move(layer));
    }
}

// ---- items -----------------------------------------------------------------------------------------

Item* ItemDefinition::createItem() { return new Item(this); }

void ItemDefinition::update(Item& item, float dt) {
    static const Symbol hook(u"onUpdate");
    static const Symbol deltaTime(u"deltaTime");
    // The script runs only when the kind has an "onUpdate" script. It runs through the item with
    // the frame time under "deltaTime", so a 60 fps frame passes about 0.0167.
    if (!hasScript(hook)) return;
    bang::Dictionary arguments;
    arguments.insert(deltaTime, bang::Token(dt));
    item.runScript(hook, arguments);
}

bool ItemDefinition::hasScript(Symbol hook) const {
    const bang::Token* procedure = m_scripts.lookup(hook);
    // A hook counts only when its value is an array; any other value under the hook's name is
    // treated as no script.
    return procedure && procedure->type() == bang::TYPE_ARRAY;
}

bang::Array ItemDefinition::script(Symbol hook) const {
    const bang::Token* procedure = m_scripts.lookup(hook);
    // A missing hook returns an empty array, so a missing hook and an empty script look alike to
    // the caller.
    return procedure && procedure->type() == bang::TYPE_ARRAY ? procedure->array() : bang::Array();
}

void ItemDefinition::runHook(Item& item, Symbol hook) {
    // These hooks get an empty argument dictionary; a kind without the hook does nothing.
    if (hasScript(hook)) item.runScript(hook, bang::Dictionary());
}

void ItemDefinition::runOnInsert(Item& item) { runHook(item, Symbol(u"onInsert")); }
void ItemDefinition::runOnRemove(Item& item) { runHook(item, Symbol(u"onRemove")); }
void ItemDefinition::runOnClick(Item& item) { runHook(item, Symbol(u"onClick")); }

// ---- actions ----------------------------------------------------------------------------------------

Symbol ItemDefinition::heldAction(Symbol action) const { return symbolAt(m_heldActions, action); }
Symbol ItemDefinition::wornAction(Symbol action) const { return symbolAt(m_wornActions, action); }
void ItemDefinition::heldActionNames(std::vector<Symbol>& out) const { distinctValues(m_heldActions, out); }
void ItemDefinition::wornActionNames(std::vector<Symbol>& out) const { distinctValues(m_wornActions, out); }

bool ItemDefinition::canWearWhileHolding(const ItemDefinition& other) const {
    // Holding and wearing conflict only if both replace the same animal action with different
    // actions.
    return compatible(m_wornActions, other.m_heldActions);
}

bool ItemDefinition::canWearWith(const ItemDefinition& other) const {
    return compatible(m_wornActions, other.m_wornActions);
}

const animal::AccessoryAttachment* ItemDefinition::accessoryAttachmentEntry() const {
    // An unset symbol, or one without text, yields null without asking animal::attachment.
    return m_accessoryAttachment.text() && m_accessoryAttachment.text()[0] ? animal::attachment(m_accessoryAttachment)
                                                                           : nullptr;
}

bool ItemDefinition::isWearable() const {
    const animal::AccessoryAttachment* entry = accessoryAttachmentEntry();
    // Only a WORN attachment makes the kind wearable; any other attachment type, or none, gives
    // false.
    return entry && entry->type == animal::AccessoryAttachment::WORN;
}

// ---- the picture ------------------------------------------------------------------------------------

float ItemDefinition::visualHeight() const {
    // The picture is built at time 0 from the skeleton or billboard. The height is the bounds'
    // bottom edge times the kind's scale: for example, a bottom of 120 at scale 0.5 gives 60. With
    // no picture it is 0.
    const ItemPicture picture(m_skeleton, m_billboard.get(), 0.0f);
    return picture.exists() ? picture.bounds().bottom() * m_scale : 0.0f;
}

void ItemDefinition::drawPreview(video::Canvas& canvas, const math::Vector2D& position, float size, bool growToFit,
                                 float scale, bool dropShadow, bool highlight) {
    // The preview skeleton is used when set; otherwise the normal skeleton is drawn.
    const bool previewed = m_previewSkeleton.text() && m_previewSkeleton.text()[0];
    const ItemPicture picture(previewed ? m_previewSkeleton : m_skeleton, m_billboard.get(), 0.0f);
    if (!picture.exists()) return;
    const math::Rectangle bounds = picture.bounds();
    // Moves the bounds' centre onto the origin. With x at -50 and width 200, the x offset is -50 -
    // (-50)... that is, -100 + 50 = -50, which puts the centre at 0.
    const math::Vector2D centreOffset(-bounds.m_w * 0.5f - bounds.m_x, -bounds.m_h * 0.5f - bounds.m_y);
    const float extent = std::max(bounds.m_w, bounds.m_h);
    float fit = 1.0f;
    // Fits the larger side to size. Bounds of 200×100 in size 50 give fit 0.25. In size 400 they
    // stay at 1 unless growToFit is set, which gives 2. The result is then multiplied by scale.
    if (extent > 0.0f && (size < extent || (size > extent && growToFit))) fit = size / extent;
    fit *= scale;

    // The transforms apply position, then fit, then centring, so the picture's centre lands on
    // position at the fitted size.
    canvas.pushMatrix();
    canvas.translateVector2D(position);
    canvas.scale(fit, fit, 1.0f);
    canvas.translateVector2D(centreOffset);
    if (dropShadow) {
        canvas.pushColor();
        canvas.multiplyColor(Color(0.0f, 0.0f, 0.0f, 0.25f));
        // The shadow is offset in picture units inside the fit scale, so its offset on screen
        // grows and shrinks with fit. The translation is undone before the main draw.
        canvas.translateXY(-6.0f, -6.0f);
        picture.draw(canvas);
        canvas.translateXY(6.0f, 6.0f);
        canvas.popColor();
    }
    picture.draw(canvas);
    if (highlight) {
        // Highlighting draws the picture a second time over the normal draw, with a constant
        // half-grey overlay style.
        canvas.pushTextureStyleOverride(video::RenderState::TEXTURE_STYLE_CONSTANT_COLOR_OVERLAY);
        canvas.setConstantSourceColor(Color(0.5f, 0.5f, 0.5f, 0.5f));
        picture.draw(canvas);
        canvas.popTextureStyleOverride();
    }
    canvas.popMatrix();
}

}  // namespace item
