/*
 * Reads and writes the widget's keys plus "value"; a missing "value" keeps the token already held,
 * whatever its type.
 */
#include "gui/Variable.h"

#include "bang/Dictionary.h"

namespace GUI {

namespace {

const Symbol& variableValueKey() {
    static const Symbol VALUE(u"value");
    return VALUE;
}

}  // namespace

void Variable::read(const bang::Dictionary& dictionary) {
    Widget::read(dictionary);
    if (const bang::Token* value = dictionary.lookup(variableValueKey())) m_value = *value;
}

void Variable::write(bang::Dictionary& dictionary) const {
    Widget::write(dictionary);
    dictionary.insert(variableValueKey(), m_value);
}

}  // namespace GUI
