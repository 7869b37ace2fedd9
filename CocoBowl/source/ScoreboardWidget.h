#pragma once
// GUI::ScoreboardWidget: a widget that draws the score sheet of the bowling
// level being played (cocoBowl::ScoreSheet), frame under frame from its
// origin; nothing while another engine is current or the bowling engine has
// no level. Its attributes are those of every widget; its type name stays
// "widget".
//
// The builtin "scoreboardWidget" (operand attrs, a dictionary) makes one,
// lets it read the dictionary and pushes its new widget id; an empty stack
// or another type is reported and makes nothing.

#include <cstdint>

#include "gui/Widget.h"

namespace bang {
class Interpreter;
}

namespace GUI {

class ScoreboardWidget : public Widget {
public:
    ScoreboardWidget() = default;
    ~ScoreboardWidget() override = default;

    void renderSelf(video::Canvas& canvas) override;
};

}  // namespace GUI

namespace cocoBowl {

void builtin_scoreboardWidget(bang::Interpreter& interpreter, std::int32_t& failed);

}  // namespace cocoBowl
