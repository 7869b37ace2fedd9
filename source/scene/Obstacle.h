#pragma once
// game::Obstacle ("obstacle"): a tree object whose components come from a named
// obstacle definition of the asset database (game::ObstacleFactory). The scene
// entry places it: "class" obstacle, "definition" (the definition's name) and
// the object keys ("name", "transform", "children").
//
// Every obstacle owns its own components, built from the definition's
// dictionary; the definition itself is never changed by its obstacles.

#include "scene/TreeObject.h"

namespace game {

class Obstacle : public TreeObject {
public:
    // A tree object of the world without components, made from the definition
    // of that name.
    Obstacle(World* world, Symbol definition);

    // "obstacle".
    Symbol className() const override;
    // The object's keys, then "definition". The components are not written:
    // they are the definition's.
    void write(bang::Dictionary& dictionary) const override;

    Symbol definition() const { return m_definition; }

private:
    Symbol m_definition;
};

}  // namespace game
