// The monkey as the player sees it on the home island: its tail is a strip of
// the tail's own picture that starts at the skeleton's tail, every pose of the
// monkey has that tail and no other, and a skirt shows, at half size, only on
// a monkey whose definition wears one.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Marova2/GameFixture.h"
#include "animal/Action.h"
#include "animal/Monkey.h"
#include "animation/Node.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "bang/KorveldDatabase.h"
#include "texture/Texture.h"
#include "video/Billboard2D.h"
#include "video/Billboard2DManager.h"

namespace marova2_testing {

class MonkeyDrawingTest : public GameFixture {
protected:
    // The draw calls of the object's main pass alone.
    const std::vector<video_testing::RecordedBatch>& drawnBatches(island::Object& object) {
        canvas->flushBatch();
        canvas->batches.clear();
        object.render3D(*canvas, Symbol::empty());
        canvas->flushBatch();
        return canvas->batches;
    }
    static bool drewWith(const video_testing::RecordedBatch& batch, const char16_t* texture) {
        return batch.texture && batch.texture->name() == Symbol(texture);
    }
    static std::vector<const video_testing::RecordedBatch*> batchesWith(
        const std::vector<video_testing::RecordedBatch>& batches, const char16_t* texture) {
        std::vector<const video_testing::RecordedBatch*> found;
        for (const video_testing::RecordedBatch& batch : batches)
            if (drewWith(batch, texture)) found.push_back(&batch);
        return found;
    }
    // The data's monkey definition, with "skirt" 'true' when asked: a monkey
    // of it stands beside the island's monkey, in its default pose.
    std::unique_ptr<animal::Animal> monkeyOfData(bool skirt) {
        const bang::Token defined = runScript(u"defineAnimals");
        EXPECT_EQ(defined.type(), bang::TYPE_ARRAY);
        if (defined.type() != bang::TYPE_ARRAY) return nullptr;
        for (unsigned i = 0; i < defined.array().size(); ++i) {
            const bang::Token& element = defined.array().get(i);
            const bang::Token* name = element.type() == bang::TYPE_DICT ? element.dictionary().lookup(Symbol(u"name")) : nullptr;
            if (!name || name->type() != bang::TYPE_SYMBOL || name->symbol() != Symbol(u"monkey")) continue;
            bang::Dictionary entries;
            entries.insertAll(element.dictionary());
            if (skirt) entries.insert(Symbol(u"skirt"), bang::Token(Symbol(u"true")));
            definition = std::make_unique<animal::MonkeyDefinition>();
            definition->read(entries);
            std::unique_ptr<animal::Animal> made(definition->createAnimal());
            made->setPosition(animalNamed(u"monkey")->position() + math::Vector3D(-60.0f, 0.0f, 20.0f));
            made->selectAction(Symbol(u"default"));
            return made;
        }
        ADD_FAILURE() << "data defines no monkey";
        return nullptr;
    }

    std::unique_ptr<animal::MonkeyDefinition> definition;
};

// The tail is one strip of the texture "monkeyTail" whose middle line passes
// through the skeleton's tail node, as wide as the monkey's scale makes its
// 16 units; no other part of the monkey is drawn with it.
TEST_F(MonkeyDrawingTest, TheTailIsAStripOfItsPictureFromTheTailNode) {
    newPlayer(u"Tester");
    ASSERT_TRUE(reachHomeIsland());
    animal::Animal* monkey = animalNamed(u"monkey");
    ASSERT_NE(monkey, nullptr);
    for (const char16_t* action : {u"default", u"walk", u"sit"}) {
        SCOPED_TRACE(String(action).toUtf8());
        monkey->selectAction(Symbol(action));
        play(0.5f);
        monkey->selectAction(Symbol(action));
        const auto tails = batchesWith(drawnBatches(*monkey), u"monkeyTail");
        ASSERT_EQ(tails.size(), 1u);
        const std::vector<video_testing::RecordedVertex>& strip = tails[0]->vertices;
        ASSERT_GE(strip.size(), 4u);
        // The strip's vertices come in pairs across it: the middle of one pair
        // is where the tail leaves the body.
        const math::Vector2D root = project(monkey->nodePosition(Symbol(u"tail")));
        float nearest = 1e9f;
        float width = 0.0f;
        for (std::size_t i = 0; i + 1 < strip.size(); i += 2) {
            const math::Vector2D middle((strip[i].x + strip[i + 1].x) / 2.0f, (strip[i].y + strip[i + 1].y) / 2.0f);
            const float distance = (middle - root).length();
            if (distance < nearest) {
                nearest = distance;
                width = math::Vector2D(strip[i].x - strip[i + 1].x, strip[i].y - strip[i + 1].y).length();
            }
        }
        EXPECT_LT(nearest, 0.5f);
        const float scale = monkey->definition()->scale();
        EXPECT_NEAR(width, 16.0f * scale * island().perspectiveScale(monkey->position()).x, 0.5f);
    }
}

// Every skeleton the monkey's actions play has the render node "tail", where
// the strip is drawn, and none of the box it replaced; the skirt's node is
// there too, and the watering can's spout "sprinkle".
TEST_F(MonkeyDrawingTest, EveryPoseOfTheMonkeyHasTheTailNodeAndNoBoxTail) {
    newPlayer(u"Tester");
    ASSERT_TRUE(reachHomeIsland());
    animal::Animal* monkey = animalNamed(u"monkey");
    ASSERT_NE(monkey, nullptr);
    const animal::ActionTable& actions = monkey->definition()->actions();
    const std::vector<Symbol> names = actions.names();
    ASSERT_GE(names.size(), 30u);
    for (Symbol name : names) {
        SCOPED_TRACE(name.toNonNullString().toUtf8());
        animation::Skeleton* body = db()->skeletonManager()->skeleton(actions.action(name)->skeleton());
        ASSERT_NE(body, nullptr);
        std::vector<Symbol> drawn;
        for (animation::Node* node : body->renderList()) drawn.push_back(node->name());
        for (const char16_t* node : {u"tail", u"skirt"})
            EXPECT_NE(std::find(drawn.begin(), drawn.end(), Symbol(node)), drawn.end()) << String(node).toUtf8();
        EXPECT_EQ(body->node(Symbol(u"tailPart")), nullptr);
        EXPECT_NE(body->node(Symbol(u"sprinkle")), nullptr);
    }
}

// Watering, the can is tipped in front of the monkey when the water comes
// (a second and a half in): its spout is ahead of the body, above the ground
// and below the head.
TEST_F(MonkeyDrawingTest, TheWateringCansSpoutIsAheadOfTheMonkeyWhenItPours) {
    newPlayer(u"Tester");
    ASSERT_TRUE(reachHomeIsland());
    animal::Animal* monkey = animalNamed(u"monkey");
    ASSERT_NE(monkey, nullptr);
    const animal::Action* watering = monkey->definition()->actions().action(Symbol(u"waterItem"));
    ASSERT_NE(watering, nullptr);
    ASSERT_EQ(watering->skeleton(), Symbol(u"monkeyWaterItem"));
    animation::Skeleton* body = db()->skeletonManager()->skeleton(watering->skeleton());
    ASSERT_NE(body, nullptr);
    EXPECT_GT(body->duration(), 2.0f) << "the water comes 1.43 s in, and then it pours a while";
    for (float at : {1.43f, 1.7f, 2.0f}) {
        SCOPED_TRACE(at);
        body->pose(at);
        const math::Vector3D spout = body->node(Symbol(u"sprinkle"))->matrix().transformPoint(math::Vector3D());
        const math::Vector3D head = body->node(Symbol(u"head"))->matrix().transformPoint(math::Vector3D());
        const math::Vector3D chest = body->node(Symbol(u"body"))->matrix().transformPoint(math::Vector3D());
        EXPECT_GT(spout.x, chest.x + 40.0f);
        EXPECT_GT(spout.y, 10.0f);
        EXPECT_LT(spout.y, head.y);
    }
}

// A monkey whose definition wears a skirt draws the billboard "hannahSkirt"
// at its node "skirt" at half the body's scale; the data's monkey, without
// one, draws nothing there.
TEST_F(MonkeyDrawingTest, ASkirtShowsAtHalfScaleOnlyOnAMonkeyThatWearsOne) {
    newPlayer(u"Tester");
    ASSERT_TRUE(reachHomeIsland());
    Billboard2D* skirt = db()->billboard2DManager()->billboard(Symbol(u"hannahSkirt"));
    ASSERT_NE(skirt, nullptr);
    ASSERT_NE(skirt->texture(), nullptr);
    const Symbol skirtTexture = skirt->texture()->name();
    const float skirtWidth = skirt->bounds().m_w;
    struct Case {
        bool wears;
        unsigned skirts;
    };
    for (const Case& row : {Case{true, 1u}, Case{false, 0u}}) {
        SCOPED_TRACE(row.wears ? "wears a skirt" : "wears none");
        std::unique_ptr<animal::Animal> monkey = monkeyOfData(row.wears);
        ASSERT_NE(monkey, nullptr);
        const auto& batches = drawnBatches(*monkey);
        std::vector<const video_testing::RecordedBatch*> skirts;
        for (const video_testing::RecordedBatch& batch : batches)
            if (batch.texture && batch.texture->name() == skirtTexture) skirts.push_back(&batch);
        ASSERT_EQ(skirts.size(), row.skirts);
        if (!row.wears) continue;
        // The strip's local units become window pixels through the drawing's
        // matrix: its origin is the node, its width half the billboard's at
        // the monkey's scale.
        // The body is drawn about the window point of the monkey's feet, its
        // units times the monkey's scale and the island's perspective there.
        const float scale = monkey->definition()->scale();
        const math::Vector2D perspective = island().perspectiveScale(monkey->position());
        animation::Skeleton* body = db()->skeletonManager()->skeleton(monkey->action()->skeleton());
        ASSERT_NE(body, nullptr);
        body->pose(0.0f);
        const math::Vector3D node = body->node(Symbol(u"skirt"))->matrix().transformPoint(math::Vector3D());
        const math::Vector2D feet = project(monkey->position());
        const math::Matrix& toWindow = skirts[0]->world;
        const math::Vector3D origin = toWindow.transformPoint(math::Vector3D());
        EXPECT_NEAR(origin.x, feet.x + node.x * scale * perspective.x, 0.5f);
        EXPECT_NEAR(origin.y, feet.y + node.y * scale * perspective.y, 0.5f);
        const math::Vector3D across = toWindow.transformPoint(math::Vector3D(skirtWidth, 0.0f, 0.0f)) - origin;
        const float expected = 0.5f * skirtWidth * scale * perspective.x;
        EXPECT_NEAR(across.length(), expected, 0.02f * expected);
    }
}



// The monkey's hands at the shop's goods, in the middle of each pose (in the
// skeleton's units, where the shoulders stand 90 above the feet and the head
// 100): forward at the dispenser's opening (70 up), low at the minibar's
// drink and the blender's button (24 and 18 up), both up at a hat (worn
// about 135 up); the ukulele and the wind song's guitar held before the
// belly; the xylophone's bars (35 to 65 up) beaten before it.
TEST_F(MonkeyDrawingTest, TheHandsGoWhereTheGoodsAre) {
    newPlayer(u"Tester");
    ASSERT_TRUE(reachHomeIsland());
    animal::Animal* monkey = animalNamed(u"monkey");
    ASSERT_NE(monkey, nullptr);
    const animal::ActionTable& actions = monkey->definition()->actions();
    struct Case {
        const char16_t* action;
        float ahead;  // the front hand at least this far before the chest
        float low, high;  // and between these heights
        bool bothHands;  // the back hand between them too
    };
    const Case cases[] = {
        {u"takeFoodFromDispenser", 40.0f, 60.0f, 90.0f, false},
        {u"takeMinibarDrink", 30.0f, 0.0f, 40.0f, false},
        {u"startBlender", 30.0f, 0.0f, 40.0f, false},
        {u"donItemFinish", 0.0f, 120.0f, 150.0f, true},
        {u"celebrateInHat", 0.0f, 120.0f, 150.0f, true},
        {u"playUkulele", 25.0f, 47.5f, 90.0f, false},
        {u"strumUkulele", 25.0f, 47.5f, 90.0f, false},
        {u"playGuitar", 25.0f, 47.5f, 90.0f, false},
        {u"strumGuitar", 25.0f, 47.5f, 90.0f, false},
        {u"playXylophone", 30.0f, 35.0f, 70.0f, false},
        {u"tapXylophone", 30.0f, 35.0f, 70.0f, false},
    };
    std::vector<Symbol> skeletons;
    for (const Case& row : cases) {
        SCOPED_TRACE(String(row.action).toUtf8());
        const animal::Action* action = actions.action(Symbol(row.action));
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(std::find(skeletons.begin(), skeletons.end(), action->skeleton()), skeletons.end())
            << "a pose of its own";
        skeletons.push_back(action->skeleton());
        animation::Skeleton* body = db()->skeletonManager()->skeleton(action->skeleton());
        ASSERT_NE(body, nullptr);
        body->pose(body->duration() * 0.4f);
        const math::Vector3D chest = body->node(Symbol(u"body"))->matrix().transformPoint(math::Vector3D());
        const math::Vector3D front = body->node(Symbol(u"heldItem"))->matrix().transformPoint(math::Vector3D());
        // The back arm has no node at its hand: its end, 42.5 down the arm.
        const math::Vector3D back =
            body->node(Symbol(u"backArm"))->matrix().transformPoint(math::Vector3D(0.0f, -42.5f, 0.0f));
        EXPECT_GE(front.x - chest.x, row.ahead);
        EXPECT_GE(front.y, row.low);
        EXPECT_LE(front.y, row.high);
        if (row.bothHands) {
            EXPECT_GE(back.y, row.low);
            EXPECT_LE(back.y, row.high);
        }
    }
}

}  // namespace marova2_testing
