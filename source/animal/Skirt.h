#pragma once
// animal::Skirt: the monkey's grass skirt, the 2D billboard "hannahSkirt" of
// the default database drawn as a strip of four columns whose upper edge stays
// put while its hem sways with noise (at most 20 units either way).
//
// Every skirt draws through one shared strip shape, made on first use and kept
// for the rest of the run. The monkey draws its skirt in its skeleton's
// "skirt" node at half scale.

#include "video/Renderable.h"

namespace shape {
class Shape;
}

namespace animal {

class Skirt : public video::Renderable {
public:
    static constexpr unsigned COLUMN_COUNT = 4;

    void update(float dt) override { m_time += dt; }
    // Nothing without a default database.
    void render(video::Canvas& canvas) override;

    float time() const { return m_time; }

    // The strip every skirt draws through: vertex 2c is column c's upper
    // vertex, 2c + 1 its hem vertex.
    static shape::Shape& sharedStrip();

private:
    float m_time = 0.0f;
};

}  // namespace animal
