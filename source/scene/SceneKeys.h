#pragma once
// The dictionary keys and class names of the scene tree, its components and
// worlds, interned on first use and kept for the life of the process.

#include "misc/Symbol.h"

namespace scene::keys {

// ---- scene objects ------------------------------------------------------------------
const Symbol& className();   // "class"
const Symbol& name();
const Symbol& children();
const Symbol& transform();
const Symbol& definition();

// ---- components -----------------------------------------------------------------------
const Symbol& components();
const Symbol& meshName();
const Symbol& cull();
const Symbol& depthTest();
const Symbol& blend();
const Symbol& billboard();
const Symbol& faceCamera();
const Symbol& skeleton();
const Symbol& scale();
const Symbol& particleSystem();

// ---- worlds -----------------------------------------------------------------------------
const Symbol& scene();
const Symbol& sunDirection();
const Symbol& sunLight();
const Symbol& ambientLight();
const Symbol& path();

// ---- class names ------------------------------------------------------------------------
const Symbol& graphClass();            // "graph"
const Symbol& treeClass();             // "tree"
const Symbol& terrainClass();          // "terrain"
const Symbol& waterClass();            // "water"
const Symbol& meshClass();             // "mesh"
const Symbol& worldGeometryClass();    // "worldGeometry"
const Symbol& billboardClass();        // "billboard"
const Symbol& particleSystemClass();   // "particleSystem"
const Symbol& skeletonClass();         // "skeleton"

}  // namespace scene::keys

namespace scene {

// True for a symbol without text and for the empty symbol.
inline bool isEmptyName(Symbol name) { return name.text() == nullptr || name.text()[0] == 0; }

}  // namespace scene
