/*
 * Reads, writes and plays a channel of timed skeleton frames. Each SkeletonFrame has its own
 * dictionary form and mask-led binary record, and SkeletonChannel wraps these in the loop flag and
 * the frame list. A frame keeps its database so it can fetch its skeleton on demand: current asks
 * the frame in force, and preload asks every frame. Dictionary reading calls recomputeAges once
 * after appending all frames; deserialize never calls it, so stored ages are kept.
 */
#include "animation/SkeletonChannel.h"

#include "animation/Skeleton.h"
#include "animation/SkeletonForms.h"
#include "animation/SkeletonManager.h"
#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "bang/Token.h"
#include "file/BufferBinary.h"
#include "file/Serialization.h"
#include "misc/Log.h"

namespace animation {

namespace {

// Passed as the reader to every lookup and array helper in this file.
const char16_t* const SKELETON_CHANNEL_READER = u"animation::SkeletonChannel::read";

// Each bit says whether an optional field follows in the record; the continue bit carries the flag
// itself and has no payload.
constexpr unsigned char SKELETON_FRAME_TIME = 1u;
constexpr unsigned char SKELETON_FRAME_NAME = 2u;
constexpr unsigned char SKELETON_FRAME_AGE = 4u;
constexpr unsigned char SKELETON_FRAME_CONTINUE = 8u;

}  // namespace

// ---- frames --------------------------------------------------------------------------------------------

void SkeletonFrame::read(const bang::Dictionary& dictionary) {
    bang::lookup(dictionary, keys::time(), bang::TYPE_NUM, time, SKELETON_CHANNEL_READER);
    bang::lookup(dictionary, keys::skeleton(), bang::TYPE_SYMBOL, skeletonName, SKELETON_CHANNEL_READER);
    bang::lookup(dictionary, keys::skeletonAge(), bang::TYPE_NUM, skeletonAge, SKELETON_CHANNEL_READER);
    readFlag(dictionary, keys::continueAge(), continueAge);
}

void SkeletonFrame::write(bang::Dictionary& dictionary) const {
    // Fields at their default are left out, so a frame at time 0 with no skeleton, age 0 and no
    // continuation writes an empty dictionary.
    if (time != 0.0f) dictionary.insert(keys::time(), bang::Token(time));
    if (skeletonName != Symbol::empty()) dictionary.insert(keys::skeleton(), bang::Token(skeletonName));
    if (skeletonAge != 0.0f) dictionary.insert(keys::skeletonAge(), bang::Token(skeletonAge));
    if (continueAge) dictionary.insert(keys::continueAge(), bang::Token::fromBool(true));
}

bool SkeletonFrame::deserialize(file::BufferBinary& buffer) {
    unsigned char mask = 0;
    if (!file::deserializeUChar(mask, buffer)) return false;
    // Any bit outside the four known ones rejects the record. For example, mask 0x13 has bit 0x10
    // set and fails, while 0x05 passes and reads the time and then the age.
    if (mask & ~(SKELETON_FRAME_TIME | SKELETON_FRAME_NAME | SKELETON_FRAME_AGE | SKELETON_FRAME_CONTINUE)) {
        logReportf(u"animation::SkeletonFrame::deserialize: unknown parts in the frame mask %d", static_cast<int>(mask));
        return false;
    }
    if ((mask & SKELETON_FRAME_TIME) && !file::deserializeFloat(time, buffer)) return false;
    if ((mask & SKELETON_FRAME_NAME) && !skeletonName.deserialize(buffer)) return false;
    if ((mask & SKELETON_FRAME_AGE) && !file::deserializeFloat(skeletonAge, buffer)) return false;
    // Only continueAge is set from the mask; a field whose bit is clear keeps the value it had
    // before.
    continueAge = (mask & SKELETON_FRAME_CONTINUE) != 0;
    return true;
}

bool SkeletonFrame::serialize(std::FILE* file) const {
    // Both the empty symbol and a default-constructed Symbol count as no skeleton, so neither one
    // writes a name.
    const bool named = skeletonName != Symbol::empty() && skeletonName != Symbol();
    unsigned char mask = 0;
    if (time != 0.0f) mask |= SKELETON_FRAME_TIME;
    if (named) mask |= SKELETON_FRAME_NAME;
    if (skeletonAge != 0.0f) mask |= SKELETON_FRAME_AGE;
    if (continueAge) mask |= SKELETON_FRAME_CONTINUE;
    // The bits are set and their payloads written in the same order that deserialize reads them.
    if (!file::serializeUChar(mask, file)) return false;
    if ((mask & SKELETON_FRAME_TIME) && !file::serializeFloat(time, file)) return false;
    if ((mask & SKELETON_FRAME_NAME) && !skeletonName.serialize(file)) return false;
    if ((mask & SKELETON_FRAME_AGE) && !file::serializeFloat(skeletonAge, file)) return false;
    return true;
}

Skeleton* SkeletonFrame::skeleton() const {
    // With no name, or with no database to supply a manager, there is no skeleton to fetch.
    if (skeletonName == Symbol::empty() || skeletonName == Symbol() || !m_database) return nullptr;
    return m_database->skeletonManager()->skeleton(skeletonName);
}

// ---- the channel --------------------------------------------------------------------------------------

void SkeletonChannel::read(KorveldDatabase* database, const bang::Dictionary& dictionary) {
    // When the "loop" key is absent, readFlag leaves m_loop as it was.
    readFlag(dictionary, keys::loop(), m_loop);
    // Without a "frames" array the existing frames stay; only a present array clears them and
    // replaces them.
    if (const bang::Array* frames = dictionaryArray(dictionary, keys::frames(), SKELETON_CHANNEL_READER)) {
        clear();
        forEachDictionary(*frames, SKELETON_CHANNEL_READER, [&](const bang::Dictionary& form) {
            auto* frame = new SkeletonFrame(database);
            frame->read(form);
            append(frame);
        });
        // Once for all the frames rather than after each.
        recomputeAges();
    }
    // For example, frames at 0.5 and 1 get an empty frame inserted at 0, and current returns null
    // for it until 0.5.
    if (!m_frames.isEmpty() && m_frames.get(0)->time > 0.0f) {
        dataWarning("Inserting empty skeleton frame at time zero.");
        insert(new SkeletonFrame(database), 0);
    }
}

void SkeletonChannel::write(bang::Dictionary& dictionary) const {
    writeChannel(dictionary, m_loop, keys::frames(), m_frames);
}

bool SkeletonChannel::deserialize(KorveldDatabase* database, file::BufferBinary& buffer) {
    // Any previous frames are dropped first, so a failed read leaves only the frames read before
    // the failure.
    reset();
    unsigned count = 0;
    if (!file::deserializeBool(m_loop, buffer) || !file::deserializeUInt(count, buffer)) return false;
    // Every frame takes at least its mask byte, so the count cannot outrun the bytes.
    for (unsigned i = 0; i < count; ++i) {
        auto* frame = new SkeletonFrame(database);
        // The frame is appended before it is read, so a frame that fails partway stays in the
        // channel with whatever fields it got.
        append(frame);
        if (!frame->deserialize(buffer)) return false;
    }
    return true;
}

bool SkeletonChannel::serialize(std::FILE* file) const {
    // The count written is m_frames.size(), which matches the loop below it.
    if (!file::serializeBool(m_loop, file) || !file::serializeUInt(m_frames.size(), file)) return false;
    for (const SkeletonFrame* frame : m_frames)
        if (!frame->serialize(file)) return false;
    return true;
}

Skeleton* SkeletonChannel::current(float& age) const {
    age = 0.0f;
    const SkeletonFrame* frame = frameInForce();
    Skeleton* skeleton = frame ? frame->skeleton() : nullptr;
    // For example, channel time 3, frame time 2 and frame age 0.5 give a nested age of 1.5.
    if (skeleton) age = m_time - frame->time + frame->skeletonAge;
    return skeleton;
}

void SkeletonChannel::preload(KorveldDatabase*) {
    // Empty frames give null and are skipped. Each skeleton is preloaded with its own frame's
    // database; the argument is not used.
    for (const SkeletonFrame* frame : m_frames)
        if (Skeleton* skeleton = frame->skeleton()) skeleton->preload(frame->database());
}

void SkeletonChannel::recomputeAges() {
    Symbol previousName = Symbol::empty();
    float previousTime = 0.0f;
    float previousAge = 0.0f;
    for (SkeletonFrame* frame : m_frames) {
        // Only a continueAge frame that directly follows a frame with the same non-empty name has
        // its age replaced. For example, A at time 1 with age 0.5, then A at time 3 with
        // continueAge, gives 0.5 + (3 - 1) = 2.5.
        if (previousName != Symbol::empty() && frame->skeletonName == previousName && frame->continueAge)
            frame->skeletonAge = previousAge + (frame->time - previousTime);
        // The previous values are taken after any rewrite, so a chain of continued frames builds
        // on the ages just computed.
        previousName = frame->skeletonName;
        previousTime = frame->time;
        previousAge = frame->skeletonAge;
    }
}

}  // namespace animation
