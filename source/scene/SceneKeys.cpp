/*
 * Defines each scene key accessor through one macro. Each accessor holds a function-local static
 * Symbol, built from its text on the first call and returned by reference, so every caller shares
 * one symbol for the life of the process.
 */
#include "scene/SceneKeys.h"

namespace scene::keys {

// Writing u"" text joins an empty UTF-16 literal to the plain literal, so the argument becomes a
// char16_t string; C++ initialises function-local statics once, even across threads.
#define SCENE_KEY(function, text)         \
    const Symbol& function() {            \
        static const Symbol key(u"" text); \
        return key;                        \
    }

// Some accessors share text and are still separate statics: skeleton and skeletonClass both hold
// "skeleton", billboard and billboardClass "billboard", particleSystem and particleSystemClass
// "particleSystem".
SCENE_KEY(className, "class")
SCENE_KEY(name, "name")
SCENE_KEY(children, "children")
SCENE_KEY(transform, "transform")
SCENE_KEY(definition, "definition")

SCENE_KEY(components, "components")
SCENE_KEY(meshName, "meshName")
SCENE_KEY(cull, "cull")
SCENE_KEY(depthTest, "depthTest")
SCENE_KEY(blend, "blend")
SCENE_KEY(billboard, "billboard")
SCENE_KEY(faceCamera, "faceCamera")
SCENE_KEY(skeleton, "skeleton")
SCENE_KEY(scale, "scale")
SCENE_KEY(particleSystem, "particleSystem")

SCENE_KEY(scene, "scene")
SCENE_KEY(sunDirection, "sunDirection")
SCENE_KEY(sunLight, "sunLight")
SCENE_KEY(ambientLight, "ambientLight")
SCENE_KEY(path, "path")

SCENE_KEY(graphClass, "graph")
SCENE_KEY(treeClass, "tree")
SCENE_KEY(terrainClass, "terrain")
SCENE_KEY(waterClass, "water")
SCENE_KEY(meshClass, "mesh")
SCENE_KEY(worldGeometryClass, "worldGeometry")
SCENE_KEY(billboardClass, "billboard")
SCENE_KEY(particleSystemClass, "particleSystem")
SCENE_KEY(skeletonClass, "skeleton")

#undef SCENE_KEY

}  // namespace scene::keys
