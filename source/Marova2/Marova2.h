#pragma once
// Marova2: the game's application object. For now it opens the game window and
// runs frames until the window is closed or the quit flag is set.

#include "framework/Framework.h"

class Marova2 : public Framework {
public:
    // Installs the distributor (the player's display setting).
    Marova2();
    ~Marova2() override;

    String applicationName() override;
    bool readsDatabasePathFromRegistry() override;
    // Opens the 800 by 600 window "Marova 2" with the icon from the data folder,
    // full screen unless the player's setting says otherwise.
    void begin(const container::Vector<String>& arguments) override;
    // The framework's update, then the pages'; then every queued input event
    // is offered to the layers (top layer first) and the queue is cleared;
    // then the layers update.
    void update(float step) override;
};
