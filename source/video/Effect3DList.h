#pragma once
// Effect3DList: a list of owned 3D effects (video/Effect3D.h), updated and drawn
// in order. An effect that is finished after an update is deleted and removed.
//
// Binary form: the number of effects (unsigned 16-bit), then each effect's
// record.

#include <cstdio>

#include "container/Vector.h"

namespace file {
class BufferBinary;
}

namespace video {

class Canvas;
class Effect3D;

class Effect3DList {
public:
    // The most effects the binary form counts.
    static constexpr unsigned MAX_SERIALIZED_EFFECTS = 0xFFFF;

    Effect3DList() = default;
    // Deletes every effect.
    ~Effect3DList();
    Effect3DList(const Effect3DList&) = delete;
    Effect3DList& operator=(const Effect3DList&) = delete;

    // Appends the effect; the list takes ownership.
    void add(Effect3D* effect);
    // Each effect in order; one finished afterwards is deleted and removed (the
    // order of the others kept) and the next is still updated in the same pass.
    void update(float step);
    // Each effect's render3D in the main pass.
    void render(Canvas& canvas);
    // Deletes every effect and frees the storage.
    void clear();

    unsigned count() const { return m_effects.size(); }
    Effect3D* at(unsigned index) const { return m_effects.get(index); }

    // Refused with a log line, nothing written, when the list holds more effects
    // than the count can say; false when a write fails.
    bool serialize(std::FILE* file) const;
    // Deletes the effects, then reads the list. False, with a log line, when
    // the bytes are damaged or cut short; the effects read before stay.
    bool deserialize(file::BufferBinary& buffer);

private:
    container::Vector<Effect3D*> m_effects;
};

}  // namespace video
