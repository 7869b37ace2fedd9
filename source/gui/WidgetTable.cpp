#include "gui/WidgetTable.h"

#include "string/XString.h"

namespace GUI {

WidgetTable& WidgetTable::instance() {
    // Never torn down: the widgets still filed here are never freed.
    static WidgetTable* table = new WidgetTable();
    return *table;
}

Symbol WidgetTable::addWithNewId(Widget* widget) {
    const std::uint32_t number = m_counter++;
    const String text = u"#widget-" + string::fromUInt(number) + u"#";
    const Symbol id(text.text());
    m_widgets.insert(id, widget);
    return id;
}

bool WidgetTable::contains(Symbol id) const { return m_widgets.findValue(id) != nullptr; }

Widget* WidgetTable::remove(Symbol id) {
    Widget* widget = m_widgets.findPointer(id);
    if (!m_widgets.remove(id)) return nullptr;
    return widget;
}

}  // namespace GUI
