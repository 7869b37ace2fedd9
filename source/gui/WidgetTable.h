#pragma once
// GUI::WidgetTable: where a widget made by a script waits for its owner. A
// widget-making builtin reads the widget from its attributes, files it here
// under a new identifier and leaves the identifier on the script's stack; a
// later widget, page or page file names the identifier and takes the widget
// out, and with it the duty to delete it.
//
// Identifiers are the symbols "#widget-N#", N from one process-wide counter
// that starts at 0 and is never reset, so no identifier is handed out twice.
// The table lives until the process ends; a widget that no owner claims stays
// in it.

#include <cstdint>

#include "container/HashTable.h"
#include "misc/Symbol.h"

namespace bang {
class Array;
class Dictionary;
}

namespace GUI {

class Widget;

class WidgetTable {
public:
    static WidgetTable& instance();

    WidgetTable(const WidgetTable&) = delete;
    WidgetTable& operator=(const WidgetTable&) = delete;

    // Files the widget under the next identifier and answers it.
    Symbol addWithNewId(Widget* widget);
    bool contains(Symbol id) const;
    // Takes the widget out and hands it to the caller; null (nothing changed)
    // when no widget is filed under the identifier.
    Widget* remove(Symbol id);
    unsigned count() const { return m_widgets.count(); }

private:
    WidgetTable() = default;
    ~WidgetTable() = default;

    container::HashTable<Symbol, Widget*, container::Hash<Symbol>> m_widgets;
    std::uint32_t m_counter = 0;
};

// Takes the widget of each id out of the table and adds it to the parent, in
// order. An id with no widget filed under it (or an element that is no
// symbol) is reported with the reader's name and skipped.
void adoptFromTable(Widget& parent, const bang::Array& ids, const char16_t* reader);

// The widget filed under the id that the dictionary holds under the key (a
// symbol), taken out of the table and handed to the caller. Null when the key
// is absent, and, reported with the reader's name, when it names no widget.
Widget* takeFromTable(const bang::Dictionary& dictionary, Symbol key, const char16_t* reader);

}  // namespace GUI
