/*
 * Draws the stacking level; the body draws nothing.
 */
#include "StoneStacker/source/StoneStackerStandIns.h"


namespace stoneStacker::standin {

void renderLevel(Level&, video::Canvas&) {}

}  // namespace stoneStacker::standin
