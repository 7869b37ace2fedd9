#pragma once
// animation::BillboardChannel: the pictures a skeleton node switches between,
// one 2D billboard per timed frame, without blending (the frame in force shows;
// see animation/FrameChannel.h). A frame without a billboard shows nothing.
//
// Frame dictionary: "time" (number; written when not 0) and "billboard" (a
// billboard dictionary, read into a new Billboard2D with the database; written
// when there is one). Frame record: a mask byte (bit 0 time follows, bit 1 a
// billboard record follows), then the time (float32) and the billboard record.
//
// Channel dictionary: "loop" (any token, true unless the symbol false; written
// when true), "frames" (an array of frame dictionaries; replaces every frame)
// and, read after "frames" and never written, "billboard": one more frame at
// time 0 holding that billboard, put in front. A channel read from a dictionary
// whose first frame lies after 0 gets an empty frame at 0 in front, with a
// warning on standard error. Channel record: uint8 loop, uint32 count, count
// frame records (no frame is added on reading).

#include <cstdio>

#include "animation/FrameChannel.h"

class Billboard2D;
class KorveldDatabase;

namespace bang {
class Dictionary;
}
namespace file {
class BufferBinary;
}

namespace animation {

class BillboardFrame {
public:
    BillboardFrame() = default;
    // Takes ownership of the billboard (may be null).
    BillboardFrame(float time, Billboard2D* billboard) : time(time), m_billboard(billboard) {}
    ~BillboardFrame();
    BillboardFrame(const BillboardFrame&) = delete;
    BillboardFrame& operator=(const BillboardFrame&) = delete;

    void read(KorveldDatabase* database, const bang::Dictionary& dictionary);
    void write(bang::Dictionary& dictionary) const;
    bool deserialize(KorveldDatabase* database, file::BufferBinary& buffer);
    bool serialize(KorveldDatabase* database, std::FILE* file) const;

    Billboard2D* billboard() const { return m_billboard; }
    // Deletes the old billboard and takes the new one.
    void setBillboard(Billboard2D* billboard);

    float time = 0.0f;

private:
    Billboard2D* m_billboard = nullptr;
};

class BillboardChannel : public FrameChannel<BillboardFrame> {
public:
    void read(KorveldDatabase* database, const bang::Dictionary& dictionary);
    void write(bang::Dictionary& dictionary) const;
    // Empties the channel, then reads one record. False, with one log line, when
    // the record is cut short; the frames read before stay.
    bool deserialize(KorveldDatabase* database, file::BufferBinary& buffer);
    bool serialize(KorveldDatabase* database, std::FILE* file) const;

    // The billboard of the frame in force; null without frames or for an empty frame.
    Billboard2D* currentBillboard() const;
    // Has the texture of every frame's billboard make its device texture.
    void preload(KorveldDatabase* database);
};

}  // namespace animation
