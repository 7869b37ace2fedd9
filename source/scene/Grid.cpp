/*
 * Reads a grid's spacing, colour and size from its script dictionary, and draws its lines through
 * the shared forEachLine walk each time the tree is rendered.
 */
#include "scene/Grid.h"

#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "math/Numeric.h"
#include "misc/Log.h"
#include "video/Canvas.h"

namespace scene {

namespace {

const Symbol& gridClass() {
    static const Symbol NAME(u"grid");
    return NAME;
}

}  // namespace

Grid::Grid(World* world) : game::Object3D(world) {}

Symbol Grid::className() const { return gridClass(); }

void Grid::read(Database* database, const bang::Dictionary& dictionary) {
    static const Symbol UNIT_SIZE(u"unitSize");
    static const Symbol COLOR(u"color");
    static const Symbol EXTENTS(u"extents");
    const char16_t* const reader = u"scene::Grid::read";
    game::Object3D::read(database, dictionary);
    bang::lookup(dictionary, UNIT_SIZE, bang::TYPE_ARRAY, m_unitSize, reader);
    bang::lookup(dictionary, COLOR, bang::TYPE_ARRAY, m_color, reader);
    float extents = 0.0f;
    if (bang::lookup(dictionary, EXTENTS, bang::TYPE_NUM, extents, reader)) {
        // The negated test also catches NaN as out of range. A negative value passes the test, and
        // with n below zero both loops draw nothing. For example, 2500 is taken as 1000.
        if (!(extents <= static_cast<float>(MAX_EXTENTS))) {
            logReportf(u"%s: \"extents\" %g is out of range; %d taken", reader, static_cast<double>(extents),
                       static_cast<int>(MAX_EXTENTS));
            m_extents = MAX_EXTENTS;
        } else {
            m_extents = math::round(extents);
        }
    }
}

void Grid::prepareRender(video::Canvas& canvas) {
    // The base call pushes the grid's transform first, so the lines come out in the grid's own
    // frame; the base finishRender removes it again.
    game::Object3D::prepareRender(canvas);
    forEachLine(m_unitSize, m_extents, [&](const math::Vector3D& from, const math::Vector3D& to) {
        // Each call draws 4(n + 1) lines, for example 44 with the default n = 10.
        canvas.drawStyledLine(from, to, m_color, 1.0f, true, video::RenderState::BLEND_NORMAL);
    });
}

}  // namespace scene
