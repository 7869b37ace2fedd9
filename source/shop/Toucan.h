#pragma once
// The shop's toucan on its perch at the left edge of the screen. It slides
// into view while the item docks show and out of view (beyond the top edge)
// otherwise, carries the page "shop"'s button "done" along, chirps, and opens
// its dialog pages: the intro, the offer to buy an item back, too expensive,
// too crowded, and the progress of the current task's sand-dollar meter.

#include <cstdint>

#include "math/Spatial2D.h"
#include "math/Vector2D.h"
#include "string/XString.h"

namespace video {
class Canvas;
}

namespace shop {

class Toucan : public math::Spatial2D {
public:
    enum State : std::int32_t { SHOWN = 0, HIDDEN = 1 };
    static constexpr float SLIDE_SECONDS = 0.25f;

    // At the hidden place, sliding into view.
    Toucan();

    // Shown (70, 570), hidden (70, 745), (0, 0) otherwise.
    static math::Vector2D positionForState(std::int32_t state);
    // Where the button "done" stands relative to the toucan.
    static math::Vector2D doneButtonOffset() { return math::Vector2D(-10.0f, -170.0f); }

    // The position, and the button "done" of page "shop" at the position plus
    // doneButtonOffset.
    void setPosition(float x, float y) override;
    void setPosition(const math::Vector2D& position) override;

    // The same state again changes nothing; a new one slides from the table
    // place of the old state.
    void setState(std::int32_t state);
    void show() { setState(SHOWN); }
    void hide() { setState(HIDDEN); }
    void update(float dt);
    void render(video::Canvas& canvas);

    // The chirp's volume in [0.8, 0.85) and pitch in [0.95, 1.05), drawn
    // from the shared random generator.
    struct ChirpSound {
        float volume;
        float pitch;
    };
    static ChirpSound drawChirp();
    // Plays "bird4" once, centred, as drawChirp says.
    void chirp();

    void showIntroDialog();
    // The page's "show" gets [display name, price]; no chirp.
    void showSellDialog(const String& name, std::uint32_t price);
    void showTooExpensiveDialog();
    void showTooCrowdedDialog();
    void showTaskIncrementDialog(const String& text);
    void showTaskReadyDialog(const String& text);
    void closeTaskIncrementDialog();

    std::int32_t state() const { return m_state; }

private:
    void openDialog(const char16_t* page);
    void callDialog(const char16_t* page, const String& text);

    std::int32_t m_state = SHOWN;
    float m_slideTime = 0.0f;
    math::Vector2D m_slideFrom;
    math::Vector2D m_slideTo;
    // Advances with the updates from 0.
    float m_animationTime = 0.0f;
};

}  // namespace shop
