#pragma once
// video::LineStyle: render settings plus what drawing a polyline as a textured
// strip needs: the width along the line, fades at both ends, texture
// coordinates along and across the strip, the number of pieces per curve
// segment and the plane the strip lies in. Positions along the line run from 0
// (start) to 1 (end). A new line style is not lit.
//
// Dictionary form: "renderPass" (the render settings' dictionary), "tOffset",
// "tScale", "sLeft", "sRight", "lineWidthStart", "lineWidthEnd", "steps",
// "fadeInStart", "fadeInEnd", "fadeOutStart", "fadeOutEnd", "alignment" ("xy",
// "xz" or "faceCamera"; any other name keeps the alignment). Absent keys keep
// their values. Writing gives "renderPass" when it is not empty, every other key
// that differs from its default, and "alignment" always.

#include <cstdint>

#include "video/RenderSettings.h"

namespace video {

class LineStyle : public RenderSettings {
public:
    enum Alignment : std::int32_t { ALIGN_XY = 0, ALIGN_XZ = 1, ALIGN_FACE_CAMERA = 2 };

    LineStyle() { m_lit = false; }

    void read(Database* database, const bang::Dictionary& dictionary);
    // A lit style also writes "lit" into "renderPass": the line style's own
    // default is unlit, so leaving it out would read back unlit.
    void write(bang::Dictionary& dictionary) const;
    void copyFrom(const LineStyle& other);

    // The alpha factor at s (clamped to 0..1): 0 before fadeInStart, rising to 1
    // at fadeInEnd, 1 up to fadeOutStart, falling to 0 at fadeOutEnd, 0 after.
    float fade(float s) const;
    // The width at s (clamped to 0..1), from lineWidthStart to lineWidthEnd.
    float width(float s) const;

    // ---- fields (in this order, after the render settings) -----------------------------------------
    float m_tOffset = 0.0f;   // the texture coordinate along the line at its start
    float m_tScale = 1.0f;    // texture repetitions per texture size of length
    float m_sLeft = 0.0f;     // the texture coordinates across the strip at its edges
    float m_sRight = 1.0f;
    float m_lineWidthStart = 1.0f;
    float m_lineWidthEnd = 1.0f;
    std::int32_t m_steps = 4;   // pieces per segment when a curve is sampled
    float m_fadeInStart = 0.0f;
    float m_fadeInEnd = 0.0f;
    float m_fadeOutStart = 1.0f;
    float m_fadeOutEnd = 1.0f;
    std::int32_t m_alignment = ALIGN_XZ;
};

}  // namespace video
