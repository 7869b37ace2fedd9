// How the word level draws itself each frame: the 3D scene through the
// level's camera, then in window pixels the tiles, the word's connectors,
// the bars and scrims, the found words, the current word with its points and
// the swaptopuses. Everything is made, drawn and let go within the frame.

#include <cmath>
#include <cstdio>

#include "WaterWords/source/FoundWord.h"
#include "WaterWords/source/Tile.h"
#include "WaterWords/source/WaterWords.h"
#include "WaterWords/source/WaterWordsLevel.h"
#include "WaterWords/source/WaterWordsDrawing.h"
#include "WaterWords/source/WaterWordsOptions.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "bang/KorveldDatabase.h"
#include "framework/VideoServices.h"
#include "math/Color.h"
#include "math/Size.h"
#include "math/Vector3D.h"
#include "text/Font.h"
#include "text/FontFactory.h"
#include "text/FormattedText.h"
#include "texture/TextureManager.h"
#include "video/Billboard2D.h"
#include "video/Canvas.h"
#include "water/Waves.h"

namespace waterWords {

namespace {

// The colours of letters and lines; black letters sit on valid words and bubbles, white on invalid
// ones.
const Color DRAWING_WHITE(1.0f, 1.0f, 1.0f, 1.0f);
const Color DRAWING_BLACK(0.0f, 0.0f, 0.0f, 1.0f);

}  // namespace

// ---- the tile ------------------------------------------------------------------------------------------

void Tile::render(video::Canvas& canvas) {
    // The bubble comes first, so the letter and any swap cursor are drawn over it.
    renderBubble(canvas);
    renderFace(canvas);
}

void Tile::renderBubble(video::Canvas& canvas) {
    static const Symbol RISE(u"letterBubbleRise");
    static const Symbol EXIT(u"letterBubbleExit");
    static const Symbol KEY_SELECTED(u"keyBubbleSelected");
    static const Symbol KEY_STROKE(u"keyBubbleStroke");
    static const Symbol KEY(u"keyBubble");
    static const Symbol LETTER_SELECTED(u"letterBubbleSelected");
    static const Symbol LETTER_STROKE(u"letterBubbleStroke");
    static const Symbol LETTER(u"letterBubble");
    // Without a current engine there is no view to convert positions, so nothing is drawn.
    WaterWords* engine = currentEngine();
    if (!engine) return;
    const math::Vector2D at = engine->view().worldToScreen(position());
    switch (m_state) {
    // Rising and falling tiles show an animation posed at the time spent in that state, with no
    // letter.
    case RISING: drawing::skeleton(canvas, RISE, at, m_stateTime); return;
    case FALLING: drawing::skeleton(canvas, EXIT, at, m_stateTime); return;
    case READY: break;
    default: return;
    }
    const Level* level = engine->level();
    // The word's validity applies to every selected tile: all show the selected look, or all show
    // the stroke.
    const bool valid = level && level->isCurrentWordValid();
    Symbol bubble;
    if (m_key)
        bubble = m_selected ? (valid ? KEY_SELECTED : KEY_STROKE) : KEY;
    else
        bubble = m_selected ? (valid ? LETTER_SELECTED : LETTER_STROKE) : LETTER;
    // Example: a hovered selected tile has a base scale of 1.2 × 1.1 = 1.32.
    float base = m_selected ? 1.2f : 1.05f;
    if (m_hovered) base *= 1.1f;
    // The wobble is added to the width and taken from the height, squashing the bubble; the
    // letter's code shifts the phase so different letters move out of step. Swap-marked tiles hold
    // still.
    const float wobble = m_swapMarked ? 0.0f : std::sin(engine->time() * 3.0f + static_cast<float>(m_letter)) * 0.05f;
    // The bubble's side is twice its world radius in window pixels, so bubbles follow the view's
    // zoom.
    const float side = 2.0f * engine->view().lengthToScreenX(LetterGrid::BUBBLE_RADIUS);
    const math::Vector2D size(side, side);
    drawing::billboard(canvas, bubble, at, math::Vector2D(base + wobble, base - wobble), &size);
}

void Tile::renderFace(video::Canvas& canvas) {
    static const Symbol CURSOR_OVER(u"swapCursorMouseOver");
    static const Symbol CURSOR_SELECTED(u"swapCursorSelected");
    static const Symbol FONT(u"font");
    // Only tiles at rest show a letter; renderBubble draws the others.
    if (m_state != READY) return;
    WaterWords* engine = currentEngine();
    if (!engine) return;
    const math::Vector2D at = engine->view().worldToScreen(position());
    const Level* level = engine->level();
    const bool swapping = level && level->isSwapActive();
    drawing::letter(canvas, m_letter, at, FONT, DRAWING_BLACK, u"waterWords::Tile::render");
    // The hover cursor shows only during a swap and not on a tile already marked, which shows the
    // selected cursor instead.
    if (swapping && m_hovered && !m_swapMarked) drawing::skeleton(canvas, CURSOR_OVER, at, m_stateTime);
    if (m_swapMarked) drawing::skeleton(canvas, CURSOR_SELECTED, at, m_stateTime);
}

// ---- the level -------------------------------------------------------------------------------------------

void Level::render(video::Canvas& canvas) {
    // The 3D scene is drawn through the level's camera; the camera is removed and a window-sized
    // 2D projection set up before anything in pixels.
    m_camera.apply(canvas);
    if (options().debug3D) {
        // The debug grid is 11 lines each way on the y = 0 plane, from -5 to 5.
        for (int i = -5; i <= 5; ++i) {
            const float at = static_cast<float>(i);
            canvas.drawStyledLine(math::Vector3D(at, 0.0f, -5.0f), math::Vector3D(at, 0.0f, 5.0f), DRAWING_WHITE, 1.0f);
            canvas.drawStyledLine(math::Vector3D(-5.0f, 0.0f, at), math::Vector3D(5.0f, 0.0f, at), DRAWING_WHITE, 1.0f);
        }
    }
    renderScene(canvas);
    m_camera.unapply(canvas);
    canvas.resetMatrices();
    canvas.setupProjection2DForSize(framework::videoServices().windowSize());
    draw2D(canvas);
}

void Level::renderScene(video::Canvas& canvas) {
    static const Symbol GROUND(u"ground");
    static const Symbol DEFAULT_TAG(u"default");
    static const Symbol SHADOW(u"shadow");
    const Symbol mainPass = Symbol::empty();
    if (m_waves) m_waves->render(canvas);
    // Ground-tagged items are rendered and flushed before the rest, so they lie under every other
    // item and its shadow.
    m_scene.render(m_renderList, m_camera, GROUND);
    video::RenderList::renderAllAndClear(m_renderList, canvas, mainPass);
    m_scene.render(m_renderList, m_camera, DEFAULT_TAG);
    // The shadow pass keeps the list, so the same items are drawn again in the main pass and only
    // then cleared.
    video::RenderList::renderAll(m_renderList, canvas, SHADOW);
    video::RenderList::renderAllAndClear(m_renderList, canvas, mainPass);
}

void Level::draw2D(video::Canvas& canvas) {
    static const Symbol FUZZY_DOT(u"fuzzyDot");
    static const Symbol CONNECTOR(u"tileConnector");
    static const Symbol WORD_BAR(u"wordBar");
    static const Symbol WORD_SCRIM(u"wordScrim");
    const bool challenge = isChallenge();
    const video::View2D& view = engine().view();

    // The bonus word is drawn before the tiles, so the tiles cover it.
    if (!challenge && m_tutorial.isInactive()) m_bonusWord.render(canvas);

    const math::Vector2D dotSize(100.0f, 100.0f);
    for (std::uint32_t x = 0; x < m_grid.width(); ++x)
        for (std::uint32_t y = 0; y < m_grid.height(); ++y) {
            const Tile* tile = m_grid.tileAt(x, y);
            // A half-transparent black dot, 100 pixels square, lies under each tile at rest as its
            // shadow.
            if (tile && tile->state() == Tile::READY)
                drawing::texture(canvas, FUZZY_DOT, view.worldToScreen(cellPosition(math::GridAddress(x, y))), &dotSize,
                            math::Vector2D(1.0f, 1.0f), 0.0f, Color(0.0f, 0.0f, 0.0f, 0.5f));
        }

    // Three passes: the plain tiles, the hovered ones, the chosen and swap-marked ones on top.
    // Plain tiles sitting still in their cells keep their letters clear of each other's bubbles:
    // while no plain tile rises or falls, they draw all their bubbles and then all their letters
    // (one picture after another rather than a change of picture per tile). Otherwise, and for
    // the larger tiles on top, each tile draws its bubble, then its letter and cursor.
    const auto inPass = [](const Tile& tile, int pass) {
        const bool onTop = tile.isSelected() || tile.isSwapMarked();
        // Pass 0 takes plain tiles, pass 1 hovered ones, pass 2 selected or swap-marked ones.
        return pass == 0 ? !onTop && !tile.isHovered() : pass == 1 ? tile.isHovered() : onTop;
    };
    bool plainTilesStill = true;
    for (std::uint32_t x = 0; x < m_grid.width(); ++x)
        for (std::uint32_t y = 0; y < m_grid.height(); ++y) {
            const Tile* tile = m_grid.tileAt(x, y);
            // One plain tile rising or falling sends every plain tile to the per-tile drawing of
            // pass 0.
            if (tile && inPass(*tile, 0) && (tile->state() == Tile::RISING || tile->state() == Tile::FALLING))
                plainTilesStill = false;
        }
    if (plainTilesStill) {
        for (int half = 0; half < 2; ++half)
            for (std::uint32_t x = 0; x < m_grid.width(); ++x)
                for (std::uint32_t y = 0; y < m_grid.height(); ++y) {
                    Tile* tile = m_grid.tileAt(x, y);
                    if (!tile || !inPass(*tile, 0)) continue;
                    if (half == 0)
                        tile->renderBubble(canvas);
                    else
                        tile->renderFace(canvas);
                }
    }
    // When the plain tiles have already been drawn in two halves, their pass is skipped.
    for (int pass = plainTilesStill ? 1 : 0; pass < 3; ++pass)
        for (std::uint32_t x = 0; x < m_grid.width(); ++x)
            for (std::uint32_t y = 0; y < m_grid.height(); ++y) {
                Tile* tile = m_grid.tileAt(x, y);
                if (tile && inPass(*tile, pass)) tile->render(canvas);
            }

    // One connector for each pair of consecutive chosen tiles; a word of n letters has n - 1.
    for (std::size_t i = 1; i < m_selection.size(); ++i) {
        const Tile* from = m_grid.tileAt(m_selection[i - 1]);
        const Tile* to = m_grid.tileAt(m_selection[i]);
        if (!from || !to) continue;
        const math::Vector2D middle = math::scaled(from->position() + to->position(), 0.5f);
        // The connector's picture is rotated by the segment's angle from straight up.
        const float degrees = (to->position() - from->position()).angleTo(math::Vector2D(0.0f, 1.0f));
        drawing::texture(canvas, CONNECTOR, view.worldToScreen(middle), nullptr, math::Vector2D(1.25f, 1.8f), degrees,
                    DRAWING_WHITE);
    }

    if (challenge) m_treasureChest.render(canvas);

    KorveldDatabase* database = db();
    // The word bar is hidden during the engine's intro.
    if (database && engine().state() != minigame::MinigameEngine::STATE_INTRO) {
        animation::Skeleton* bar = database->skeletonManager()->skeleton(WORD_BAR);
        bar->pose(engine().time());
        const float width = bar->bounds().m_w;
        // The bar is scaled to 800 pixels wide: 400 units of bounds give a scale of 2; empty
        // bounds leave it unscaled.
        const float scale = width > 0.0f ? 800.0f / width : 1.0f;
        canvas.pushMatrix();
        // Centred across the 800-pixel top of the window at y = 60, behind the current word drawn
        // at y = 70.
        canvas.translateXY(400.0f, 60.0f);
        canvas.scaleXY(scale, scale);
        bar->render(canvas);
        canvas.popMatrix();
    }
    // The list of found words and its rating belong to play: once the level
    // has ended they would stand out beside its end page.
    const std::int32_t state = engine().state();
    const bool listed =
        !challenge && state != minigame::MinigameEngine::STATE_COMPLETE && state != minigame::MinigameEngine::STATE_FAILED;
    if (listed) drawing::skeleton(canvas, WORD_SCRIM, math::Vector2D(680.0f, 320.0f), engine().time());

    m_effects.render(canvas);
    if (listed) drawFoundWords(canvas);
    drawCurrentWord(canvas);
    // Drawn from the highest index down, so swaptopus 0 ends up on top.
    for (unsigned i = SWAPTOPUS_COUNT; i-- > 0;) m_swaptopuses[i]->render(canvas);
}

void Level::drawFoundWords(video::Canvas& canvas) {
    static const Symbol FONT_SMALL(u"fontSmall");
    text::FormattedText number(db(), FONT_SMALL);
    number.style().setAlignment(math::Vector2D(1.0f, 0.5f));
    for (std::uint32_t i = 0; i < m_goalWordCount; ++i) {
        const math::Vector2D at = foundWordPosition(static_cast<int>(i));
        // A goal of more words than the window shows draws the slots that show.
        if (at.y < -25.0f) break;
        // Slots are numbered from 1, e.g. "1)", right-aligned at the found word's position.
        number.setText(string::fromUInt(i + 1) + u")");
        number.setPosition(at);
        number.render(canvas);
    }
    // Found words draw themselves over the numbered slots.
    for (const std::unique_ptr<FoundWord>& found : m_foundWords) found->render(canvas);
    m_starMeter.render(canvas);
}

void Level::drawCurrentWord(video::Canvas& canvas) {
    static const Symbol STAR_FULL(u"starFull");
    static const Symbol STAR_EMPTY(u"starEmpty");
    static const Symbol STAR_FULL_OVERLAP(u"starFullOverlap");
    static const Symbol STAR_EMPTY_OVERLAP(u"starEmptyOverlap");
    static const Symbol FONT(u"font");
    if (m_selection.empty()) return;
    const String word = currentWord();
    const unsigned length = word.numChars();
    if (length == 0) return;
    const bool valid = WaterWords::isAWord(word);
    float spacing = 30.0f;
    // The spacing stays at 30 pixels up to 13 letters; beyond that the word is squeezed into 400
    // pixels: 20 letters get 20 pixels each.
    if (length > 1 && 30.0f > 400.0f / static_cast<float>(length)) spacing = 400.0f / static_cast<float>(length);
    // Centres the word on x = 430: 20 letters at 20 pixels start at 430 - 19 × 10 = 240.
    const float left = 430.0f - static_cast<float>(length - 1) * spacing * 0.5f;
    const math::Vector2D unscaled(1.0f, 1.0f);
    for (unsigned i = 0; i < length; ++i) {
        const math::Vector2D at(left + static_cast<float>(i) * spacing, 70.0f);
        // The first star is whole and the rest overlap the star before them; filled stars mark a
        // valid word.
        const Symbol star = i == 0 ? (valid ? STAR_FULL : STAR_EMPTY) : (valid ? STAR_FULL_OVERLAP : STAR_EMPTY_OVERLAP);
        drawing::billboard(canvas, star, at, unscaled);
    }
    // The letters go in a second loop so no star overlaps a letter.
    for (unsigned i = 0; i < length; ++i)
        drawing::character(canvas, word.charAt(i), math::Vector2D(left + static_cast<float>(i) * spacing, 70.0f), FONT,
                      valid ? DRAWING_BLACK : DRAWING_WHITE);
    if (!valid) return;
    // The score script runs on every frame that shows a valid word.
    String points = string::fromUInt(currentWordScore());
    string::insertThousandSeparators(points);
    text::FormattedText shown(db(), FONT);
    shown.setText(points);
    shown.style().setScale(math::Vector2D(0.75f, 0.75f));
    shown.setPosition(430.0f, 35.0f);
    shown.render(canvas);
}

}  // namespace waterWords
