#pragma once
// interaction::DirectorDefault: the director of every island outside a
// quest's task play ("default"): the base's passes, so the animals follow the
// player's commands, their needs, new items and desires.

#include "interaction/Director.h"

namespace interaction {

class DirectorDefault : public Director {
public:
    using Director::Director;
    Symbol name() const override;

    static Director* make(InteractionManager& manager);
};

}  // namespace interaction
