#pragma once
// framework::TextServices: text set in the fonts of the asset database, for the
// code below the interface's library that shows text (the frame-rate meter, the
// error label). Fonts and their formatted text belong to the GUI library, which
// sits above the framework's and the renderer's, so it implements this
// interface and the program installs its implementation at start-up. Without
// one installed a text measures 0 and draws nothing.

#include <memory>

#include "math/Color.h"
#include "math/Vector2D.h"
#include "misc/Symbol.h"
#include "string/XString.h"

namespace video {
class Canvas;
}

namespace framework {

// One line of text at a position, in one font.
class TextLine {
public:
    TextLine() = default;
    virtual ~TextLine() = default;
    TextLine(const TextLine&) = delete;
    TextLine& operator=(const TextLine&) = delete;

    virtual void setText(const String& text) = 0;
    virtual float width() const = 0;
    virtual float height() const = 0;
    virtual void setPosition(const math::Vector2D& position) = 0;
    // The fractions of the width and of the ascent by which the text moves left
    // and down from its position.
    virtual void setAlignment(const math::Vector2D& alignment) = 0;
    virtual void setColor(const Color& color) = 0;
    // Fills the text's box, grown by padX and padY on each side, with the colour.
    virtual void fillBounds(video::Canvas& canvas, const Color& color, float padX, float padY) = 0;
    virtual void render(video::Canvas& canvas) = 0;
};

class TextServices {
public:
    TextServices() = default;
    virtual ~TextServices() = default;
    TextServices(const TextServices&) = delete;
    TextServices& operator=(const TextServices&) = delete;

    // A new, empty line of text in the font of that name of the current asset
    // database; the empty name (or one never given) is its default font. The
    // base class's line measures 0 and draws nothing.
    virtual std::unique_ptr<TextLine> newLine(Symbol font);
};

// The installed services, or the base class's when none is installed.
TextServices& textServices();
// Installs the services for the rest of the process (null goes back to the base
// class's); the previous ones are deleted.
void installTextServices(std::unique_ptr<TextServices> services);

}  // namespace framework
