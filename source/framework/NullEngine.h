#pragma once
// framework::NullEngine: the engine that is current while the player is on the
// islands (and during loading). It keeps no options: starting and stopping it
// do nothing, and its folder is the data folder.

#include "framework/GameEngine.h"

namespace framework {

// The name of the null engine, "null".
Symbol nullEngineName();

class NullEngine : public GameEngine {
public:
    NullEngine();

    void engineInit() override;
    void engineShutdown() override;
    // The default database's folder.
    String configPath() override;
};

}  // namespace framework
