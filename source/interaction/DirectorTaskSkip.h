#pragma once
// interaction::DirectorTaskSkip: the director of a task whose director name
// is "taskSkip": in place of the choice by needs, every free animal of its
// own island gets the TaskSkip interaction.

#include "interaction/Director.h"

namespace interaction {

class DirectorTaskSkip : public Director {
public:
    using Director::Director;
    Symbol name() const override;
    // Every animal of the island that owns the manager (current or not)
    // without an interaction is asked for "taskSkip" at level 0; one refused
    // is left to the idle pass.
    void choosePass() override;

    static Director* make(InteractionManager& manager);
};

}  // namespace interaction
