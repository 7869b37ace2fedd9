#pragma once

#include "bang/Token.h"
#include "string/XString.h"

namespace bang {

// How much of a value a report shows.
constexpr unsigned SHORT_TEXT_CHARS = 1000;

// A token's one-line text (Token::toString) cut to its first SHORT_TEXT_CHARS
// characters and "...", for reports: a value whose parts are shared prints to
// millions of characters.
String shortText(const Token& token);

}  // namespace bang
