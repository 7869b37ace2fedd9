/*
 * Forwards frame updates, drawing and events to whichever island the island set reports as
 * current, looking it up again on each call. When there is no current island, the update and event
 * calls fall back to the widget's own behaviour and drawing does nothing.
 */
#include "gui/game/IslandWidget.h"

#include "island/Island.h"
#include "island/Islands.h"

namespace GUI {

namespace {

// Asked anew every time: the current island may change between two calls.
island::Island* islandShownByWidget() { return island::Islands::instance().currentIsland(); }

}  // namespace

IslandWidget::IslandWidget() = default;
IslandWidget::~IslandWidget() = default;

void IslandWidget::update(float seconds) {
    Widget::update(seconds);
    if (island::Island* shown = islandShownByWidget()) shown->update(seconds);
}

bool IslandWidget::isCullable() const { return false; }

void IslandWidget::renderSelf(video::Canvas& canvas) {
    if (island::Island* shown = islandShownByWidget()) shown->render(canvas);
}

bool IslandWidget::handleEvent(const framework::Event& event) {
    island::Island* shown = islandShownByWidget();
    if (shown && shown->handleEvent(event)) return true;
    return Widget::handleEvent(event);
}

}  // namespace GUI
