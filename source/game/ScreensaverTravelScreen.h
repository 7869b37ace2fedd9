#pragma once
// screen::ScreensaverTravelScreen, the screen "screensaverTravel": as the
// screen saver the game moves from one of the player's islands to another.
// The island update enters it after an island has been shown for a while.
//
// Phases, driven by the update: 0 the island fades out (the overlay plays
// "screensaverFadeOut"); 1 the travel picture plays for 12 seconds (the
// repaired banana boat, "screensaverBananaBoat", once the task
// "repairBananaBoat" is passed, else the raft, "screensaverRaft"; started at a
// random time and mirrored in about half the visits) while the overlay plays
// "screensaverFadeIn"; 2 it fades out again; 3 the chosen island becomes
// current, plays its music, goes to play (2) and fades in; then the screen
// "home". A fade lasts as long as the overlay's skeleton.
//
// The next island is drawn at random among the profile's accessible islands
// other than the current one. Both pictures are skeleton widgets of the page
// "screensaverTravel": "travel" and "overlay". With no other island to go to,
// or without the page or its two widgets, the screen goes "home" at once (the
// latter with one log line).

#include <cstdint>

#include "screen/Screen.h"

namespace GUI {
class SkeletonWidget;
}

namespace screen {

class ScreensaverTravelScreen : public Screen {
public:
    enum Phase : std::uint32_t {
        FADE_OUT = 0,
        TRAVEL = 1,
        FADE_OUT_AGAIN = 2,
        ARRIVAL = 3,
        NO_PHASE = 4,
    };
    // The travel picture's time.
    static constexpr float TRAVEL_SECONDS = 12.0f;

    ScreensaverTravelScreen() : Screen(Symbol(u"screensaverTravel")) {}

    void onEnter(Symbol previousScreen) override;
    void update(float step) override;

    // Nothing when the phase is the current one; otherwise the phase begins.
    void setPhase(std::uint32_t phase);

    // The skeleton widgets of the page "screensaverTravel"; null when the
    // page or the widget is missing or the widget is of another class.
    static GUI::SkeletonWidget* travelWidget();
    static GUI::SkeletonWidget* overlayWidget();

    std::uint32_t phase() const { return m_phase; }
    float phaseTime() const { return m_phaseTime; }
    std::uint32_t originIsland() const { return m_originIsland; }
    std::uint32_t destinationIsland() const { return m_destinationIsland; }

private:
    // The longest channel of the overlay's current skeleton; 0 without one.
    static float overlayDuration();
    void goHome();
    // Home without a journey: the island's clock starts again.
    void goHomeUntravelled();

    std::uint32_t m_phase = NO_PHASE;
    float m_phaseTime = 0.0f;
    std::uint32_t m_originIsland = 0;
    std::uint32_t m_destinationIsland = 0;
};

}  // namespace screen
