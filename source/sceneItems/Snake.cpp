/*
 * Draws a snake as a textured curve taken from its SnakeBody, with an animated head skeleton on
 * top; advance moves the head clock and the body together.
 */
#include "sceneItems/Snake.h"

#include "animation/Skeleton.h"
#include "bang/KorveldDatabase.h"
#include "error/ErrorReport.h"
#include "sceneItems/CreatureSupport.h"
#include "sceneItems/SnakeBody.h"
#include "texture/TextureManager.h"
#include "video/Camera.h"
#include "video/Canvas.h"
#include "video/LineStyle.h"

namespace game {

Snake::Snake(float length, float headWidth, float tailWidth, float scale)
    : m_scale(scale), m_body(std::make_unique<SnakeBody>(this, length, headWidth, tailWidth, scale, 1.0f)) {
    // The body is reset here so its curve exists before the first advance or render.
    m_body->resetBody();
}

Snake::~Snake() = default;

void Snake::setHead(Symbol name) {
    // Setting the same head again keeps its animation running, while a new head starts from 0.
    if (name == m_head) return;
    m_head = name;
    m_time = 0.0f;
}

void Snake::advance(float dt) {
    m_time += dt;
    m_body->update(dt);
}

void Snake::render3D(video::Canvas& canvas, Symbol pass) {
    video::Camera* camera = canvas.camera();
    if (!camera) {
        // Warns once per process, and every snake shares the flag.
        static bool reported = false;
        if (!reported) {
            reported = true;
            error::warning(u"source/sceneItems/Snake.cpp", __LINE__, "game::Snake::render3D",
                           u"Snake requires 3D camera");
        }
        return;
    }
    if (pass != Symbol::empty()) return;

    video::LineStyle style;
    KorveldDatabase* database = db();
    style.m_texture = database ? database->textureManager()->texture(m_bodyTexture) : nullptr;
    style.m_lineWidthStart = m_scale * m_body->headWidth();
    style.m_lineWidthEnd = m_scale * m_body->tailWidth();
    const float curveLength = m_body->curve().length();
    // For example, length 10, textureLength 0.5 and a curve 5 long give 1; a curve of length 0
    // falls back to 1 instead of dividing by zero.
    style.m_tScale = curveLength > 0.0f ? m_body->length() * m_body->textureLength() / curveLength : 1.0f;
    style.m_sLeft = 0.25f;
    style.m_sRight = 0.75f;
    style.m_steps = 10;
    style.m_alignment = video::LineStyle::ALIGN_XY;
    style.m_lit = false;
    style.m_cull = false;
    // With no depth test or depth write, draw order alone decides what shows, so the head drawn
    // next lies over the body.
    style.m_depthTest = false;
    style.m_depthWrite = false;
    canvas.drawCurve(m_body->curve(), style);

    // The head over the body.
    if (animation::Skeleton* head = creatureSkeleton(m_head)) {
        canvas.pushMatrix();
        canvas.translateVector3D(m_position);
        camera->applyRotation(canvas);
        canvas.scale(m_scale, m_scale, 1.0f);
        head->pose(m_time);
        head->render(canvas);
        canvas.popMatrix();
    }
}

}  // namespace game
