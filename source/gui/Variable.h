#pragma once
// GUI::Variable: a widget that draws nothing and keeps one script value under
// its name, so that a page can carry state its scripts read and write through
// the widget attributes. "value" of any type is kept as the token is (arrays
// and dictionaries stay shared); write gives the widget's keys and "value",
// the empty token until one was read.

#include "bang/Token.h"
#include "gui/Widget.h"

namespace GUI {

class Variable : public Widget {
public:
    void read(const bang::Dictionary& dictionary) override;
    void write(bang::Dictionary& dictionary) const override;
    const bang::Token& value() const { return m_value; }

private:
    bang::Token m_value;
};

}  // namespace GUI
