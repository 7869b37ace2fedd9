#include "gui/WidgetDispatch.h"

#include <vector>

#include "bang/ScriptFrameList.h"
#include "gui/Widget.h"

namespace GUI {

namespace {

struct Pending {
    unsigned depth = 0;
    std::vector<Widget*> widgets;
    std::vector<bang::ScriptFrameList*> channels;
};

Pending& pending() {
    static Pending state;
    return state;
}

// Deletes what waits. Widgets deleted here let go of their children and
// channels through dispose again: those wait for the next round, so that the
// deletion of a deep tree does not recurse.
void deletePending() {
    Pending& state = pending();
    ++state.depth;
    while (!state.widgets.empty() || !state.channels.empty()) {
        const std::vector<Widget*> widgets = std::move(state.widgets);
        const std::vector<bang::ScriptFrameList*> channels = std::move(state.channels);
        state.widgets.clear();
        state.channels.clear();
        for (Widget* widget : widgets) delete widget;
        for (bang::ScriptFrameList* channel : channels) delete channel;
    }
    --state.depth;
}

}  // namespace

WidgetDispatch::WidgetDispatch() { ++pending().depth; }

WidgetDispatch::~WidgetDispatch() {
    if (--pending().depth == 0) deletePending();
}

bool WidgetDispatch::isDispatching() { return pending().depth > 0; }

void WidgetDispatch::dispose(Widget* widget) {
    if (!widget) return;
    if (isDispatching())
        pending().widgets.push_back(widget);
    else
        delete widget;
}

void WidgetDispatch::dispose(bang::ScriptFrameList* channel) {
    if (!channel) return;
    if (isDispatching())
        pending().channels.push_back(channel);
    else
        delete channel;
}

unsigned WidgetDispatch::pendingCount() {
    const Pending& state = pending();
    return static_cast<unsigned>(state.widgets.size() + state.channels.size());
}

}  // namespace GUI
