#pragma once
// text::Reveal: the typewriter effect of a rich text: after `time` seconds at
// `speed` pixels of text width per second, the first time x speed pixels of the
// text are shown.

namespace bang {
class Dictionary;
}

namespace text {

class Reveal {
public:
    // "speed" (number).
    void read(const bang::Dictionary& dictionary);
    float revealedWidth() const { return time * speed; }

    float time = 0.0f;
    float speed = 100.0f;
};

}  // namespace text
