#pragma once
// GUI::WidgetDispatch: a scope around the delivery of an event, an update, a
// drawing or a script to widgets. Scripts run to completion, and a script may
// take a widget out of its tree (readDict with "children" on an ancestor) or
// replace a widget's script channel while code of that widget or channel is
// still running below it on the stack. Widgets and channels let go of during
// a dispatch are therefore kept aside and deleted only when the outermost
// dispatch ends, as removed pages wait for the next frame. Outside any
// dispatch they are deleted at once.
//
// Main thread only.

namespace bang {
class ScriptFrameList;
}

namespace GUI {

class Widget;

class WidgetDispatch {
public:
    WidgetDispatch();
    // The outermost scope deletes what waits.
    ~WidgetDispatch();
    WidgetDispatch(const WidgetDispatch&) = delete;
    WidgetDispatch& operator=(const WidgetDispatch&) = delete;

    static bool isDispatching();
    // Deletes the widget (already out of its tree) or the channel now, or when
    // the outermost dispatch ends. Null is ignored.
    static void dispose(Widget* widget);
    static void dispose(bang::ScriptFrameList* channel);
    // How many wait to be deleted.
    static unsigned pendingCount();
};

}  // namespace GUI
