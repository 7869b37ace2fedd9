/*
 * Constructs the base screen under the symbol "blank", adding nothing else.
 */
#include "game/BlankScreen.h"

namespace screen {

BlankScreen::BlankScreen() : Screen(Symbol(u"blank")) {}

}  // namespace screen
