#pragma once
// math::ColorGradient: maps a position (a terrain layer's height, for example) to
// a colour by interpolating between keys read from a data file. In data a
// gradient is the entry "frames": an array of dictionaries, each with
// "position" (a number) and "color" (an array of four numbers).

#include "container/Vector.h"
#include "math/Color.h"

namespace bang {
class Dictionary;
}

namespace math {

class ColorGradient {
public:
    class Key {
    public:
        // "position": a number; "color": an array of four numbers. An absent key
        // leaves the member unchanged; so does a value of another type (logged).
        void read(const bang::Dictionary& dictionary);
        // "position" only when it is not 0; "color" only when it is not opaque
        // white.
        void write(bang::Dictionary& dictionary) const;

        float m_position = 0.0f;
        Color m_color;
    };

    ColorGradient() = default;
    // Copies hold keys of their own.
    ColorGradient(const ColorGradient& other);
    ColorGradient& operator=(const ColorGradient& other);
    ~ColorGradient();

    // Replaces the keys by those of "frames", in the order read. Absent: no keys.
    // A "frames" value that is not an array, or an element that is not a
    // dictionary, is skipped with one log line.
    void read(const bang::Dictionary& dictionary);
    // Inserts "frames" (one dictionary per key, in key order); nothing when the
    // gradient has no keys.
    void write(bang::Dictionary& dictionary) const;

    // The colour at a position; keys are expected in ascending position. No keys:
    // opaque white; one key: its colour; before the first key's position the
    // blend starts at position 0 from the first key's colour; past the last key:
    // the last key's colour. Not clamped.
    Color evaluate(float position) const;

    unsigned numKeys() const { return m_keys.size(); }
    Key* key(unsigned index) const { return m_keys.get(index); }
    // Deletes every key.
    void deleteKeys();

private:
    container::Vector<Key*> m_keys;
};

}  // namespace math
