/*
 * Maps vertex type numbers to format codes and converts colours and matrices into the device's
 * forms.
 */
#include "video/VertexFormat.h"

namespace video {

std::uint32_t vertexFormatOfType(std::uint32_t type) {
    switch (type) {
    case 0: return FORMAT_TEXTURED;
    case 1: return FORMAT_COLORED_TEXTURED;
    case 2: return FORMAT_NORMAL_TEXTURED;
    case 3: return FORMAT_NORMAL_COLORED_TEXTURED;
    // Any type outside 0 to 3, including the idle type 4, gives format 0.
    default: return 0;
    }
}

std::uint32_t toPackedARGB(float red, float green, float blue, float alpha) {
    return Color(red, green, blue, alpha).toPackedARGB();
}

platform::DeviceColor toColorValue(const Color& color) { return {color.m_r, color.m_g, color.m_b, color.m_a}; }

void toDeviceMatrix(const math::Matrix& matrix, float device[16]) {
    // Source element (row, column) goes to device[column * 4 + row]; m[1], row 0 and column 1,
    // lands in device[4].
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) device[column * 4 + row] = matrix.m[row * 4 + column];
}

math::Matrix fromDeviceMatrix(const float device[16]) {
    math::Matrix matrix;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) matrix.m[row * 4 + column] = device[column * 4 + row];
    return matrix;
}

}  // namespace video
