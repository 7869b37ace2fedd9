/*
 * Reads a door's sections from data and runs the door's opening sequence. Door::update moves the
 * door through closed, unlocked, cracking, cracked and open. While cracking, it sets one closed
 * section at a time to cracking. Then every frame it updates each section, which times its own
 * crack, its "doorCrack" script and its removal. Sections block their grid cells through
 * blockSlots and are unblocked only when the door enters OPEN with a grid. A section's skeleton is
 * chosen by kind, state and whether it has a gem socket.
 */
#include "FishSwap/source/Door.h"

#include "FishSwap/source/FishSwap.h"
#include "FishSwap/source/FishSwapLevel.h"
#include "FishSwap/source/Gem.h"
#include "FishSwap/source/Grid.h"
#include "FishSwap/source/Slot.h"
#include "animation/Skeleton.h"
#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "cutScene/Dictionaries.h"
#include "misc/Log.h"
#include "sceneItems/CreatureSupport.h"
#include "video/Canvas.h"

namespace fishSwap {

namespace {

// These reader names prefix every log report this file makes.
const char16_t* const SECTION_READER = u"fishSwap::DoorSection::read";
const char16_t* const DOOR_READER = u"fishSwap::Door::read";

// The skeletons by kind (top, middle, bottom), state (closed, cracking) and socket.
const char16_t* const SECTION_SKELETONS[3][2][2] = {
    {{u"doorTop", u"doorTopSocket"}, {u"doorOpenTop", u"doorOpenTopSocket"}},
    {{u"doorMid", u"doorMidSocket"}, {u"doorOpenMid", u"doorOpenMidSocket"}},
    {{u"doorBottom", u"doorBottomSocket"}, {u"doorOpenBottom", u"doorOpenBottomSocket"}},
};

}  // namespace

// ---- sections --------------------------------------------------------------------------------

DoorSection::DoorSection() { setState(CLOSED); }

DoorSection::~DoorSection() = default;

void DoorSection::read(const bang::Dictionary& dictionary) {
    static const Symbol TYPE(u"type");
    static const Symbol ADDRESS(u"address");
    static const Symbol GEM(u"gem");
    static const Symbol TOP_NAME(u"top");
    static const Symbol BOTTOM_NAME(u"bottom");
    // If "type" is absent, the kind read earlier (MID by default) is kept.
    Symbol type;
    if (bang::lookup(dictionary, TYPE, bang::TYPE_SYMBOL, type, SECTION_READER))
        m_kind = type == TOP_NAME ? TOP : type == BOTTOM_NAME ? BOTTOM : MID;
    // Same style as the "type" lookup: if "address" is absent, the section keeps its previous
    // address.
    bang::lookup(dictionary, ADDRESS, bang::TYPE_ARRAY, m_address, SECTION_READER);
    bang::Dictionary gem;
    if (bang::lookup(dictionary, GEM, bang::TYPE_DICT, gem, SECTION_READER)) {
        m_gem = std::make_unique<Gem>();
        m_gem->read(gem);
        // A gem whose case is unknown is logged and discarded. The section then uses the
        // socketless skeleton and is ignored by the door's unlock count.
        if (!m_gem->hasCase()) {
            static const Symbol CASE(u"case");
            Symbol name;
            // Looked up again only to name the case in the report. If it is missing, the report
            // shows toNonNullString of an empty symbol.
            bang::lookup(gem, CASE, bang::TYPE_SYMBOL, name);
            logReport(String(SECTION_READER) + u": the gem's case '" + name.toNonNullString() +
                      u"' is not defined; the door section has no socket");
            m_gem.reset();
        }
    }
}

void DoorSection::setState(int state) {
    static const Symbol GEM_ROTATE(u"gemRotate");
    m_state = state;
    // Every state change, including a repeated one, restarts the section's timer, which drives its
    // skeleton pose and crack timing.
    m_time = 0.0f;
    if (state != CLOSED && m_gem) m_gem->setState(Gem::HIDDEN);
    if (state == CRACKING) {
        m_crackPlayed = false;
        if (m_gem)
            if (FishSwap* engine = currentEngine()) engine->callScriptAtWorldPosition(GEM_ROTATE, m_gem->position(), true);
    }
}

void DoorSection::blockSlot(Grid& grid) {
    if (Slot* slot = grid.slot(m_address)) slot->setBlocked(true);
    if (m_gem) m_gem->setSocketPosition(grid.cellPosition(m_address));
}

void DoorSection::update(float step, const Grid* grid) {
    static const Symbol DOOR_CRACK(u"doorCrack");
    m_time += step;
    if (m_gem) m_gem->update(step);
    if (m_state != CRACKING) return;
    // "doorCrack" plays once, 1 s into cracking. The flag was reset when cracking began.
    if (m_time >= 1.0f && !m_crackPlayed) {
        if (FishSwap* engine = currentEngine(); engine && grid)
            engine->callScriptAtWorldPosition(DOOR_CRACK, grid->cellPosition(m_address), true);
        m_crackPlayed = true;
    }
    // Cracking lasts 3.2 s. Going GONE also hides the gem again and stops rendering.
    if (m_time >= 3.2f) setState(GONE);
}

Symbol DoorSection::skeletonName() const {
    // Kinds outside TOP..BOTTOM map to no skeleton instead of indexing past the table.
    if (m_state == GONE || m_kind < TOP || m_kind > BOTTOM) return Symbol::empty();
    // Example: a cracking bottom section with a gem uses the table's [2][1][1] entry.
    return Symbol(SECTION_SKELETONS[m_kind][m_state == CRACKING ? 1 : 0][m_gem ? 1 : 0]);
}

void DoorSection::render(video::Canvas& canvas, const Grid* grid) {
    if (m_state == GONE || !grid) return;
    animation::Skeleton* skeleton = game::creatureSkeleton(skeletonName());
    if (!skeleton) return;
    skeleton->pose(m_time);
    canvas.pushMatrix();
    canvas.translateVector3D(grid->cellPosition(m_address));
    canvas.scale(0.5f, 0.5f, 1.0f);
    skeleton->render(canvas);
    canvas.popMatrix();
}

// ---- the door --------------------------------------------------------------------------------

Door::Door() { setState(CLOSED); }

Door::~Door() = default;

void Door::read(const bang::Dictionary& dictionary) {
    static const Symbol SECTIONS(u"sections");
    bang::Array sections;
    // Without a "sections" array, the existing sections are kept. With one, they are replaced.
    if (!bang::lookup(dictionary, SECTIONS, bang::TYPE_ARRAY, sections, DOOR_READER)) return;
    m_sections.clear();
    cutScene::forEachDictionary(sections, DOOR_READER, u"section", [&](const bang::Dictionary& read) {
        auto section = std::make_unique<DoorSection>();
        section->read(read);
        m_sections.push_back(std::move(section));
    });
}

void Door::blockSlots(Grid& grid) {
    for (const std::unique_ptr<DoorSection>& section : m_sections) section->blockSlot(grid);
}

void Door::setState(int state, Grid* grid) {
    m_state = state;
    m_time = 0.0f;
    // Cracking starts the first section after 0.5 s and tells the tutorial, if a swap level
    // exists.
    if (state == CRACKING) {
        m_crackTimer = 0.5f;
        if (FishSwap* engine = currentEngine())
            if (Level* level = engine->swapLevel()) level->tutorial().doorOpened();
    } else if (state == OPEN && grid) {
        for (const std::unique_ptr<DoorSection>& section : m_sections)
            if (Slot* slot = grid->slot(section->address())) slot->setBlocked(false);
    }
}

void Door::update(float step, Grid* grid) {
    m_time += step;
    switch (m_state) {
    case CLOSED: {
        // Sections without a gem are ignored. The door unlocks only when at least one socket
        // exists and every socket holds its gem, so a door with no sockets stays closed.
        unsigned settled = 0, unsettled = 0;
        for (const std::unique_ptr<DoorSection>& section : m_sections) {
            if (!section->gem()) continue;
            if (section->gem()->state() == Gem::IN_SOCKET)
                ++settled;
            else
                ++unsettled;
        }
        if (settled > 0 && unsettled == 0) setState(UNLOCKED, grid);
        break;
    }
    case UNLOCKED:
        // Unlocked holds for just over 1 s before cracking.
        if (m_time > 1.0f) setState(CRACKING, grid);
        break;
    case CRACKING: {
        m_crackTimer -= step;
        if (m_crackTimer > 0.0f) break;
        // Sections crack in list order. Example: with three sections, they start 0.5, 0.6 and 0.7
        // s into cracking, and the door is CRACKED at 0.8 s, while the sections' own 3.2 s
        // animations are still running.
        DoorSection* next = nullptr;
        for (const std::unique_ptr<DoorSection>& section : m_sections) {
            if (section->state() == DoorSection::CLOSED) {
                next = section.get();
                break;
            }
        }
        if (next) {
            next->setState(DoorSection::CRACKING);
            m_crackTimer = 0.1f;
        } else {
            setState(CRACKED, grid);
        }
        break;
    }
    case CRACKED:
        // The door opens 2 s after it cracks, which frees the cells.
        if (m_time > 2.0f) setState(OPEN, grid);
        break;
    default: break;
    }
    // Sections update after the door's state step, so a section set to cracking this frame already
    // advances by this step.
    for (const std::unique_ptr<DoorSection>& section : m_sections) section->update(step, grid);
}

void Door::renderSections(video::Canvas& canvas, const Grid* grid) {
    for (const std::unique_ptr<DoorSection>& section : m_sections) section->render(canvas, grid);
}

void Door::renderGems(video::Canvas& canvas) {
    for (const std::unique_ptr<DoorSection>& section : m_sections)
        if (Gem* gem = section->gem()) gem->render3D(canvas, Symbol::empty());
}

void Door::renderGemShadows(video::Canvas& canvas) {
    for (const std::unique_ptr<DoorSection>& section : m_sections)
        if (Gem* gem = section->gem()) gem->renderShadow(canvas);
}

}  // namespace fishSwap
