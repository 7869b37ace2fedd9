#pragma once
// fishSwap::Level: the fish swap's ordinary level. A grid of fish slots runs
// through a row of rooms; the mermaid holds one fish, which the player moves
// with the mouse and drops on a grid fish where it makes a group of at least
// three of its species. The two fish change places, the group leaves as a
// school that feeds a gem of the current room's door, and the grid refills
// from the left. An open door sends the camera on to the next room; reaching
// the last room completes the level 7 s later. The level is never lost, and a
// level of one room never completes.
//
// States: 0 settling, 1 playing, 2 moving to the next room, 3 discarding (the
// held fish can match nowhere in the room: the mermaid swaps it), 4
// completing, 5 complete. A swap under way when the last door opens still
// finishes (its match plays, the fish it hands out leaves with the loose
// fish); otherwise the hand is gone once the level completes.
//
// Level file keys: those of the minigame level base and of the description
// (LevelDescription.h), then "scene" (the decorations' scene) and "grid" (the
// slots, Grid.h). Reading again replaces the grid, the fish, the pickups, the
// waves and the floor; the rooms and the description keep what the new
// dictionary leaves out.
//
// Scripts it starts (the engine's procedures): "match" (screen x, screen y and
// the fish count on its stack), "fishMatched" (( worldPosition: species: )),
// "levelCompleting", "swapFish", and through its pieces the cues of the grid,
// the doors, the gems, the mermaid and the pickups. Sound: "waterDrop2" for
// every popped fish.
//
// Matching and the supply of new fish are in FishSwapLevelMatching.cpp.

#include <memory>
#include <vector>

#include "FishSwap/source/FishSet.h"
#include "FishSwap/source/LevelDescription.h"
#include "FishSwap/source/LevelServices.h"
#include "FishSwap/source/Mermaid.h"
#include "FishSwap/source/Pearl.h"
#include "FishSwap/source/Special.h"
#include "FishSwap/source/TutorialHints.h"
#include "minigame/MinigameLevel.h"
#include "sceneItems/Scene3D.h"
#include "video/Camera.h"
#include "video/RenderList.h"

namespace water {
class Waves;
}

namespace fishSwap {

class Floor;
class Gem;
class MatchPop;
class MatchSet;
class Pickup;
class School;
class Selector;

class Level : public minigame::MinigameLevel, public LevelServices {
public:
    // The seconds the completing level waits before it is complete.
    static constexpr float COMPLETING_TIME = 7.0f;

    explicit Level(minigame::MinigameEngine& engine);
    ~Level() override;

    // ---- minigame::MinigameLevel -----------------------------------------------------------------
    // Mouse motion moves the hand (never consumed); a button press is
    // consumed and drops the held fish when play allows it.
    bool handleEvent(const framework::Event& event) override;
    void read(const bang::Dictionary& levelDictionary) override;
    // The scene's items start again, and so do the backdrop page's widgets.
    void begin() override;
    bool isComplete() override { return m_state == COMPLETE; }
    bool isFailed() override { return false; }
    video::Camera* camera() override { return &m_camera; }
    void onTutorialDisplayClosed(Symbol displayName) override;
    // 10, 15, 20, 25 or 30 sand dollars a fish of the biggest school for
    // levels of 4 to 8 species; none for any other count.
    std::uint32_t bonusSandDollars() const override;
    void update(float step) override;
    void render(video::Canvas& canvas) override;

    // ---- LevelServices -------------------------------------------------------------------------------
    int state() const override { return m_state; }
    unsigned firstColumn() const override;
    unsigned lastColumn() const override;
    bool leftSideSettled() const override;
    Fish* createRandomFish() override;
    bool specialDimsBoard() const override;
    bool selectorHoldsFish() const override;
    math::Vector3D selectorPosition() const override;
    math::Vector3D mermaidSwapPoint() override;
    void collectPickups(Fish& fish) override;
    Grid* grid() override { return m_grid.get(); }
    const Grid* grid() const { return m_grid.get(); }
    const BorderSet* borderSet() const override;
    math::Vector3D pearlPosition() const override;

    // ---- rooms and states ------------------------------------------------------------------------------
    void setState(int state);
    float stateTime() const { return m_stateTime; }
    unsigned currentRoomIndex() const { return m_currentRoom; }
    // Null for a level without rooms.
    Room* currentRoom();
    const Room* currentRoom() const;
    bool isSettled() const;
    // Play allows the player's hand: playing or moving rooms, no special in the way.
    bool canInteract() const;
    bool isCameraMoving() const { return m_cameraMoving; }

    // ---- pieces ----------------------------------------------------------------------------------------
    const LevelDescription& description() const { return m_description; }
    FishSet& fishSet() { return m_fishSet; }
    Selector& selector() { return *m_selector; }
    Mermaid& mermaid() { return m_mermaid; }
    Pearl& pearl() { return m_pearl; }
    TutorialHints& tutorial() { return m_tutorial; }
    video::Scene3D& scene() { return m_scene; }
    const std::vector<std::unique_ptr<Pickup>>& pickups() const { return m_pickups; }
    const std::vector<std::unique_ptr<MatchPop>>& matchPops() const { return m_matchPops; }
    const std::vector<std::unique_ptr<Special>>& specials() const { return m_specials; }
    const math::Vector3D& worldMouse() const { return m_worldMouse; }
    water::Waves* waves() const { return m_waves.get(); }
    Floor* floor() const { return m_floor.get(); }
    unsigned biggestSchool() const { return m_biggestSchool; }
    unsigned fishDiscarded() const { return m_fishDiscarded; }

    void deleteFish(Fish* fish);
    School* newSchool();
    // The fish leaves the loose fish for the school.
    void addFishToSchool(Fish* fish, School* school);
    // The gem of the first section of the current room's door whose case still
    // has points no school has promised itself; null when none has.
    Gem* gemForSchool();
    // The slot holds an idle special that is no crown.
    bool isSpecialReady(const math::GridAddress& address) const;
    void activateSpecialAt(const math::GridAddress& address);
    // The special is active from now on (the level owns it).
    void addSpecial(Special* special);
    // The drop preview of the hand (Selector.h).
    void updateHover(Selector& selector);
    // The mouse's point on the game plane z = 0; a ray that misses the plane
    // is reported (once until a ray meets it again) and the point stays
    // where it was.
    void findWorldMouse(const math::Vector2D& screenPoint);

    // ---- matching (FishSwapLevelMatching.cpp) ----------------------------------------------------------------
    // Whether a species fish of the type at the address makes a group of at
    // least three (4-connected fish of the type, idle, in the current room
    // unless the camera moves); marking sets the group's marked flags (but the
    // address's own). The set given collects the group.
    bool wouldMatch(const math::GridAddress& address, int type, bool mark, MatchSet* matches = nullptr);
    // The fish there makes a group of at least three, which joins the set.
    bool isMatching(const math::GridAddress& address, MatchSet& allMatches);
    // The size of the group of the type from the cell, the set gathering it.
    unsigned collectGroup(long long x, long long y, int type, MatchSet& set);
    // The slot holds an idle fish, is not locked, and the fish given would match there.
    bool canDropAt(const math::GridAddress& address, const Fish& fish);
    // The group the fish would make there is locked in place, the address's own slot excepted.
    void lockMatchPartners(const math::GridAddress& address, const Fish& fish);
    // Some uncaged fish of the current room would give way to a match for the type.
    bool canTypeMatchInRoom(int type);
    // The held fish may be dropped there and the fish there is of another type.
    bool canSwapWith(const math::GridAddress& address);
    // The swap at the address is done: its group leaves as a school.
    void markMatch(const math::GridAddress& address);
    void playMatch(const MatchSet& matches);

    // ---- the supply of fish ----------------------------------------------------------------------------------
    Fish* createHelpfulFish();
    int chooseHelpfulType();
    // A new idle fish of the type in the slot, whose old fish goes.
    Fish* placeFish(const math::GridAddress& address, int type);
    int genericType() const;
    int specialType() const;
    bool hasSpecialWeights() const { return !m_specialWeights.empty(); }
    unsigned countSpecialsOnGrid() const;

private:
    friend class MatchPop;

    void applyDoors();
    void populateGrid();
    void jumpToRoom();
    void startRoomMove();
    void sendSchoolsAway();
    void updateCamera(float step);
    void updateState(float step);
    // While the level completes: a swap under way goes on to its end, and
    // the fish it hands out of the grid joins the leaving schools.
    void finishSwap(float step);
    void placeCamera(const math::Vector3D& position);
    // Schools and pops forget the gems of the rooms about to go.
    void forgetGems();
    // The pops, specials and pickups go, the hand lets go and the fish set
    // empties: the grid may go after that.
    void clearPieces();
    void keepResults();
    // The warning of an empty table of species weights, once a level.
    void reportNoSpecies() const;
    // The group collected as if a species fish of the type stood at the
    // address given (null: as the grid is).
    unsigned collectGroupAs(long long x, long long y, int type, MatchSet& set, const math::GridAddress* standIn);
    bool isMatchingAs(const math::GridAddress& address, MatchSet& allMatches, int type,
                      const math::GridAddress* standIn);

    int m_state = SETTLING;
    float m_stateTime = 0.0f;
    TutorialHints m_tutorial;
    LevelDescription m_description;
    Pearl m_pearl;
    unsigned m_currentRoom = 0;
    unsigned m_biggestSchool = 0;
    std::unique_ptr<Grid> m_grid;
    FishSet m_fishSet;
    std::vector<std::unique_ptr<Pickup>> m_pickups;
    std::vector<std::unique_ptr<Special>> m_specials;
    std::vector<std::unique_ptr<MatchPop>> m_matchPops;
    std::unique_ptr<Selector> m_selector;
    Mermaid m_mermaid;
    video::Scene3D m_scene;
    video::Renderable3DList m_renderList;
    video::Camera m_camera;
    bool m_cameraMoving = false;
    math::Vector3D m_cameraOffset;
    float m_cameraTime = 0.0f;
    math::Vector3D m_worldMouse;
    unsigned m_fishDiscarded = 0;
    FishWeights m_specialWeights;
    std::unique_ptr<water::Waves> m_waves;
    std::unique_ptr<Floor> m_floor;
    mutable bool m_noSpeciesReported = false;
    bool m_mouseMissReported = false;
    // Sets the matching asks with and clears again, made with the grid.
    std::unique_ptr<MatchSet> m_scratchMatches;
    std::unique_ptr<MatchSet> m_scratchGroup;
    struct GroupVisit {
        long long x, y;
        int next;
    };
    std::vector<GroupVisit> m_groupWalk;
};

}  // namespace fishSwap
