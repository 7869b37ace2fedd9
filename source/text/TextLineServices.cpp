/*
 * Adapts text::FormattedText to the framework's TextLine interface, so framework code can set,
 * measure, place, colour and draw a single line without knowing about fonts. newLine looks up the
 * font by name and wraps it in a fresh line object, and installTextServices hands one
 * FormattedTextServices to the framework.
 */
#include "text/TextLineServices.h"

#include "text/FontFactory.h"
#include "text/FormattedText.h"

namespace text {

namespace {

class FormattedTextLine : public framework::TextLine {
public:
    // The looked-up font goes in through setLookedUpFont, which marks a null result as already
    // reported, so the style does not log a missing font a second time when the line is first
    // measured.
    explicit FormattedTextLine(Font* font) : m_text(static_cast<Font*>(nullptr)) { m_text.style().setLookedUpFont(font); }

    void setText(const String& text) override { m_text.setText(text); }
    float width() const override { return m_text.width(); }
    float height() const override { return m_text.height(); }
    void setPosition(const math::Vector2D& position) override { m_text.setPosition(position); }
    void setAlignment(const math::Vector2D& alignment) override { m_text.style().setAlignment(alignment); }
    void setColor(const Color& color) override { m_text.setColor(color); }
    void fillBounds(video::Canvas& canvas, const Color& color, float padX, float padY) override {
        m_text.fillBounds(canvas, color, padX, padY);
    }
    void render(video::Canvas& canvas) override { m_text.render(canvas); }

private:
    FormattedText m_text;
};

}  // namespace

std::unique_ptr<framework::TextLine> FormattedTextServices::newLine(Symbol font) {
    return std::make_unique<FormattedTextLine>(findFontByName(font, u"framework::TextServices"));
}

void installTextServices() { framework::installTextServices(std::make_unique<FormattedTextServices>()); }

}  // namespace text
