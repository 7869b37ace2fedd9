// Skeleton events and the event channel: which events a span of ages hands
// out (forward, backward, across the loop and over a whole loop), the kinds'
// dictionary and record forms, and what bad event data gives.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "animation/EventChannel.h"
#include "animation/SkeletonEvent.h"
#include "animation/SkeletonTesting.h"
#include "bang/Dictionary.h"
#include "bang/Token.h"

namespace {

using namespace skeleton_testing;
using animation::EventChannel;
using animation::SkeletonEvent;

class SkeletonEventTest : public SkeletonFixture {
public:
    // Generic events at the times, then a final event at 2.
    static void fill(EventChannel& channel, std::initializer_list<float> times) {
        // Events are added in the order given, with the final event last at 2, which sets the
        // channel's length (see duration below).
        for (float time : times) {
            auto* event = new animation::SkeletonEventGeneric();
            event->setTime(time);
            channel.add(event);
        }
        auto* end = new animation::SkeletonEventFinal();
        end->setTime(2.0f);
        channel.add(end);
    }
    // The times of the events handed out, in order.
    static std::vector<float> due(const EventChannel& channel, float from, float to) {
        container::Vector<SkeletonEvent*> sounds, systems, generics;
        channel.collect(from, to, sounds, systems, generics);
        std::vector<float> times;
        for (SkeletonEvent* event : generics) {
            times.push_back(event->time());
            delete event;
        }
        // fill makes only generic and final events, so the other lists must stay empty. The final
        // event never appears in any list.
        EXPECT_TRUE(sounds.isEmpty() && systems.isEmpty());
        return times;
    }
    std::string eventRecord(const SkeletonEvent& event) {
        return testing_support::writtenBytes([&](std::FILE* file) { return event.serialize(file); },
                                             dir.file("event.bin"));
    }
};

TEST_F(SkeletonEventTest, ASpanHandsOutTheEventsItCrossesButNeverTheFinalOne) {
    EventChannel plain;
    fill(plain, {0.5f, 1.5f});
    EventChannel looping;
    fill(looping, {0.5f, 1.5f});
    looping.setLooping(true);
    using Times = std::vector<float>;
    // Forward spans take [from, to), so 1.5 is included from 1.5 but 0.5 is excluded up to 0.5.
    // Backward spans take (to, from], so 1.5 is included from 1.5 and 0.5 is excluded down to 0.5.
    // Backward results come in channel order. Looping wraps by 2: 1.8 to 2.6 crosses 2 into 0.6
    // and catches 0.5. The span 4.4 to 4.6 is 0.4 to 0.6. The span 0.25 to -0.6 wraps to 1.4 and
    // catches 1.5.
    const struct {
        const char* name;
        const EventChannel& channel;
        float from, to;
        Times times;
    } cases[] = {
        {"forward", plain, 0, 1, {0.5f}},
        {"no span", plain, 1, 1, {}},
        {"start included", plain, 1.5f, 2, {1.5f}},
        {"end excluded", plain, 0, 0.5f, {}},
        {"to the final event and past it", plain, 1.6f, 5, {}},
        {"backward over both", plain, 1.6f, 0.4f, {0.5f, 1.5f}},
        {"backward: start included, end excluded", plain, 1.5f, 1, {1.5f}},
        {"backward to an event", plain, 1, 0.5f, {}},
        {"across the loop's end", looping, 1.8f, 2.6f, {0.5f}},
        {"a whole loop", looping, 0.25f, 2.25f, {0.5f, 1.5f}},
        {"a later loop", looping, 4.4f, 4.6f, {0.5f}},
        {"backward across the loop's start", looping, 0.25f, -0.6f, {1.5f}},
    };
    for (const auto& c : cases) EXPECT_EQ(due(c.channel, c.from, c.to), c.times) << c.name;
    // The length is the time of the final event.
    EXPECT_FLOAT_EQ(plain.duration(), 2.0f);
}

TEST_F(SkeletonEventTest, CopiesGoToTheListOfTheirKind) {
    EventChannel channel;
    channel.read(database, dictionary("( events: [ ( type: 'sound' sound: 'splash' time: 0.1 ) "
                                      "( type: 'particleSystem' system: 'spray' time: 0.2 ) "
                                      "( type: 'generic' key: 'wave' time: 0.3 ) ] )"));
    container::Vector<SkeletonEvent*> sounds, systems, generics;
    // Each copy is sorted into the list that matches its type.
    channel.collect(0.0f, 1.0f, sounds, systems, generics);
    ASSERT_EQ(sounds.size(), 1u);
    ASSERT_EQ(systems.size(), 1u);
    ASSERT_EQ(generics.size(), 1u);
    EXPECT_EQ(static_cast<animation::SkeletonEventSound*>(sounds.get(0))->sound, Symbol(u"splash"));
    EXPECT_NE(sounds.get(0), channel.event(0));   // a copy the caller owns
    // Every list holds caller-owned copies, so all are deleted.
    for (auto* list : {&sounds, &systems, &generics})
        for (SkeletonEvent* event : *list) delete event;
}

TEST_F(SkeletonEventTest, EachKindKeepsItsFieldsThroughBothForms) {
    const struct {
        const char* script;
        const char* written;   // the written dictionary
        std::string record;
    } cases[] = {
        {"( type: 'sound' sound: 'snap' time: 0.5 volume: 0.25 frequency: 2 )",
         "(frequency: 2 sound: 'snap' time: 0.5 type: 'sound' volume: 0.25)",
         std::string(1, '\x00') + floatBytes({0.5f}) + nameBytes("snap") + floatBytes({0.25f, 2})},
        {"( type: 'sound' sound: \"a string\" )", "(sound: 'a string' type: 'sound')",
         std::string(1, '\x00') + floatBytes({0}) + nameBytes("a string") + floatBytes({1, 1})},
        {"( type: 'particleSystem' system: 'spray' scale: 3 color: [ 1 0 0 1 ] )",
         "(color: [1 0 0 1] scale: 3 system: 'spray' type: 'particleSystem')",
         std::string(1, '\x01') + floatBytes({0}) + nameBytes("spray") + floatBytes({3, 1, 0, 0, 1})},
        {"( type: 'generic' key: 'cue' time: 1 )", "(key: 'cue' time: 1 type: 'generic')",
         std::string(1, '\x02') + floatBytes({1}) + nameBytes("cue")},
        {"( type: 'final' time: 2 )", "(time: 2 type: 'final')", std::string(1, '\x03') + floatBytes({2})},
    };
    for (const auto& c : cases) {
        // parseEvent returns a new event owned by the caller, deleted at the end of the loop.
        SkeletonEvent* event = SkeletonEvent::parseEvent(database, dictionary(c.script));
        ASSERT_NE(event, nullptr) << c.script;
        bang::Dictionary written;
        event->write(written);
        // Sorted by key, so that the order of the table does not matter.
        container::Vector<Symbol> keys = written.keyVector();
        bang::sortSymbols(keys);
        // The text takes the form "(key: value key: value)" with single spaces, matching the
        // written strings above.
        std::string text = "(";
        for (Symbol key : keys)
            text += (text.size() > 1 ? " " : "") + String(key.text()).toUtf8() + ": " +
                    written.lookup(key)->toDisplayString().toUtf8();
        EXPECT_EQ(text + ")", c.written) << c.script;

        const std::string bytes = eventRecord(*event);
        EXPECT_EQ(bytes, c.record) << c.script;
        file::BufferBinary in = buffer(bytes);
        SkeletonEvent* back = SkeletonEvent::deserializeEvent(database, in);
        ASSERT_NE(back, nullptr) << c.script;
        EXPECT_EQ(back->type(), event->type());
        // Serializing the event read back must give the same bytes, so no field is lost or
        // defaulted differently.
        EXPECT_EQ(eventRecord(*back), bytes) << c.script;
        delete back;
        delete event;
    }
}

TEST_F(SkeletonEventTest, EventsThatCannotBeMadeAreLeftOutWithALogLine) {
    const struct {
        const char* script;
        const char* logged;
    } cases[] = {
        {"( events: [ ( type: 'thunder' time: 1 ) ( type: 'final' ) ] )", "unknown event type 'thunder'"},
        {"( events: [ ( time: 1 ) ( type: 'final' ) ] )", "without a symbol \"type\""},
        {"( events: [ ( type: \"sound\" ) ( type: 'final' ) ] )", "without a symbol \"type\""},
        {"( events: [ 7 ( type: 'final' ) ] )", "not a dictionary"},
    };
    for (const auto& c : cases) {
        EventChannel channel;
        testing_support::CaptureStream log;
        channel.read(database, dictionary(c.script));
        EXPECT_NE(log.text().find(c.logged), std::string::npos) << c.script;
        ASSERT_EQ(channel.count(), 1u) << c.script;
        EXPECT_EQ(channel.event(0)->type(), SkeletonEvent::FINAL);
    }
    // A record of an unknown kind cannot be read on.
    file::BufferBinary in = buffer(std::string(1, '\x04') + floatBytes({0}));
    testing_support::CaptureStream log;
    EXPECT_EQ(SkeletonEvent::deserializeEvent(database, in), nullptr);
    EXPECT_NE(log.text().find("unknown event kind 4"), std::string::npos);
}

TEST_F(SkeletonEventTest, InsertingMovesTheEventInThePlaceToTheEnd) {
    EventChannel channel;
    fill(channel, {0.25f, 0.5f});   // 0.25, 0.5, final 2
    auto* inserted = new animation::SkeletonEventGeneric();
    inserted->setTime(1.0f);
    // Inserting at 0 puts the new event first and moves the one that was there (0.25) to the end,
    // as the expected times show.
    channel.insert(inserted, 0);
    std::vector<float> times;
    for (unsigned i = 0; i < channel.count(); ++i) times.push_back(channel.event(i)->time());
    EXPECT_EQ(times, (std::vector<float>{1.0f, 0.5f, 2.0f, 0.25f}));
    // The length is the time of the last listed event, here 0.25, not the largest time.
    EXPECT_FLOAT_EQ(channel.duration(), 0.25f);
    channel.remove(3);
    // The index 9 is past the end, and the count shows nothing else is removed.
    channel.remove(9);
    EXPECT_EQ(channel.count(), 3u);
    channel.reset();
    EXPECT_TRUE(channel.isEmpty());
}

}  // namespace
