#pragma once
// The GUI library's side of the framework's text services
// (framework/TextServices.h): each line is a text::FormattedText in a font of
// the current asset database's font factory. The program installs them at
// start-up; tests that draw the frame-rate meter or the error label with real
// fonts install them too.

#include "framework/TextServices.h"

namespace text {

class FormattedTextServices : public framework::TextServices {
public:
    std::unique_ptr<framework::TextLine> newLine(Symbol font) override;
};

// Installs FormattedTextServices as the framework's text services.
void installTextServices();

}  // namespace text
