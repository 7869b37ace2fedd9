/*
 * Drives the palace repair. Six palace pieces are looked up by kind each time they are needed. The
 * player's clicks on them become placePearl requests for the monkey. Once every piece found stands
 * repaired, the state moves from 0 to 1, where all four animals are asked to admire the palace. In
 * state 0 the pieces glow and the repair instruction shows; the constructor marks the pieces
 * special, and begin and complete clear the mark.
 */
#include "interaction/DirectorRepairPalace.h"

#include "animal/Monkey.h"
#include "framework/InputEvent.h"
#include "interaction/BoatRepairInteractions.h"
#include "interaction/InteractionArgs.h"
#include "island/Island.h"
#include "item/ItemDefinition.h"
#include "item/ItemPalacePiece.h"
#include "video/Camera.h"

namespace interaction {

namespace {

// A press this near a piece's projected position (squared, in pixels) places a pearl there.
constexpr float PALACE_PRESS_RADIUS_SQUARED = 1600.0f;

}  // namespace

// Only the pieces present on the island are marked; missing slots stay null and are skipped.
DirectorRepairPalace::DirectorRepairPalace(InteractionManager& manager) : QuestDirector(manager, StartAnimals::IDLE) {
    item::ItemPalacePiece* found[6];
    pieces(found);
    for (item::ItemPalacePiece* piece : found)
        if (piece) piece->setSpecial(true);
}

Symbol DirectorRepairPalace::name() const { return Symbol(u"repairPalace"); }

Director* DirectorRepairPalace::make(InteractionManager& manager) { return new DirectorRepairPalace(manager); }

// Slot i holds the piece of the i-th palace kind. It is null when the kind has no definition or
// the quest item by that name is not a palace piece.
void DirectorRepairPalace::pieces(item::ItemPalacePiece* (&out)[6]) const {
    static_assert(item::palaceKindCount() == 6);
    for (std::int32_t i = 0; i < 6; ++i) {
        item::ItemDefinition* kind = item::palacePieceDefinition(i);
        out[i] = kind ? dynamic_cast<item::ItemPalacePiece*>(questItem(kind->name())) : nullptr;
    }
}

void DirectorRepairPalace::begin() {
    item::ItemPalacePiece* found[6];
    pieces(found);
    for (item::ItemPalacePiece* piece : found) {
        if (!piece) continue;
        piece->ruin();
        piece->setSpecial(false);
    }
}

void DirectorRepairPalace::complete() {
    item::ItemPalacePiece* found[6];
    pieces(found);
    for (item::ItemPalacePiece* piece : found)
        if (piece) piece->setSpecial(false);
}

// A missing piece does not hold the repair back, so with no pieces at all, state 0 moves to 1 on
// the first check.
void DirectorRepairPalace::checkState() {
    if (state() != 0) return;
    item::ItemPalacePiece* found[6];
    pieces(found);
    for (item::ItemPalacePiece* piece : found)
        if (piece && piece->state() != item::ItemPalacePiece::REPAIRED) return;
    setState(1);
}

void DirectorRepairPalace::enterState(std::int32_t newState) {
    // Only entering state 1 starts anything. Each request carries a text spelling out the call,
    // and that text is handed to requestOrWarn along with it.
    if (newState != 1) return;
    const struct {
        animal::Animal* animal;
        const char16_t* text;
    } admirers[] = {
        {monkey(), u"requestInteraction( queryAdmirePalace, InteractionArgsAnimal( monkey() ), INTERRUPT_DIRECTOR )"},
        {crab(), u"requestInteraction( queryAdmirePalace, InteractionArgsAnimal( crab() ), INTERRUPT_DIRECTOR )"},
        {hannah(), u"requestInteraction( queryAdmirePalace, InteractionArgsAnimal( hannah() ), INTERRUPT_DIRECTOR )"},
        {horatio(), u"requestInteraction( queryAdmirePalace, InteractionArgsAnimal( horatio() ), INTERRUPT_DIRECTOR )"},
    };
    for (const auto& admirer : admirers) {
        InteractionArgsAnimal args(admirer.animal);
        requestOrWarn(Symbol(u"admirePalace"), args, String(admirer.text));
    }
}

item::ItemPalacePiece* DirectorRepairPalace::pieceNear(const math::Vector2D& screenPoint) const {
    island::Island* island = currentIsland();
    if (!island) return nullptr;
    item::ItemPalacePiece* found[6];
    pieces(found);
    item::ItemPalacePiece* nearest = nullptr;
    // Starting at the radius itself means a piece counts only when strictly closer than 40 pixels.
    // An offset of (30, 20) gives 900 + 400 = 1300 and qualifies; an offset of (40, 0) gives
    // exactly 1600 and does not.
    float nearestSquared = PALACE_PRESS_RADIUS_SQUARED;
    for (item::ItemPalacePiece* piece : found) {
        if (!piece) continue;
        const math::Vector2D offset = island->camera().project(piece->position()) - screenPoint;
        const float squared = offset.x * offset.x + offset.y * offset.y;
        if (squared < nearestSquared) {
            nearest = piece;
            nearestSquared = squared;
        }
    }
    return nearest;
}

bool DirectorRepairPalace::handleInput(const framework::Event& event) {
    if (event.kind() == framework::Event::MOUSE_BUTTON_DOWN) {
        // A press on no piece, or a placePearl request that is refused, falls through to the base
        // handling, so the press is not consumed here.
        if (item::ItemPalacePiece* piece = pieceNear(event.position())) {
            InteractionArgsPlacePearl args(monkey(), piece);
            if (requestInteraction(Symbol(u"placePearl"), args, INTERRUPT_USER)) return true;
        }
    }
    return QuestDirector::handleInput(event);
}

void DirectorRepairPalace::draw(video::Canvas& canvas) {
    if (state() == 0) {
        item::ItemPalacePiece* found[6];
        pieces(found);
        for (item::ItemPalacePiece* piece : found)
            if (piece) piece->drawGlow(canvas);
    }
    QuestDirector::draw(canvas);
}

bool DirectorRepairPalace::instruction(String& text, math::Vector2D& point) {
    return settingInstruction(state() == 0, Symbol(u"repairPalace"), math::Vector2D(400.0f, 500.0f), text, point);
}

}  // namespace interaction
