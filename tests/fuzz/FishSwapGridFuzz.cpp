// The fish swap's grid and fish from any bytes: the options, a border set, a
// floor's settings and a grid value are decoded from the bytes and read; the
// grid is made of a size from the bytes (larger sizes are cut), its border
// built and its glass rebuilt; then for a few dozen fixed steps the level's
// state, current room and settled left side come from the bytes while the
// fish set and the grid's passes run, points from the bytes are looked up and
// highlighted, fish of types from the bytes are made, given states, updated
// and deleted, and everything is drawn, the floor under a camera included.
//
// Input form: the options', the border set's and the floor's dictionaries
// (see FuzzDictionaryBytes.h), the grid's width and height bytes, a count byte
// of grid entries and the entries (a kind byte, then three numbers or any
// value), then the bytes each step reads.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "FishSwap/source/BorderSet.h"
#include "FishSwap/source/Fish.h"
#include "FishSwap/source/FishSet.h"
#include "FishSwap/source/FishSwapOptions.h"
#include "FishSwap/source/Floor.h"
#include "FishSwap/source/Grid.h"
#include "FishSwap/source/LevelServices.h"
#include "FishSwap/source/Slot.h"
#include "FuzzDictionaryBytes.h"
#include "FuzzScene.h"
#include "minigame/OptionTable.h"
#include "video/Camera.h"
#include "video/SizedWindow.h"

namespace {

const char16_t* const FISH_SWAP_KEYS[] = {
    u"fishScale", u"fishShiftSpeed", u"matchDuration", u"popDelay", u"moveApartTime", u"moveIntoPlaceTime",
    u"crownStepDelay", u"bombStepDelay", u"matchUnlockDelay", u"crownUnlockDelay", u"bombUnlockDelay",
    u"pufferUnlockDelay", u"schoolMaxSpeed", u"schoolMaxTurnRate", u"schoolTurnAcceleration", u"darkLight",
    u"wallsBlockSpecials", u"crownBreaksCages", u"bombBreaksCages", u"pufferBreaksCages", u"neighborsBreakCages",
    u"showCollisionGeometry", u"cameraMoveDuration", u"mermaidMoveDuration",
    // border sets
    u"name", u"thickness", u"prototypes", u"straightN", u"straightS", u"straightE", u"straightW",
    u"cornerOutsideNE", u"cornerInsideSW", u"uN", u"uW", u"block",
    // floors
    u"height", u"depth", u"texture", u"textureTileSize", u"opacityNear", u"opacityFar",
};
const char16_t* const FISH_SWAP_SYMBOLS[] = {
    u"true", u"false", u"default", u"frame", u"", u"sand", u"edge", u"corner", u"species3",
};

// A swap level whose answers come from the bytes.
class FuzzLevel : public fishSwap::LevelServices {
public:
    int state() const override { return levelState; }
    unsigned firstColumn() const override { return first; }
    unsigned lastColumn() const override { return last; }
    bool leftSideSettled() const override { return leftSettled; }
    fishSwap::Fish* createRandomFish() override { return fishSet ? fishSet->createFish(nextType) : nullptr; }
    bool specialDimsBoard() const override { return dims; }
    bool selectorHoldsFish() const override { return holdsFish; }
    math::Vector3D selectorPosition() const override { return selector; }
    math::Vector3D mermaidSwapPoint() override { return selector; }
    void collectPickups(fishSwap::Fish&) override {}
    video::Camera* camera() override { return levelCamera; }
    fishSwap::Grid* grid() override { return levelGrid; }
    const fishSwap::BorderSet* borderSet() const override { return border; }
    math::Vector3D pearlPosition() const override { return selector; }

    int levelState = 0;
    unsigned first = 0;
    unsigned last = 0;
    bool leftSettled = true;
    bool dims = false;
    bool holdsFish = false;
    math::Vector3D selector;
    int nextType = 0;
    fishSwap::FishSet* fishSet = nullptr;
    video::Camera* levelCamera = nullptr;
    fishSwap::Grid* levelGrid = nullptr;
    const fishSwap::BorderSet* border = nullptr;
};

math::Vector3D pointFrom(fuzzing::DictionaryBytes& bytes) {
    const float x = bytes.number() * 8.0f;
    const float y = bytes.number() * 6.0f;
    return math::Vector3D(x, y, bytes.number());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    video::DirectXCanvas& canvas = fuzzing::sceneCanvas();
    static const bool windowReady = (video_testing::SizedWindow::install(800, 600), true);
    (void)windowReady;

    fuzzing::DictionaryBytes bytes(data, size, FISH_SWAP_KEYS, FISH_SWAP_SYMBOLS);
    fishSwap::resetOptions();
    fishSwap::optionTable().read(bytes.dictionary(0));
    fishSwap::BorderSet border;
    border.read(bytes.dictionary(0));
    fishSwap::Floor floor;
    floor.read(bytes.dictionary(0));

    video::Camera camera;
    camera.setFieldOfView(math::Vector2D(60.0f, 45.0f));
    camera.setClipFar(10000.0f);
    camera.setPosition(math::Vector3D(bytes.number() * 10.0f, 150.0f, 700.0f));
    camera.setRotation(math::Vector3D(1.0f, 0.0f, 0.0f), bytes.number());
    canvas.setCamera(&camera);
    floor.render(canvas);

    FuzzLevel level;
    level.levelCamera = &camera;
    if (bytes.byte() % 4 != 0) level.border = &border;
    fishSwap::FishSet fish(level);
    level.fishSet = &fish;

    const unsigned columns = bytes.byte() % 2 == 0 ? bytes.byte() % 12 : bytes.byte() * 4u;
    const Size2D gridSize(columns, bytes.byte() % 9);
    bang::Array entries;
    const unsigned entryCount = bytes.byte() % 64;
    for (unsigned i = 0; i < entryCount; ++i) {
        if (bytes.byte() % 8 == 0) {
            entries.append(bytes.value(1));
            continue;
        }
        bang::Array entry;
        for (int k = 0; k < 3; ++k) entry.append(bang::Token(bytes.number()));
        entries.append(bang::Token(entry));
    }
    auto grid = std::make_unique<fishSwap::Grid>(level, gridSize, pointFrom(bytes), Color(0.5f, 0.5f, 0.3f, 0.7f));
    level.levelGrid = grid.get();
    grid->read(bytes.byte() % 16 == 0 ? bytes.value(0) : bang::Token(entries));
    grid->buildGlass();

    // Fish in some of the slots, caged ones included.
    for (unsigned x = 0; x < grid->width(); ++x)
        for (unsigned y = 0; y < grid->height(); ++y)
            if (fishSwap::Slot* slot = grid->slot(math::GridAddress(x, y)); slot && bytes.byte() % 3 == 0)
                slot->replaceFish(fish.createFish(bytes.byte() % 15));

    std::vector<fishSwap::Fish*> loose;
    for (int step = 0; step < 40; ++step) {
        level.levelState = bytes.byte() % 6;
        level.first = bytes.byte() % 16;
        level.last = level.first + bytes.byte() % 16;
        level.leftSettled = bytes.byte() % 3 != 0;
        level.dims = bytes.byte() % 5 == 0;
        level.holdsFish = bytes.byte() % 2 == 0;
        level.nextType = bytes.byte() % 15;
        level.selector = pointFrom(bytes);

        if (bytes.byte() % 4 == 0) {
            if (fishSwap::Fish* made = fish.createFish(static_cast<int>(bytes.byte() % 16) - 1)) {
                made->setPosition(pointFrom(bytes));
                made->setHome(pointFrom(bytes));
                made->setPullPoint(pointFrom(bytes));
                made->setAttracted(bytes.byte() % 2 == 0);
                made->setCrowned(bytes.byte() % 2 == 0);
                made->setState(bytes.byte() % 11);
                loose.push_back(made);
            }
        }
        if (!loose.empty() && bytes.byte() % 6 == 0) {
            const std::size_t which = bytes.byte() % loose.size();
            fish.deleteFish(loose[which]);
            loose.erase(loose.begin() + static_cast<std::ptrdiff_t>(which));
        }
        if (fishSwap::Slot* slot = grid->slotAtPoint(pointFrom(bytes))) {
            switch (bytes.byte() % 6) {
            case 0: slot->popFish(); break;
            case 1: slot->breakCageFromNeighbour(); break;
            case 2: slot->lockFor(bytes.number() * 0.01f); break;
            case 3: slot->setMarked(!slot->isMarked()); break;
            case 4: slot->setEdge(bytes.byte() % 4, true); break;
            default: slot->setOutlineType(bytes.byte() % 15); break;
            }
        }
        math::GridAddress cell;
        grid->cellAtPoint(pointFrom(bytes), cell);
        grid->highlightAtPoint(pointFrom(bytes));

        fish.update(0.033f);
        grid->update(0.033f);
        for (unsigned x = 0; x < grid->width(); ++x)
            for (unsigned y = 0; y < grid->height(); ++y)
                if (const fishSwap::Slot* slot = grid->slot(math::GridAddress(x, y))) (void)slot->isSettled();

        if (step % 10 == 9) {
            grid->renderBackground(canvas);
            fish.renderFish(canvas);
            grid->renderCages(canvas);
            floor.render(canvas);
        }
    }
    canvas.setCamera(nullptr);
    canvas.flushBatch();
    // The grid goes first: its slots unlink their fish.
    grid.reset();
    level.levelGrid = nullptr;
    fishSwap::resetOptions();
    return 0;
}
