// The billboard and skeleton channels of skeleton nodes: the frame in force at
// a time, looping, the continued ages of nested skeletons, and what the
// dictionary and record forms give.

#include <gtest/gtest.h>

#include <string>

#include "animation/BillboardChannel.h"
#include "animation/SkeletonChannel.h"
#include "animation/SkeletonTesting.h"
#include "bang/Dictionary.h"

namespace {

using namespace skeleton_testing;
using animation::BillboardChannel;
using animation::BillboardFrame;
using animation::SkeletonChannel;
using animation::SkeletonFrame;

class SkeletonChannelTest : public SkeletonFixture {
public:
    // Billboard frames at the times, each holding a billboard whose x position is its index.
    void fill(BillboardChannel& channel, std::initializer_list<float> times) {
        float index = 0.0f;
        for (float time : times) {
            auto* billboard = new Billboard2D();
            billboard->setPosition(index++, 0.0f);
            channel.add(new BillboardFrame(time, billboard));
        }
    }
    // The index of the billboard in force; -1 for none.
    static int shown(const BillboardChannel& channel) {
        const Billboard2D* billboard = channel.currentBillboard();
        return billboard ? static_cast<int>(billboard->position().x) : -1;
    }
    std::string channelRecord(const BillboardChannel& channel) {
        return testing_support::writtenBytes([&](std::FILE* file) { return channel.serialize(database, file); },
                                             dir.file("channel.bin"));
    }
};

TEST_F(SkeletonChannelTest, TheFrameInForceIsTheLastOneReachedInListOrder) {
    BillboardChannel channel;
    EXPECT_EQ(shown(channel), -1);
    EXPECT_TRUE(channel.isEmpty());
    fill(channel, {0, 1, 2});
    const struct {
        float time;
        int frame;
    } cases[] = {{-1, 0}, {0, 0}, {0.5f, 0}, {1, 1}, {1.5f, 1}, {2, 2}, {5, 2}};
    for (const auto& c : cases) {
        channel.setTime(c.time);
        EXPECT_EQ(shown(channel), c.frame) << c.time;
    }
    // Equal times: the later frame wins. Nothing sorts the frames: the search
    // stops at the first frame beyond the time, so a frame listed after it is
    // never reached.
    BillboardChannel odd;
    fill(odd, {0, 1, 1, 2.5f, 0.5f, 3});
    odd.setTime(0.6f);
    EXPECT_EQ(shown(odd), 0);
    odd.setTime(1.2f);
    EXPECT_EQ(shown(odd), 2);
    EXPECT_FLOAT_EQ(odd.duration(), 3.0f);
    // A frame without a billboard shows nothing while in force.
    odd.frame(2)->setBillboard(nullptr);
    EXPECT_EQ(shown(odd), -1);
}

TEST_F(SkeletonChannelTest, ALoopingChannelWrapsItsTimeByItsLastFrame) {
    BillboardChannel channel;
    fill(channel, {0, 1, 2});
    channel.setLooping(true);
    const struct {
        float time;
        float wrapped;
        int frame;
    } cases[] = {{5, 1, 1}, {2, 2, 2}, {-0.5f, 1.5f, 1}, {0.5f, 0.5f, 0}, {4.25f, 0.25f, 0}};
    for (const auto& c : cases) {
        channel.setTime(c.time);
        EXPECT_FLOAT_EQ(channel.time(), c.wrapped) << c.time;
        EXPECT_EQ(shown(channel), c.frame) << c.time;
    }
    // A single frame at 0 gives no length to wrap by.
    BillboardChannel single;
    fill(single, {0});
    single.setLooping(true);
    single.setTime(7.5f);
    EXPECT_FLOAT_EQ(single.time(), 7.5f);
    EXPECT_FLOAT_EQ(single.duration(), 0.0f);
    EXPECT_FALSE(single.isEmpty());
}

TEST_F(SkeletonChannelTest, ContinuedAgesRunOnOnlyFromTheSameSkeleton) {
    SkeletonChannel channel;
    channel.add(new SkeletonFrame(database, 0.0f, Symbol(u"a")));
    channel.add(new SkeletonFrame(database, 1.5f, Symbol(u"a"), 9.0f, true));
    EXPECT_FLOAT_EQ(channel.frame(1)->skeletonAge, 1.5f);
    channel.setTime(2.0f);
    float age = 0.0f;
    animation::Skeleton* shown = channel.current(age);
    EXPECT_EQ(shown, database->skeletonManager()->skeleton(Symbol(u"a")));
    EXPECT_FLOAT_EQ(age, 2.0f);

    // A frame of another skeleton in between breaks the run: the third keeps its own age.
    SkeletonChannel broken;
    broken.add(new SkeletonFrame(database, 0.0f, Symbol(u"a")));
    broken.add(new SkeletonFrame(database, 1.0f, Symbol(u"b")));
    broken.add(new SkeletonFrame(database, 2.0f, Symbol(u"a"), 0.25f, true));
    EXPECT_FLOAT_EQ(broken.frame(2)->skeletonAge, 0.25f);
    // Removing the frame in between joins the run again.
    broken.remove(1);
    EXPECT_FLOAT_EQ(broken.frame(1)->skeletonAge, 2.0f);

    // An empty frame shows nothing.
    SkeletonChannel blank;
    blank.add(new SkeletonFrame(database));
    EXPECT_EQ(blank.current(age), nullptr);
    EXPECT_FLOAT_EQ(age, 0.0f);
}

TEST_F(SkeletonChannelTest, AChannelReadFromADictionaryStartsAtZero) {
    addDot();
    {
        const bang::Dictionary form = dictionary("( loop: 'true' frames: [ ( time: 0.5 skeleton: 'a' ) ( time: 1 ) ] )");
        testing_support::CaptureStream error;
        SkeletonChannel channel;
        channel.read(database, form);
        EXPECT_EQ(error.text(), "WARNING - Inserting empty skeleton frame at time zero.\n");
        ASSERT_EQ(channel.count(), 3u);
        EXPECT_FLOAT_EQ(channel.frame(0)->time, 0.0f);
        EXPECT_EQ(channel.frame(0)->skeletonName, Symbol::empty());
        EXPECT_TRUE(channel.isLooping());
    }
    {
        const bang::Dictionary form = dictionary("( frames: [ ( time: 0.5 billboard: ( prototype: 'dot' ) ) ] )");
        testing_support::CaptureStream error;
        BillboardChannel channel;
        channel.read(database, form);
        EXPECT_EQ(error.text(), "WARNING - Inserting empty billboard frame at time zero.\n");
        ASSERT_EQ(channel.count(), 2u);
        EXPECT_EQ(channel.frame(0)->billboard(), nullptr);

        // The record carries the frames as they are: no frame is added on reading it.
        BillboardChannel late;
        late.add(new BillboardFrame(0.5f, nullptr));
        BillboardChannel copy;
        file::BufferBinary in = buffer(channelRecord(late));
        EXPECT_TRUE(copy.deserialize(database, in));
        EXPECT_EQ(copy.count(), 1u);
    }
    // "billboard" adds a frame at 0 in front of the "frames".
    BillboardChannel both;
    both.read(database, dictionary("( frames: [ ( time: 0 ) ( time: 1 ) ] billboard: ( prototype: 'dot' ) )"));
    ASSERT_EQ(both.count(), 3u);
    EXPECT_FLOAT_EQ(both.frame(0)->time, 0.0f);
    ASSERT_NE(both.frame(0)->billboard(), nullptr);
    EXPECT_EQ(both.frame(0)->billboard()->name(), Symbol(u"dot"));
    bang::Dictionary written;
    both.write(written);
    EXPECT_EQ(written.lookup(Symbol(u"billboard")), nullptr);
}

TEST_F(SkeletonChannelTest, FrameRecordsStoreOnlyWhatDiffersFromTheDefaults) {
    const struct {
        const char* name;
        SkeletonFrame frame;
        std::string bytes;
    } cases[] = {
        {"empty", SkeletonFrame(database), std::string(1, '\x00')},
        {"all", SkeletonFrame(database, 1.0f, Symbol(u"k"), 2.0f, true),
         std::string(1, '\x0F') + floatBytes({1}) + nameBytes("k") + floatBytes({2})},
        {"name only", SkeletonFrame(database, 0.0f, Symbol(u"k")), std::string(1, '\x02') + nameBytes("k")},
    };
    for (const auto& c : cases) {
        const std::string bytes = testing_support::writtenBytes(
            [&](std::FILE* file) { return c.frame.serialize(file); }, dir.file("frame.bin"));
        EXPECT_EQ(bytes, c.bytes) << c.name;
        SkeletonFrame back(database);
        file::BufferBinary in = buffer(bytes);
        EXPECT_TRUE(back.deserialize(in)) << c.name;
        EXPECT_EQ(back.skeletonName, c.frame.skeletonName) << c.name;
        EXPECT_EQ(back.skeletonAge, c.frame.skeletonAge) << c.name;
        EXPECT_EQ(back.continueAge, c.frame.continueAge) << c.name;
    }
    // Unknown bits and short records are refused.
    SkeletonFrame refused(database);
    file::BufferBinary unknown = buffer(std::string(1, '\x10'));
    EXPECT_FALSE(refused.deserialize(unknown));
    BillboardChannel channel;
    file::BufferBinary cut = buffer(std::string("\x00\x02\x00\x00\x00\x01", 6));
    EXPECT_FALSE(channel.deserialize(database, cut));
}

}  // namespace
