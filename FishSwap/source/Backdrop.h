#pragma once
// The page a fish-swap level shows behind its scene (the level's
// "background"). The levels open it when they read its name, close it when
// they read another one or go, and their begin starts its widgets over: the
// pass-down every widget hands to its children, which starts a label's text
// animation again. A name no page bears is reported where it is opened.

#include "misc/Symbol.h"

namespace GUI {
class Page;
}

namespace fishSwap {

// The page of the name; null for an empty name or one no page bears (without
// a report).
GUI::Page* backdropPage(Symbol name);
// The page of the name opens; a name no page bears is reported.
void openBackdrop(Symbol name);
void closeBackdrop(Symbol name);
// The page's widgets start over.
void restartBackdrop(Symbol name);

}  // namespace fishSwap
