#pragma once
// The skeletons at the program's start-up: the skeleton manager as the asset
// database's manager of the list "skeletons" (the database's accessor
// KorveldDatabase::skeletonManager is defined with the manager's library), and
// the scene's skeleton services (scene/ComponentServices.h), through which
// skeleton components and drops find, name and draw skeletons. The program
// calls both once at start-up.

namespace animation {

// The loader and the manager of the asset list "skeletons".
void registerSkeletonAssets();
// Skeletons from the database's skeleton manager, posed and drawn.
void installSkeletonServices();

}  // namespace animation
