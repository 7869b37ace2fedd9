#pragma once
// Running particle systems for the code that cannot name ParticleSystem itself:
// the 3D effects of the renderer (video/Effect3D.h), which lie below this
// library, and the particle-system component of scene objects
// (scene/ComponentServices.h). installRunningParticleSystems installs both
// makers; the program calls it once at start-up. Systems are made from the
// particle-system factory of the asset database given (the current one, db(),
// for effects); a name it does not hold gets its placeholder, reported once.

#include "misc/Symbol.h"

class Database;
class ParticleSystem;

void installRunningParticleSystems();

// A new system of the named definition of the database's particle-system
// factory at (0, 0, 0) with base angle 0; null, with a log line, when the
// database is no asset database (or there is none).
ParticleSystem* createParticleSystem(Database* database, Symbol definitionName);
