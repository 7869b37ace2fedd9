#pragma once
// animation::SkeletonChannel: another skeleton shown inside a skeleton node,
// chosen by timed frames without blending (the frame in force shows; see
// animation/FrameChannel.h). Each frame names the skeleton (fetched from the
// skeleton manager of its database, a placeholder when missing) and the age at
// which that skeleton starts; the nested skeleton's age at the channel's time is
// time - frame time + frame age. A frame with `continueAge`, following a frame
// of the same skeleton, has its age worked out so that the skeleton runs on
// without a jump; the ages are worked out again after every add, insert and
// remove (so after reading the dictionary form), never on reading the record,
// which carries them as they were.
//
// Frame dictionary: "time", "skeleton" (symbol), "skeletonAge", "continueAge"
// (any token, true unless the symbol false), each written when not its default.
// Frame record: a mask byte (bit 0 time, bit 1 skeleton, bit 2 skeletonAge
// follow; bit 3 continueAge is set), then time (float32), skeleton (Symbol)
// and skeletonAge (float32) as the bits say.
//
// Channel dictionary: "loop" and "frames", as the billboard channel's; a first
// frame after 0 gets an empty frame at 0 in front, with a warning on standard
// error. Channel record: uint8 loop, uint32 count, count frame records.

#include <cstdio>

#include "animation/FrameChannel.h"
#include "misc/Symbol.h"

class KorveldDatabase;

namespace bang {
class Dictionary;
}
namespace file {
class BufferBinary;
}

namespace animation {

class Skeleton;

class SkeletonFrame {
public:
    explicit SkeletonFrame(KorveldDatabase* database) : m_database(database) {}
    SkeletonFrame(KorveldDatabase* database, float time, Symbol skeleton, float skeletonAge = 0.0f,
                  bool continueAge = false)
        : time(time), skeletonName(skeleton), skeletonAge(skeletonAge), continueAge(continueAge),
          m_database(database) {}

    void read(const bang::Dictionary& dictionary);
    void write(bang::Dictionary& dictionary) const;
    bool deserialize(file::BufferBinary& buffer);
    bool serialize(std::FILE* file) const;

    // Null for an empty name; otherwise the skeleton manager's skeleton of the
    // name (a placeholder when missing, never null while there is a database).
    Skeleton* skeleton() const;
    KorveldDatabase* database() const { return m_database; }

    float time = 0.0f;
    Symbol skeletonName = Symbol::empty();
    float skeletonAge = 0.0f;
    bool continueAge = false;

private:
    KorveldDatabase* m_database;
};

class SkeletonChannel : public FrameChannel<SkeletonFrame> {
public:
    void read(KorveldDatabase* database, const bang::Dictionary& dictionary);
    void write(bang::Dictionary& dictionary) const;
    // Empties the channel, then reads one record. False, with one log line, when
    // the record is cut short; the frames read before stay.
    bool deserialize(KorveldDatabase* database, file::BufferBinary& buffer);
    bool serialize(std::FILE* file) const;

    // The skeleton of the frame in force and its age; null (age 0) without
    // frames or for an empty frame.
    Skeleton* current(float& age) const;
    // Fetches every frame's skeleton and preloads it.
    void preload(KorveldDatabase* database);
    // The age continuation over the frames in order.
    void recomputeAges();

protected:
    void framesChanged() override { recomputeAges(); }
};

}  // namespace animation
