#pragma once
// The GUI library's text for drops (particleSystem/DropText.h): each drop's
// text is a text::FormattedText on the font its definition names, read from the
// definition's "formattedText" dictionary. The program installs the maker at
// start-up.

#include "particleSystem/DropText.h"

namespace text {

class FormattedDropTextMaker : public DropTextMaker {
public:
    // Null (one log line) when the font is not in the database's font factory.
    DropText* create(KorveldDatabase* database, Symbol font, const bang::Dictionary& dictionary) override;
};

// Installs FormattedDropTextMaker as the drops' text maker.
void installDropTextMaker();

}  // namespace text
