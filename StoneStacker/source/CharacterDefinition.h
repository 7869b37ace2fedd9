#pragma once
// stoneStacker::CharacterDefinition: how one of the stacker's animals looks,
// defined by the engine's script "defineCharacters": its "name", its
// "skeletons" (action name to skeleton name, animation::SkeletonTable), the
// "referenceSkeleton" whose bounding rectangle stands for the character's
// width, and that "width" in world units.

#include "bang/Dictionary.h"
#include "misc/Symbol.h"

namespace stoneStacker {

class CharacterDefinition {
public:
    // The keys above; absent keys keep their values; "skeletons" is shared.
    void read(const bang::Dictionary& dictionary);

    Symbol name() const { return m_name; }
    Symbol referenceSkeleton() const { return m_referenceSkeleton; }
    const bang::Dictionary& skeletons() const { return m_skeletons; }
    float width() const { return m_width; }
    // 0 for a width of 0; otherwise the width over the reference skeleton's
    // bounding-rectangle width (the width itself when that is not above 0).
    float scale() const;
    // The skeleton the table gives for the action (animation::SkeletonTable:
    // another action's, with a warning, when it lacks one).
    Symbol skeletonFor(Symbol action) const;

private:
    Symbol m_name;
    Symbol m_referenceSkeleton;
    bang::Dictionary m_skeletons;
    float m_width = 1.0f;
};

}  // namespace stoneStacker
