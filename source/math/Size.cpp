/*
 * Converts a Size2D to and from an array token of two numbers and a raw binary block of two 32-bit
 * values.
 */
#include "math/Size.h"

#include "file/Serialization.h"
#include "math/ArrayForm.h"

bang::Token Size2D::toArray() const {
    const float values[2] = {static_cast<float>(w), static_cast<float>(h)};
    return math::makeNumberArray(values, 2);
}

bool Size2D::fromArray(const bang::Token& token) {
    if (!math::isNumberArray(token, 2, u"Size2D::fromArray")) return false;
    const bang::Array& array = token.array();
    set(array.get(0).asUnsigned(), array.get(1).asUnsigned());
    return true;
}

bool Size2D::serialize(std::FILE* file) const {
    const std::uint32_t values[2] = {w, h};
    // A null file gives false without writing; true means both values were written.
    return file && std::fwrite(values, sizeof(std::uint32_t), 2, file) == 2;
}

bool Size2D::deserialize(file::BufferBinary& buffer) {
    std::uint32_t values[2];
    // Both values go into a local array first, so a short read leaves w and h unchanged.
    if (!buffer.readBytes(values, sizeof(std::uint32_t) * 2)) {
        file::reportFailedTransfer(u"Size2D::deserialize", u"buffer.readBytes( &w, sizeof( w ) * 2 )");
        return false;
    }
    set(values[0], values[1]);
    return true;
}
