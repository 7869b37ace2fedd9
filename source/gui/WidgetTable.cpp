/*
 * Implements the process-wide table where widgets made by scripts wait under generated symbols
 * until an owner claims them. Both adoptFromTable and takeFromTable claim through remove, so a
 * widget that has been handed out is gone from the table and cannot be claimed a second time.
 */
#include "gui/WidgetTable.h"

#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "bang/Token.h"
#include "gui/Widget.h"
#include "misc/Log.h"
#include "string/XString.h"

namespace GUI {

WidgetTable& WidgetTable::instance() {
    // Never torn down: the widgets still filed here are never freed.
    static WidgetTable* table = new WidgetTable();
    return *table;
}

Symbol WidgetTable::addWithNewId(Widget* widget) {
    // Post-increment, so the first call files its widget as "#widget-0#", the next as
    // "#widget-1#", and so on.
    const std::uint32_t number = m_counter++;
    const String text = u"#widget-" + string::fromUInt(number) + u"#";
    const Symbol id(text.text());
    m_widgets.insert(id, widget);
    return id;
}

bool WidgetTable::contains(Symbol id) const { return m_widgets.findValue(id) != nullptr; }

Widget* WidgetTable::remove(Symbol id) {
    // The pointer is read while the entry still exists; whether the caller gets it is decided by
    // remove's result alone.
    Widget* widget = m_widgets.findPointer(id);
    if (!m_widgets.remove(id)) return nullptr;
    return widget;
}

void adoptFromTable(Widget& parent, const bang::Array& ids, const char16_t* reader) {
    WidgetTable& table = WidgetTable::instance();
    for (unsigned i = 0; i < ids.size(); ++i) {
        const bang::Token& id = ids.get(i);
        // An element that is not a symbol ends up in the same report as an unknown id.
        Widget* widget = id.type() == bang::TYPE_SYMBOL ? table.remove(id.symbol()) : nullptr;
        if (widget) {
            parent.addChild(widget);
            continue;
        }
        logReport(String(reader) + u": no widget '" + id.toDisplayString() + u"' (entry " + string::fromUInt(i) +
                  u") in the widget table; skipped");
    }
}

Widget* takeFromTable(const bang::Dictionary& dictionary, Symbol key, const char16_t* reader) {
    Symbol id;
    // An absent key or a non-symbol value yields null without touching the table.
    if (!bang::lookup(dictionary, key, bang::TYPE_SYMBOL, id, reader)) return nullptr;
    Widget* widget = WidgetTable::instance().remove(id);
    if (!widget)
        logReportf(u"%s: '%s' names '%s', which is no widget waiting in the widget table", reader, key.text(), id.text());
    return widget;
}

}  // namespace GUI
