/*
 * Makes the text objects of drops. The maker finds the named font through the database's font
 * factory and wraps a FormattedText, read from the drop's dictionary, in a private DropText whose
 * setText, update and render pass straight to that text.
 */
#include "text/FormattedDropText.h"

#include <memory>

#include "bang/KorveldDatabase.h"
#include "misc/Log.h"
#include "text/FontFactory.h"
#include "text/FormattedText.h"

namespace text {

namespace {

class FormattedDropText : public DropText {
public:
    explicit FormattedDropText(Font* font) : m_text(font) {}

    DropText* clone() const override {
        // The copy starts with no font; copyFrom then brings over the text, the position and the
        // style, and the style carries the font pointer.
        auto* copy = new FormattedDropText(nullptr);
        copy->m_text.copyFrom(m_text);
        return copy;
    }
    void setText(const String& text) override { m_text.setText(text); }
    void update(float step) override { m_text.update(step); }
    void render(video::Canvas& canvas) override { m_text.render(canvas); }

    FormattedText& text() { return m_text; }

private:
    FormattedText m_text;
};

}  // namespace

DropText* FormattedDropTextMaker::create(KorveldDatabase* database, Symbol font, const bang::Dictionary& dictionary) {
    const char16_t* const user = u"text::FormattedDropTextMaker::create";
    if (!database) {
        logReportf(u"%s: no asset database for the font '%s' of a drop's text; no text", user,
                   font.text() ? font.text() : u"");
        return nullptr;
    }
    // fontForReader logs a missing name only the first time, so many drops naming one bad font
    // give a single log line.
    Font* found = database->fontFactory()->fontForReader(font, user);
    if (!found) return nullptr;
    auto* text = new FormattedDropText(found);
    text->text().read(database, dictionary);
    return text;
}

void installDropTextMaker() { ::installDropTextMaker(std::make_unique<FormattedDropTextMaker>()); }

}  // namespace text
