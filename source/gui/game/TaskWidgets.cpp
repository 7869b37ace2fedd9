/*
 * Shows the progression's current task in three widgets, each asking Progression for the task on
 * every call instead of keeping it. TaskWidget is a button showing either a quest meter (label and
 * progress bar) or a quest log label, plus a hover-dependent bubble skeleton 131 units to the
 * right. TaskItemDock draws a frame with the task's icons and advances them while the task fills
 * its meter. TaskItemDockLabel shows the task's icon instructions until its progress reaches the
 * sand dollars required.
 */
#include "gui/game/TaskWidgets.h"

#include "animation/Skeleton.h"
#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "gui/WidgetSupport.h"
#include "gui/game/ItemDock.h"
#include "gui/game/WorldMapSupport.h"
#include "island/Islands.h"
#include "math/Color.h"
#include "metagame/Progression.h"
#include "metagame/Task.h"
#include "sceneItems/ProgressBar.h"
#include "text/FormattedText.h"
#include "video/Billboard2D.h"
#include "video/Canvas.h"

namespace GUI {

namespace {

const char16_t* const TASK_WIDGET_READER = u"GUI::TaskWidget::read";
const char16_t* const TASK_ITEM_DOCK_READER = u"GUI::TaskItemDock::read";

metagame::Task* currentTaskShown() { return metagame::Progression::instance()->currentTask(); }

// The bubble skeleton posed at the time; null when there is none.
animation::Skeleton* posedBubble(Symbol name, float time) {
    animation::Skeleton* bubble = namedSkeleton(name);
    // Posed at the given time before any caller reads its nodes or bounds.
    if (bubble) bubble->pose(time);
    return bubble;
}

}  // namespace

// ---- the task widget -----------------------------------------------------------------------------------

TaskWidget::TaskWidget()
    : m_progressBar(std::make_unique<video::ProgressBar>(5)),
      m_meterLabel(std::make_unique<Billboard2D>(db(), Symbol(u"textQuestMeter"))),
      m_logLabel(std::make_unique<Billboard2D>(db(), Symbol(u"textQuestLog"))),
      m_bubbleOffset(131.0f, 0.0f) {
    m_progressBar->setRate(0.25f);
    m_progressBar->setStyle(2);
    m_progressBar->setPosition(0.0f, 5.0f);
    m_progressBar->setScale(math::Vector2D(0.6f, 0.6f));
    m_meterLabel->setPosition(5.0f, -20.0f);
    m_logLabel->setPosition(15.0f, 0.0f);
}

TaskWidget::~TaskWidget() = default;

bool TaskWidget::isMeterShown() {
    const metagame::Task* task = currentTaskShown();
    // The meter shows only for a finite task on the current island; with no islands loaded it
    // never shows.
    if (!task || task->infinite()) return false;
    const island::Islands& islands = island::Islands::instance();
    return islands.islandCount() > 0 &&
           metagame::Progression::instance()->currentTaskIslandIndex() == islands.currentIndex();
}

Symbol TaskWidget::bubbleSkeleton() const {
    static const Symbol BUBBLE_ON(u"bubbleQuestLogOn");
    static const Symbol BUBBLE_OFF(u"bubbleQuestLogOff");
    return visualState() == STATE_HOVER ? BUBBLE_ON : BUBBLE_OFF;
}

void TaskWidget::update(float seconds) {
    Button::update(seconds);
    if (!isMeterShown()) return;
    // The bar is aimed at the task's meter fraction every frame, then stepped by its own update; a
    // hidden meter is neither aimed nor stepped.
    m_progressBar->setTarget(currentTaskShown()->meterFraction());
    m_progressBar->update(seconds);
}

void TaskWidget::read(const bang::Dictionary& dictionary) {
    static const Symbol SNAP(u"snap");
    Button::read(dictionary);
    // A "snap" map action sets the bar's value itself rather than its target, so the bar starts at
    // the current fraction.
    if (mapActionMethod(dictionary, TASK_WIDGET_READER) == SNAP && isMeterShown())
        m_progressBar->setValue(currentTaskShown()->meterFraction());
}

math::Rectangle TaskWidget::labelRectangle(bool meterShown) const {
    if (!meterShown) return m_logLabel->bounds();
    math::Rectangle rectangle = m_progressBar->bounds();
    rectangle.include(m_meterLabel->bounds());
    return rectangle;
}

bool TaskWidget::contains(const math::Vector2D& screenPoint) const {
    const math::Vector2D local = fromScreen(screenPoint);
    // Explicit bounds from data take precedence over the labels and the bubble.
    if (bounds()) return bounds()->contains(local);
    const bool meterShown = isMeterShown();
    if (meterShown ? m_progressBar->bounds().contains(local) || m_meterLabel->bounds().contains(local)
                   : m_logLabel->bounds().contains(local))
        return true;
    animation::Skeleton* bubble = posedBubble(bubbleSkeleton(), timeInVisualState());
    Color texel;
    // The bubble is hit-tested through its nodes at the point minus the bubble offset; the texel
    // it reports is not used.
    return bubble && bubble->nodeAt(local - m_bubbleOffset, nullptr, texel);
}

math::Rectangle TaskWidget::localBounds() const {
    // The union of the shown labels with the bubble's bounds moved by the bubble offset, when the
    // bubble skeleton exists.
    math::Rectangle rectangle = labelRectangle(isMeterShown());
    if (animation::Skeleton* bubble = posedBubble(bubbleSkeleton(), timeInVisualState())) {
        math::Rectangle bubbleBounds = bubble->bounds();
        bubbleBounds.move(m_bubbleOffset);
        bubbleBounds.include(rectangle);
        return bubbleBounds;
    }
    return rectangle;
}

void TaskWidget::renderSelf(video::Canvas& canvas) {
    if (isMeterShown()) {
        m_meterLabel->render(canvas);
        m_progressBar->render(canvas);
    } else {
        m_logLabel->render(canvas);
    }
    canvas.pushMatrix();
    // The bubble is drawn after the labels, shifted by the same offset that contains and
    // localBounds use.
    canvas.translateVector2D(m_bubbleOffset);
    drawSkeletonAt(canvas, bubbleSkeleton(), timeInVisualState());
    canvas.popMatrix();
}

// ---- the task's item dock --------------------------------------------------------------------------------

TaskItemDock::TaskItemDock() = default;
TaskItemDock::~TaskItemDock() = default;

void TaskItemDock::read(const bang::Dictionary& dictionary) {
    static const Symbol WIDTH(u"width");
    static const Symbol HEIGHT(u"height");
    Widget::read(dictionary);
    bang::lookup(dictionary, WIDTH, bang::TYPE_NUM, m_width, TASK_ITEM_DOCK_READER);
    bang::lookup(dictionary, HEIGHT, bang::TYPE_NUM, m_height, TASK_ITEM_DOCK_READER);
}

void TaskItemDock::update(float seconds) {
    Widget::update(seconds);
    metagame::Task* task = currentTaskShown();
    // Icons advance only while the dock is visible and the task is in FILL_METER.
    if (isVisible() && task && task->state() == metagame::Task::FILL_METER) task->updateIcons(seconds);
}

math::Rectangle TaskItemDock::localBounds() const {
    if (bounds()) return Widget::localBounds();
    // With no explicit bounds this is (0, -height/2, width, height); width 200 and height 80 give
    // (0, -40, 200, 80).
    return math::Rectangle(0.0f, -m_height * 0.5f, m_width, m_height);
}

void TaskItemDock::renderSelf(video::Canvas& canvas) {
    drawItemDockFrame(canvas, m_width, m_height, 0.0f, -80.0f);
    metagame::Task* task = currentTaskShown();
    // The frame is drawn even when there is no task.
    if (!task) return;
    drawTaskIcons(canvas, *task, math::Vector2D(m_width * 0.5f, 0.0f));
}

void drawTaskIcons(video::Canvas& canvas, metagame::Task& task, const math::Vector2D& at) {
    canvas.pushMatrix();
    canvas.translateVector2D(at);
    canvas.pushMatrix();
    // Shadow pass: the icons are drawn 5 units down and left with their colour multiplied by
    // half-transparent black. They are then drawn again at the given point, on top.
    canvas.translateXY(-5.0f, -5.0f);
    canvas.pushColor();
    canvas.multiplyColor(Color(0.0f, 0.0f, 0.0f, 0.5f));
    task.drawIcons(canvas);
    canvas.popColor();
    canvas.popMatrix();
    task.drawIcons(canvas);
    canvas.popMatrix();
}

// ---- the task's item dock label ------------------------------------------------------------------------------

TaskItemDockLabel::TaskItemDockLabel() = default;
TaskItemDockLabel::~TaskItemDockLabel() = default;

void TaskItemDockLabel::renderSelf(video::Canvas& canvas) {
    const metagame::Task* task = currentTaskShown();
    // Hidden when there is no task, and once progress has reached sandDollarsRequired.
    if (!task || task->progress() >= task->sandDollarsRequired()) return;
    text::FormattedText caption(db(), Symbol(u"fontSmall"));
    caption.setText(task->iconInstructions());
    text::TextStyle& style = caption.style();
    style.setDropShadow(true);
    style.setDropShadowPosition(math::Vector2D(-1.0f, -1.0f));
    style.setDropShadowColor(Color(0.0f, 0.0f, 0.0f, 0.5f));
    caption.fitWidth(740.0f, true);
    // Placed at screen point (400, 20) converted to local coordinates, then moved by
    // keepTextOnScreen.
    caption.setPosition(fromScreen(math::Vector2D(400.0f, 20.0f)));
    caption.setPosition(keepTextOnScreen(caption, 25.0f, 10.0f));
    drawItemDockCaption(canvas, caption);
}

}  // namespace GUI
