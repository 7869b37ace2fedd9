/*
 * Render copies the text's fields into one function-local record shared by every instance, which
 * lastDrawn returns. Each render overwrites it.
 */
#include "video/TextStandIns.h"

namespace video::standin {

namespace {

FormattedText::Drawn& drawn() {
    static FormattedText::Drawn last;
    return last;
}

}  // namespace

void FormattedText::render(Canvas&) {
    Drawn& last = drawn();
    last.text.copy(m_text);
    last.font = m_font;
    last.position = m_position;
    last.alignment = m_alignment;
    last.color = m_color;
}

const FormattedText::Drawn& FormattedText::lastDrawn() { return drawn(); }

}  // namespace video::standin
