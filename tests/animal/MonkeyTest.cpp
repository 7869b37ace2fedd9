// The monkey and Horatio: their classes by definition type, the monkey's
// tail that follows its body, the skirt it may wear, and what it draws at its
// tail, skirt and head nodes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "animal/AnimalTesting.h"
#include "animal/Horatio.h"
#include "animal/Monkey.h"
#include "animal/Skirt.h"
#include "island/IslandDefinition.h"
#include "math/Atom3D.h"
#include "texture/TextureManager.h"

namespace monkey_testing {

using namespace animal_testing;
using math::Vector3D;

// A body with a dot, its tail at (-10, 5), its skirt at (0, 10) and its head
// at (0, 40), drawn in that order.
const char16_t* const MONKEY_BODY =
    u"( root: ( name: 'body' billboardChannel: ( billboard: ( prototype: 'dot' ) ) children: [ "
    u"  ( name: 'tail' animation: ( initialTranslation: [ -10 5 ] ) ) "
    u"  ( name: 'skirt' animation: ( initialTranslation: [ 0 10 ] ) ) "
    u"  ( name: 'head' animation: ( initialTranslation: [ 0 40 ] ) ) ] ) )";

// What reached the device, in order: "dots N" for a batch of billboards of N
// vertices, "strip N" for a strip, with the world matrix of each strip.
class PieceRecorder : public DrawingRecorder {
public:
    // Records the batch's vertex count before passing it on, so the base recorder still handles
    // the batch as it would without this subclass.
    void renderVertexBatch(video::VertexBatch& batch) override {
        pieces.push_back("dots " + std::to_string(batch.vertexCount()));
        DrawingRecorder::renderVertexBatch(batch);
    }
    // The world matrix is read while the strip is being drawn, so it holds whatever transforms the
    // animal has pushed for that node at that moment.
    void renderVertexRenderer(video::VertexRenderer& drawn) override {
        pieces.push_back("strip " + std::to_string(drawn.vertexCount()));
        stripMatrices.push_back(topMatrix(video::Canvas::WORLD));
        DrawingRecorder::renderVertexRenderer(drawn);
    }
    // Device calls in arrival order; tests compare the whole sequence, so an extra or reordered
    // piece fails.
    std::vector<std::string> pieces;
    // One entry per "strip" piece, in the same order, so index 1 is the second strip drawn.
    std::vector<math::Matrix> stripMatrices;
};

// Lists the positions of all Tail::ATOM_COUNT chain atoms in chain order, so two tails can be
// compared atom by atom.
std::vector<Vector3D> atomsOf(const animal::Tail& tail) {
    std::vector<Vector3D> points;
    for (unsigned i = 0; i < animal::Tail::ATOM_COUNT; ++i) points.push_back(tail.chain().atom(i)->position);
    return points;
}

// SetUp registers the dot, the body skeleton, two plain textures and the skirt billboard, then the
// animal definitions, and calls defineAnimals only after define so that every entry exists when
// the definitions are built.
class MonkeyTest : public AnimalFixture {
protected:
    void SetUp() override {
        AnimalFixture::SetUp();
        // MONKEY_BODY's billboard names the 'dot' prototype added here.
        addDot();
        addSkeletonFrom(u"monkeyBody", MONKEY_BODY);
        auto tailPixels = std::make_unique<surface::Surface>(texture_testing::plain(64, 64, 120, 80, 40));
        database->textureManager()->add(new TextureSimple(database, Symbol(u"monkeyTail"), std::move(tailPixels)));
        auto cloth = std::make_unique<surface::Surface>(texture_testing::plain(64, 64, 90, 160, 60));
        database->textureManager()->add(new TextureSimple(database, Symbol(u"skirtCloth"), std::move(cloth)));
        // The 'hannahSkirt' billboard is 40 by 20 and uses the 'skirtCloth' texture registered
        // just above.
        database->billboard2DManager()->addBillboard(Symbol(u"hannahSkirt"),
                                                     dictionary(u"( texture: 'skirtCloth' size: [ 40 20 ] )"));
        // 'monkey' is scaled 1.5 and wears a skirt, 'bareMonkey' says 'false', 'plainMonkey' gives
        // no skirt key at all, and 'crab' uses the plain 'animal' type.
        define(u"defineAnimals",
               u"[ ( type: 'monkey' name: 'monkey' scale: 1.5 skirt: 'true' "
               u"    actions: ( default: ( skeleton: 'monkeyBody' ) ) ) "
               u"  ( type: 'monkey' name: 'bareMonkey' skirt: 'false' actions: ( default: ( skeleton: 'monkeyBody' ) ) ) "
               u"  ( type: 'monkey' name: 'plainMonkey' actions: ( default: ( skeleton: 'monkeyBody' ) ) ) "
               u"  ( type: 'horatio' name: 'horatio' ) ( type: 'animal' name: 'crab' ) ]");
        animal::AnimalDatabase::instance().defineAnimals();
    }

    // On an unknown name the EXPECT_NE records a failure naming the animal but lets the test go
    // on, and null is returned rather than dereferenced.
    std::unique_ptr<animal::Animal> make(const char16_t* name) {
        animal::AnimalDefinition* type = animal::AnimalDatabase::instance().definition(Symbol(name));
        EXPECT_NE(type, nullptr) << String(name).toUtf8();
        return std::unique_ptr<animal::Animal>(type ? type->createAnimal() : nullptr);
    }
    // Ownership moves out of made only when the cast succeeds; otherwise made still owns the
    // non-monkey, deletes it on return, and a null pointer comes back.
    std::unique_ptr<animal::Monkey> makeMonkey(const char16_t* name) {
        std::unique_ptr<animal::Animal> made = make(name);
        auto* monkey = dynamic_cast<animal::Monkey*>(made.get());
        if (monkey) made.release();
        return std::unique_ptr<animal::Monkey>(monkey);
    }
};

TEST_F(MonkeyTest, TheDefinitionsTypeMakesAMonkeyHoratioOrAnAnimal) {
    const struct {
        const char16_t* name;
        const char* kind;
        bool skirt;
    } cases[] = {
        {u"monkey", "monkey", true}, {u"bareMonkey", "monkey", false}, {u"plainMonkey", "monkey", false},
        {u"horatio", "horatio", false}, {u"crab", "animal", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(String(c.name).toUtf8());
        std::unique_ptr<animal::Animal> made = make(c.name);
        ASSERT_NE(made, nullptr);
        auto* monkey = dynamic_cast<animal::Monkey*>(made.get());
        // Monkey is tried first, so the kind is named by the first cast that succeeds.
        const char* kind = monkey ? "monkey" : dynamic_cast<animal::Horatio*>(made.get()) ? "horatio" : "animal";
        EXPECT_EQ(std::string(kind), c.kind);
        EXPECT_EQ(made->definition()->name(), Symbol(c.name));
        // Only monkeys have a skirt and a tail to check; plainMonkey, with no skirt key, expects
        // no skirt.
        if (!monkey) continue;
        EXPECT_EQ(monkey->monkeyDefinition()->hasSkirt(), c.skirt);
        EXPECT_EQ(monkey->skirt() != nullptr, c.skirt);
        // Length 150 and width 16 are expected for every monkey whatever its scale; only the
        // tail's scale follows the definition (1.5 for 'monkey').
        EXPECT_EQ(monkey->tail().length(), 150.0f);
        EXPECT_EQ(monkey->tail().width(), 16.0f);
        EXPECT_EQ(monkey->tail().scale(), monkey->definition()->scale());
    }
}

TEST_F(MonkeyTest, TheTailHangsFromTheTailNodeAndARestartedMonkeysTailLiesInItsPose) {
    makeIsland();
    std::unique_ptr<animal::Monkey> monkey = makeMonkey(u"monkey");
    ASSERT_NE(monkey, nullptr);
    monkey->setPosition(Vector3D(30, 0, 20));
    monkey->setOrientation(island::Object::LEFT);
    monkey->update(0.1f);
    // The tail node (-10, 5) scaled by 1.5 gives (-15, 7.5); facing LEFT mirrors x to +15, so from
    // (30, 0, 20) the tail hangs at (45, 7.5, 20).
    expectNear(monkey->tail().position(), monkey->nodePosition(Symbol(u"tail")));
    expectNear(monkey->tail().position(), Vector3D(30 + 15, 7.5f, 20));
    EXPECT_EQ(monkey->tail().facing(), 1);
    // The skirt's clock advanced by the same 0.1 seconds as the monkey.
    EXPECT_NEAR(monkey->skirt()->time(), 0.1f, 1e-6f);

    // Swinging still, then put back at the start (the nearest free cell to the origin).
    for (int i = 0; i < 5; ++i) monkey->update(0.1f);
    // After six updates of 0.1 the tail has swung for 0.6 seconds; the reset must leave it in the
    // pose a still tail of that age would have.
    monkey->resetToStartPosition();
    // The reference tail copies the monkey's tail: length 150, width 16, scale 1.5, facing 1,
    // placed at the monkey's position.
    animal::Tail posed(150.0f, 16.0f);
    posed.setScale(1.5f);
    posed.setFacing(1);
    posed.setPosition(monkey->position());
    // The same curl angle as the monkey's tail.
    for (int i = 0; i < 6; ++i) posed.update(0.1f);
    // The reference takes its pose directly, so the monkey's reset tail must match it atom for
    // atom within 1e-3.
    posed.snapToPose();
    // After the reset the tail is expected exactly at the monkey's position, not at the offset
    // tail node.
    EXPECT_EQ(monkey->tail().position(), monkey->position());
    const std::vector<Vector3D> expected = atomsOf(posed);
    const std::vector<Vector3D> actual = atomsOf(monkey->tail());
    for (unsigned i = 0; i < animal::Tail::ATOM_COUNT; ++i) {
        SCOPED_TRACE(i);
        expectNear(actual[i], expected[i], 1e-3f);
    }
}

TEST_F(MonkeyTest, TheTailTheSkirtAtHalfScaleAndTheBubbleUnderWaterAreDrawnAtTheirNodes) {
    island::Island* island = makeIsland();
    addSkeletonFrom(u"breathBubble", u"( root: ( name: 'bubble' billboardChannel: ( billboard: ( prototype: 'dot' ) ) ) )");
    const struct {
        const char* what;
        const char16_t* monkeyName;
        const char16_t* islandKeys;
        std::vector<std::string> pieces;
    } cases[] = {
        // The body's dot, the tail's strip, the skirt's strip, then after the
        // head the bubble's dot.
        {"a skirt on dry land", u"monkey", u"( underwater: 'false' )", {"dots 4", "strip 46", "strip 8"}},
        {"no skirt", u"bareMonkey", u"( underwater: 'false' )", {"dots 4", "strip 46"}},
        {"under water", u"plainMonkey", u"( underwater: 'true' )", {"dots 4", "strip 46", "dots 4"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The island definition is re-read for each case, so the underwater flag changes between
        // cases without building a new island.
        island->definition()->read(dictionary(c.islandKeys));
        std::unique_ptr<animal::Monkey> monkey = makeMonkey(c.monkeyName);
        ASSERT_NE(monkey, nullptr);
        monkey->setPosition(Vector3D(0, 0, 0));
        monkey->resetToStartPosition();
        PieceRecorder canvas;
        monkey->draw2D(canvas);
        canvas.drawn();
        EXPECT_EQ(canvas.pieces, c.pieces);
        // Only the 'monkey' case has a skirt, so only it checks the skirt's frame.
        if (!monkey->skirt()) continue;
        // The skirt: the monkey's frame (scale 1.5 by the perspective), then the
        // node's (0, 10), then half scale.
        ASSERT_EQ(canvas.stripMatrices.size(), 2u);
        // Index 1 is the skirt because the tail's strip is always drawn before it.
        const math::Matrix& skirtFrame = canvas.stripMatrices[1];
        const math::Vector2D perspective = island->perspectiveScale(monkey->position());
        const math::Vector2D at = island->camera().project(monkey->position());
        // The x scale is 1.5 for the monkey times 0.5 for the skirt, so m[0] is 0.75 times the
        // perspective's x.
        EXPECT_NEAR(skirtFrame.m[0], 0.75f * perspective.x, 1e-4f);
        // The skirt node's 10 is scaled by 1.5 and the perspective's y, so the frame's origin
        // lands 15 * perspective.y above the projected monkey position.
        expectNear(skirtFrame.transformPoint(math::Vector2D(0, 0)),
                   at + math::Vector2D(0, 10 * 1.5f * perspective.y));
    }
}

}  // namespace monkey_testing
