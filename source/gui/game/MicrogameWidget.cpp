/*
 * Forwards the widget's update, drawing and events to whatever microgame the manager reports as
 * current at that moment. Drawing and events do nothing for the microgame while none runs.
 */
#include "gui/game/MicrogameWidget.h"

#include "microgame/Microgame.h"
#include "microgame/MicrogameManager.h"

namespace GUI {

MicrogameWidget::MicrogameWidget() = default;
MicrogameWidget::~MicrogameWidget() = default;

void MicrogameWidget::update(float step) {
    Widget::update(step);
    if (microgame::Microgame* running = microgame::MicrogameManager::instance()->current()) running->update(step);
}

void MicrogameWidget::renderSelf(video::Canvas& canvas) {
    if (microgame::Microgame* running = microgame::MicrogameManager::instance()->current()) running->render(canvas);
}

bool MicrogameWidget::handleEvent(const framework::Event& event) {
    microgame::Microgame* running = microgame::MicrogameManager::instance()->current();
    // An event the microgame handles stops here; the widget and its children never see it.
    if (running && running->handleEvent(event)) return true;
    return Widget::handleEvent(event);
}

}  // namespace GUI
