// Plant DNA from any bytes, as a definition's "dna" list or a saved plant
// holds it: every gene key with values of every type, wrong ones included.
// The DNA is written and read again, crossed with and cloned from itself,
// and grown into a plant over a small table of pictures: matured, laid out,
// drawn, hit, measured, held to a budget, saved and read back. Last, a
// genetic plant item of a kind with those genes reads a saved form from the
// rest of the bytes (as the player's island file holds it) and is watered,
// updated, drawn, hit, measured, priced, saved and freed.
//
// Input form: a dictionary of genes and its entries (see
// FuzzDictionaryBytes.h), then the numbers of the seed, the budget and the
// growth, then the item's saved dictionary, a creation-time text and the
// item's steps.

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "FuzzDictionaryBytes.h"
#include "FuzzSupport.h"
#include "bang/FrameworkStartUp.h"
#include "bang/KorveldDatabase.h"
#include "bang/Token.h"
#include "item/ItemGeneticPlant.h"
#include "math/BoundsCollector.h"
#include "plant/DNA.h"
#include "plant/Plant.h"
#include "plant/PlantVisuals.h"
#include "video/DirectXCanvas.h"

namespace {

const char16_t* const PLANT_DNA_KEYS[] = {
    u"recursionDepth", u"maturePerWatering", u"matureRate", u"base",      u"trunk",        u"branch",
    u"flower",         u"crown",             u"visual",     u"scale",     u"xRange",       u"yRange",
    u"numAttachments", u"angle",             u"mirror",     u"spaceConstant", u"animationSpeed",
    u"animationAngle", u"numSegments",       u"segmentAngle", u"segmentScale", u"foliage",
    u"inner",          u"outer",             u"colorInner", u"colorOuter",
};
const char16_t* const PLANT_DNA_SYMBOLS[] = {
    u"stick", u"single", u"leaf", u"pot", u"empty", u"missing", u"true", u"false", u"",
    u"seed", u"sprout", u"sproutDie", u"grow", u"mature", u"none",
};
// The keys of a saved genetic plant item and of its plant, before the genes.
const char16_t* const GENETIC_PLANT_ITEM_KEYS[] = {
    u"state", u"plant", u"creationTime", u"dna", u"randomSeed", u"recursionDepth", u"maturity",
    u"destinationMaturity", u"maturePerWatering", u"matureRate", u"position", u"rotation", u"orientation",
    u"taskSandDollars", u"trunk", u"branch", u"crown", u"flower", u"visual", u"numSegments", u"numAttachments",
};
const char GENETIC_PLANT_TIME_CHARACTERS[] = "0123456789-9x";

const char PLANT_FUZZ_VISUALS[] =
    "[ 'stick' [ ( billboard: ( size: [ 10 100 ] ) ) ( billboard: ( size: [ 8 60 ] ) flip: 'false' ) ]"
    "  'single' [ ( billboard: ( size: [ 10 100 ] ) chain: 'false' ) ]"
    "  'leaf' [ ( billboard: ( size: [ 10 10 ] ) heightRatio: 0 ) ]"
    "  'pot' [ ( billboard: ( size: [ 40 20 ] ) ) ]"
    "  'empty' [ ] ]";

void exercisePlant(plant::Plant& grown, fuzzing::DictionaryBytes& bytes, video::Canvas& canvas) {
    grown.water();
    if (bytes.byte() % 2 == 0) {
        const float maturity = bytes.number();
        grown.setDestinationMaturity(maturity, bytes.byte() % 2 == 0);
    }
    for (int frame = 0; frame < 3; ++frame) {
        grown.update(bytes.number() * 0.1f);
        grown.render(canvas);
    }
    const float hitX = bytes.number() * 5.0f;
    grown.hitTest(math::Vector2D(hitX, bytes.number() * 5.0f));
    math::BoundsCollector collector(true, true);
    grown.collectBounds(collector);
    grown.randomCrownPoint();
    grown.applyElementBudget(bytes.byte());
    grown.render(canvas);
}

// A genetic plant of a kind with the genes (the gem flower's budget or the
// others') reads a saved form from the bytes and lives a few frames.
void exerciseGeneticPlantItem(const bang::Dictionary& genes, const std::uint8_t* data, std::size_t size,
                              video::Canvas& canvas) {
    fuzzing::DictionaryBytes bytes(data, size, GENETIC_PLANT_ITEM_KEYS, PLANT_DNA_SYMBOLS);
    bang::Dictionary kindForm;
    kindForm.insert(Symbol(u"name"), bang::Token(Symbol(bytes.byte() % 2 == 0 ? u"fuzzPlant" : u"flowerGem")));
    bang::Array dnaList;
    dnaList.append(bang::Token(genes));
    kindForm.insert(Symbol(u"dna"), bang::Token(dnaList));
    item::ItemGeneticPlantDefinition kind;
    kind.read(kindForm);
    std::unique_ptr<item::Item> made(kind.createItem());
    auto* grown = dynamic_cast<item::ItemGeneticPlant*>(made.get());
    if (!grown) return;
    bang::Dictionary saved = bytes.dictionary(0);
    if (bytes.byte() % 2 == 0) {
        std::u16string text;
        for (unsigned length = bytes.byte() % 24; length > 0; --length)
            text += static_cast<char16_t>(
                GENETIC_PLANT_TIME_CHARACTERS[bytes.byte() % (sizeof(GENETIC_PLANT_TIME_CHARACTERS) - 1)]);
        saved.insert(Symbol(u"creationTime"), bang::Token(String(text.c_str())));
    }
    grown->read(saved);
    for (int step = 0; step < 6; ++step) {
        switch (bytes.byte() % 6) {
        case 0: grown->onWatered(); break;
        case 1: grown->plant(); break;
        case 2: grown->makeMature(); break;
        case 3: grown->onDropped(nullptr); break;
        default: grown->update(bytes.number() * 0.1f); break;
        }
        grown->draw2D(canvas);
    }
    const float hitX = bytes.number() * 5.0f;
    grown->hitTest(math::Vector2D(hitX, bytes.number() * 5.0f));
    math::Rectangle bounds;
    grown->localBounds(bounds);
    std::vector<math::Rectangle> rectangles;
    grown->boundingRectangles(rectangles);
    grown->sellPrice();
    grown->displayName();
    bang::Dictionary written;
    grown->write(written);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = (fuzzing::answerMessageBoxes(), true);
    (void)ready;
    static bang::FrameworkStartUp startUp(false);
    static video::DirectXCanvas canvas;
    static fuzzing::ScratchFile visuals("plantVisuals.!");
    static const bool defined = (visuals.write(reinterpret_cast<const std::uint8_t*>(PLANT_FUZZ_VISUALS),
                                               sizeof(PLANT_FUZZ_VISUALS) - 1),
                                 plant::PlantVisuals::instance().define(&startUp.database(), visuals.path()), true);
    (void)defined;

    fuzzing::DictionaryBytes bytes(data, size, PLANT_DNA_KEYS, PLANT_DNA_SYMBOLS);
    auto genes = std::make_unique<plant::DNA>();
    genes->read(&startUp.database(), bytes.dictionary(0));
    bang::Dictionary written;
    genes->write(written);
    auto again = std::make_unique<plant::DNA>();
    again->read(&startUp.database(), written);
    std::unique_ptr<plant::DNA> child(plant::DNA::cross(*genes, *again));

    // As the readers take a number from data: a negative or huge one must not
    // reach an unsigned conversion of its own.
    const std::uint32_t seed = bang::Token(bytes.number()).asUnsigned();
    const unsigned limit = bytes.byte() % 2 == 0 ? 30u : 1000u;
    plant::Plant grown(genes.release(), limit, seed);
    exercisePlant(grown, bytes, canvas);
    bang::Dictionary saved;
    grown.write(saved);
    plant::Plant bred(child.release(), limit, seed + 1);
    bred.read(&startUp.database(), saved);
    exercisePlant(bred, bytes, canvas);
    const std::size_t used = std::min(size, bytes.used());
    exerciseGeneticPlantItem(written, data + used, size - used, canvas);
    canvas.flushBatch();
    return 0;
}
