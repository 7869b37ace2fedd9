#pragma once
// Marova2: the game's application object. For now it opens the game window and
// runs frames until the window is closed or the quit flag is set.

#include "framework/Framework.h"

class Marova2 : public Framework {
public:
    String applicationName() override;
    bool readsDatabasePathFromRegistry() override;
    // Opens the 800 by 600 window "Marova 2" with the icon from the data folder.
    void begin(const container::Vector<String>& arguments) override;
};
