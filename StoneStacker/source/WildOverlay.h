#pragma once
// The two wavy overlays that wild stones share: grid shapes of 2 by 12
// vertices (their texture set by whoever draws them: "stoneWild" or the
// stone's own picture), one for a stone's top half and one for
// its bottom half, made on first use and kept until the program ends. Each
// frame the level sets their wave: every vertex back to its base position,
// the outer row of each half raised by
// sin(x * waveFrequency + engine time * waveSpeed) * waveMagnitude, then x
// scaled by the stone width and y by the stone height.

namespace shape {
class Shape;
}

namespace stoneStacker {

// The overlay of the top half (true) or the bottom half; null when the grid
// could not be made.
shape::Shape* wildOverlay(bool top);
// The wave at the engine time (seconds).
void waveWildOverlays(float time);

}  // namespace stoneStacker
