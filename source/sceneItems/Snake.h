#pragma once
// game::Snake: a head drawn as a skeleton animation ("snakeHead" by default)
// and a long soft body (game::SnakeBody) drawn as a textured strip
// ("snakeBody") under it, the middle half of the texture across the strip.
// Needs a 3D camera: without one it draws nothing and warns once per run.

#include <memory>

#include "math/Spatial3D.h"
#include "math/Vector3D.h"
#include "misc/Symbol.h"
#include "video/Renderable3D.h"

namespace game {

class SnakeBody;

class Snake : public video::Renderable3D, public math::Spatial3D {
public:
    // The body is laid out at once from the head to the tail.
    Snake(float length, float headWidth, float tailWidth, float scale);
    Snake(const Snake&) = delete;
    Snake& operator=(const Snake&) = delete;
    ~Snake() override;

    // A new name restarts the head animation.
    void setHead(Symbol name);
    Symbol head() const { return m_head; }
    void advance(float dt);
    void setTime(float time) { m_time = time; }
    float time() const { return m_time; }
    float scale() const { return m_scale; }

    math::Vector3D position() const override { return m_position; }
    void render3D(video::Canvas& canvas, Symbol pass) override;

    SnakeBody& body() { return *m_body; }
    Symbol bodyTexture() const { return m_bodyTexture; }
    void setBodyTexture(Symbol name) { m_bodyTexture = name; }

private:
    float m_scale;
    Symbol m_head{u"snakeHead"};
    float m_time = 0.0f;
    Symbol m_bodyTexture{u"snakeBody"};
    std::unique_ptr<SnakeBody> m_body;
};

}  // namespace game
