#include "math/Segment2D.h"

#include "math/Circle.h"

namespace math {

namespace {

const float PARALLEL_THRESHOLD = 0.0001f;

float clampTo(float value, float extent) {
    if (value < -extent) return -extent;
    if (value <= extent) return value;
    return extent;
}

}  // namespace

void Segment2D::closestPoint(const Vector2D& p, Vector2D& point, float& t) const {
    const Vector2D d = end - start;
    const float a = (p - start).dot(d);
    if (a <= 0.0f) {
        point = start;
        t = 0.0f;
        return;
    }
    const float c = d.dot(d);
    if (a >= c) {
        point = end;
        t = 1.0f;
        return;
    }
    t = a / c;
    Vector2D along = d;
    along *= t;
    point = start + along;
}

void Segment2D::closestPoints(const Segment2D& other, Segment2D& closest, float& s, float& t) const {
    closestPoints((end - start).length(), other, (other.end - other.start).length(), closest, s, t);
}

// Both segments in centre, unit direction and extent form; the parameters s0,
// s1 run from -extent to +extent. The parameter plane is split into nine
// regions around the rectangle of valid parameters.
void Segment2D::closestPoints(float length, const Segment2D& other, float otherLength, Segment2D& closest,
                              float& s, float& t) const {
    Vector2D c0 = start + end;
    c0 *= 0.5f;
    Vector2D c1 = other.start + other.end;
    c1 *= 0.5f;
    Vector2D d0 = end - start;
    if (length > 0.0f) d0 /= length;
    Vector2D d1 = other.end - other.start;
    if (otherLength > 0.0f) d1 /= otherLength;
    const float e0 = length / 2.0f;
    const float e1 = otherLength / 2.0f;

    const Vector2D diff = c0 - c1;
    const float a01 = -d0.dot(d1);
    const float b0 = diff.dot(d0);
    const float b1 = -diff.dot(d1);
    float det = 1.0f - a01 * a01;
    if (det < 0.0f) det = -det;

    float s0;
    float s1;
    if (det >= PARALLEL_THRESHOLD) {
        s0 = a01 * b1 - b0;
        s1 = a01 * b0 - b1;
        const float extDet0 = e0 * det;
        const float extDet1 = e1 * det;
        if (s0 >= -extDet0) {
            if (s0 <= extDet0) {
                if (s1 >= -extDet1) {
                    if (s1 <= extDet1) {
                        // Both minima inside the segments.
                        const float inverse = 1.0f / det;
                        s0 *= inverse;
                        s1 *= inverse;
                    } else {
                        s1 = e1;
                        s0 = clampTo(-(a01 * s1 + b0), e0);
                    }
                } else {
                    s1 = -e1;
                    s0 = clampTo(-(a01 * s1 + b0), e0);
                }
            } else {
                if (s1 >= -extDet1) {
                    if (s1 <= extDet1) {
                        s0 = e0;
                        s1 = clampTo(-(a01 * s0 + b1), e1);
                    } else {
                        s1 = e1;
                        const float trial = -(a01 * s1 + b0);
                        if (trial < -e0) {
                            s0 = -e0;
                        } else if (trial <= e0) {
                            s0 = trial;
                        } else {
                            s0 = e0;
                            s1 = clampTo(-(a01 * s0 + b1), e1);
                        }
                    }
                } else {
                    s1 = -e1;
                    const float trial = -(a01 * s1 + b0);
                    if (trial < -e0) {
                        s0 = -e0;
                    } else if (trial <= e0) {
                        s0 = trial;
                    } else {
                        s0 = e0;
                        s1 = clampTo(-(a01 * s0 + b1), e1);
                    }
                }
            }
        } else {
            if (s1 >= -extDet1) {
                if (s1 <= extDet1) {
                    s0 = -e0;
                    s1 = clampTo(-(a01 * s0 + b1), e1);
                } else {
                    s1 = e1;
                    const float trial = -(a01 * s1 + b0);
                    if (trial > e0) {
                        s0 = e0;
                    } else if (trial >= -e0) {
                        s0 = trial;
                    } else {
                        s0 = -e0;
                        s1 = clampTo(-(a01 * s0 + b1), e1);
                    }
                }
            } else {
                s1 = -e1;
                const float trial = -(a01 * s1 + b0);
                if (trial > e0) {
                    s0 = e0;
                } else if (trial >= -e0) {
                    s0 = trial;
                } else {
                    s0 = -e0;
                    s1 = clampTo(-(a01 * s0 + b1), e1);
                }
            }
        }
    } else {
        // Parallel: the middle of the overlap of the two projections.
        const float sum = e0 + e1;
        const float sign = a01 > 0.0f ? -1.0f : 1.0f;
        s0 = clampTo(-(b0 - sign * b1) / 2.0f, sum);
        // Two points given zero lengths by the caller have no overlap to share.
        s1 = sum > 0.0f ? -sign * s0 * e1 / sum : 0.0f;
        s0 = s0 + sign * s1;
    }

    Vector2D along0 = d0;
    along0 *= s0;
    Vector2D along1 = d1;
    along1 *= s1;
    closest.start = c0 + along0;
    closest.end = c1 + along1;
    s = e0 != 0.0f ? (e0 + s0) / (2.0f * e0) : 0.0f;
    t = e1 != 0.0f ? (e1 + s1) / (2.0f * e1) : 0.0f;
}

bool Segment2D::intersectsCircle(const Circle& circle, Vector2D& point) const {
    Vector2D nearest;
    float t = 0.0f;
    closestPoint(circle.m_center, nearest, t);
    if ((nearest - circle.m_center).lengthSquared() >= circle.m_radius * circle.m_radius) return false;
    point = nearest;
    return true;
}

}  // namespace math
