#pragma once
// waterWords::FoundWord and waterWords::FoundLetter: one entry of the word
// level's list of found words, in window pixels. The list shows no text of
// its own: each letter of an accepted word flies from its tile into the
// entry (FoundLetter), as the level's word match sends it (WordMatch.h).
//
// A found letter waits at its tile for 1 s, growing from half to one and a
// half times the big font's size in the first half second; moves to its
// place between 1 s and 2 s (easing in and out), the big letter fading out
// as the small one fades in; and stays there in the small font.
//
// A found word is at rest (state 0) or flashing (1): submitting it again
// flashes it for 2 s, a fading arrow pointing at it.

#include <cstdint>
#include <memory>
#include <vector>

#include "math/Spatial2D.h"
#include "math/Vector2D.h"
#include "string/XString.h"
#include "video/Renderable.h"

namespace waterWords {

class FoundLetter : public video::Renderable, public math::Spatial2D {
public:
    FoundLetter(char16_t letter, const math::Vector2D& from, const math::Vector2D& to);

    void update(float step) override;
    void render(video::Canvas& canvas) override;

    char16_t letter() const { return m_letter; }
    const math::Vector2D& from() const { return m_from; }
    const math::Vector2D& to() const { return m_to; }
    float time() const { return m_time; }

private:
    char16_t m_letter;
    math::Vector2D m_from;
    math::Vector2D m_to;
    float m_time = 0.0f;
};

class FoundWord : public video::Renderable, public math::Spatial2D {
public:
    enum State : std::int32_t { SHOWN = 0, FLASHING = 1 };
    static constexpr float FLASH_TIME = 2.0f;
    // The widest a word's letters lie in the list.
    static constexpr float WIDTH = 130.0f;

    FoundWord(const String& text, bool bonus);

    void update(float step) override;
    void render(video::Canvas& canvas) override;

    // Flashing from now on for FLASH_TIME (again from the start when it flashes).
    void flash();
    void setState(std::int32_t state);
    std::int32_t state() const { return m_state; }
    float stateTime() const { return m_stateTime; }
    // A letter flying from the window point to its place in the word, as the
    // small font lays out the word within WIDTH pixels at the word's position.
    void addLetter(char16_t letter, const math::Vector2D& from);
    const String& text() const { return m_text; }
    bool isBonus() const { return m_bonus; }
    unsigned letterCount() const { return static_cast<unsigned>(m_letters.size()); }
    const FoundLetter& letterAt(unsigned index) const { return *m_letters[index]; }

private:
    std::int32_t m_state = SHOWN;
    float m_stateTime = 0.0f;
    std::vector<std::unique_ptr<FoundLetter>> m_letters;
    String m_text;
    bool m_bonus;
};

}  // namespace waterWords
