// Shape, index-strip and cloth definitions from any bytes. The bytes are
// decoded into the dictionaries a definition script could leave (every key
// the readers know, values of every type, numbers of any size, NaN and the
// infinities included); each dictionary is read into a shape, a shape of the
// shape manager and a cloth, which are then measured, stepped, drawn on a
// canvas without a device and written back.
//
// Input form: byte 0 chooses how many dictionaries follow (up to 4); a
// dictionary is a count byte (up to 12 entries), then per entry a key byte
// and a value. A value is a kind byte and its content: a number (a byte
// selecting a small whole number, a fraction or four raw float bytes), a
// symbol from a short list, an array of numbers, an array of arrays, an array
// of strip dictionaries, or a nested dictionary (two levels at most). Missing
// bytes read as 0.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "FuzzSupport.h"
#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/FrameworkStartUp.h"
#include "bang/KorveldDatabase.h"
#include "bang/Token.h"
#include "cloth/Cloth.h"
#include "shape/IndexStrip.h"
#include "shape/Shape.h"
#include "shape/ShapeManager.h"
#include "video/DirectXCanvas.h"

namespace {

const char16_t* const KEYS[] = {
    u"name",       u"vertexPositions", u"vertexColors", u"uvs",        u"strips",         u"fans",
    u"texture",    u"position",        u"scale",        u"rotation",   u"color",          u"blend",
    u"textureStyle", u"corners",       u"resolution",   u"environmentMap", u"gravity",    u"windForceX",
    u"windForceY", u"windForceZ",      u"windLifespan", u"windDelay",
};
const char16_t* const SYMBOLS[] = {u"sail", u"normal", u"additive", u"addColor", u"true", u"false", u"leaf"};

class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    std::uint8_t byte() { return m_at < m_size ? m_data[m_at++] : 0; }

    float number() {
        const std::uint8_t selector = byte();
        if (selector < 128) return static_cast<float>(selector) - 16.0f;
        if (selector < 192) return static_cast<float>(selector - 160) / 8.0f;
        std::uint8_t bytes[4] = {byte(), byte(), byte(), byte()};
        float value = 0.0f;
        std::memcpy(&value, bytes, 4);
        return value;
    }

    bang::Array numbers(unsigned most) {
        bang::Array array;
        const unsigned count = byte() % (most + 1);
        for (unsigned i = 0; i < count; ++i) array.append(bang::Token(number()));
        return array;
    }

    bang::Token value(int depth) {
        switch (byte() % 7) {
        case 0: return bang::Token(number());
        case 1: return bang::Token(Symbol(SYMBOLS[byte() % (sizeof SYMBOLS / sizeof SYMBOLS[0])]));
        case 2: return bang::Token(numbers(6));
        case 3: {
            bang::Array entries;
            const unsigned count = byte() % 13;
            for (unsigned i = 0; i < count; ++i)
                entries.append(byte() % 8 == 0 ? value(depth + 1) : bang::Token(numbers(5)));
            return bang::Token(entries);
        }
        case 4: {
            bang::Array strips;
            const unsigned count = byte() % 5;
            for (unsigned i = 0; i < count; ++i) {
                bang::Dictionary strip;
                strip.insert(Symbol(u"corners"), bang::Token(numbers(16)));
                strips.append(bang::Token(strip));
            }
            return bang::Token(strips);
        }
        case 5:
            if (depth < 2) return bang::Token(dictionary(depth + 1));
            return bang::Token(number());
        default: return bang::Token(String(u"text"));
        }
    }

    bang::Dictionary dictionary(int depth) {
        bang::Dictionary result;
        const unsigned count = byte() % 13;
        for (unsigned i = 0; i < count; ++i) {
            const Symbol key(KEYS[byte() % (sizeof KEYS / sizeof KEYS[0])]);
            result.insert(key, value(depth));
        }
        return result;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_at = 0;
};

void useShape(shape::Shape& shape, video::Canvas& canvas) {
    shape.bounds();
    shape.scrollTexCoords(math::Vector2D(0.25f, -0.5f));
    shape.render(canvas);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool answered = (fuzzing::answerMessageBoxes(), true);
    (void)answered;
    // The current asset database, whose texture manager hands out placeholders.
    static bang::FrameworkStartUp startUp(false);
    static video::DirectXCanvas canvas;

    ByteReader reader(data, size);
    shape::ShapeManager shapes(&startUp.database());
    const unsigned dictionaries = 1 + reader.byte() % 4;
    for (unsigned d = 0; d < dictionaries; ++d) {
        const bang::Dictionary definition = reader.dictionary(0);

        shape::Shape shape;
        shape.read(&startUp.database(), definition);
        useShape(shape, canvas);
        if (shape::Shape* held = shapes.addShape(definition)) useShape(*held, canvas);

        shape::IndexStrip strip;
        strip.read(definition);

        cloth::Cloth cloth;
        cloth.read(definition);
        for (int step = 0; step < 3; ++step) cloth.update(0.033f);
        cloth.render(canvas);
        bang::Dictionary written;
        cloth.write(written);
        cloth::Cloth again;
        again.read(written);
    }
    return 0;
}
