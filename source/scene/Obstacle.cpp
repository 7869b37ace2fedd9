/*
 * Gives obstacles their class name and adds the definition name to the written form, so reading
 * that entry back rebuilds an obstacle from the same definition.
 */
#include "scene/Obstacle.h"

#include "bang/Dictionary.h"
#include "bang/Token.h"
#include "scene/SceneKeys.h"

namespace game {

namespace {

const Symbol& obstacleClass() {
    static const Symbol NAME(u"obstacle");
    return NAME;
}

}  // namespace

Obstacle::Obstacle(World* world, Symbol definition) : TreeObject(world), m_definition(definition) {}

Symbol Obstacle::className() const { return obstacleClass(); }

void Obstacle::write(bang::Dictionary& dictionary) const {
    Object3D::write(dictionary);
    // Written after the base keys; makeFromSceneEntry needs this key to make the obstacle again.
    dictionary.insert(scene::keys::definition(), bang::Token(m_definition));
}

}  // namespace game
