/*
 * Reads a character's look from a script dictionary and turns it into what Character uses: a scale
 * that maps the reference skeleton's width onto the world width, and the skeleton for each action
 * from the skeletons table.
 */
#include "StoneStacker/source/CharacterDefinition.h"

#include "StoneStacker/source/BlankName.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "animation/SkeletonTable.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"

namespace stoneStacker {

void CharacterDefinition::read(const bang::Dictionary& dictionary) {
    static const Symbol NAME(u"name");
    static const Symbol WIDTH(u"width");
    static const Symbol SKELETONS(u"skeletons");
    static const Symbol REFERENCE_SKELETON(u"referenceSkeleton");
    const char16_t* reader = u"stoneStacker::CharacterDefinition::read";
    bang::lookup(dictionary, NAME, bang::TYPE_SYMBOL, m_name, reader);
    bang::lookup(dictionary, WIDTH, bang::TYPE_NUM, m_width, reader);
    bang::Dictionary skeletons;
    // Only a dictionary that is found replaces the table; a missing key keeps the old one.
    if (bang::lookup(dictionary, SKELETONS, bang::TYPE_DICT, skeletons, reader)) m_skeletons = skeletons;
    bang::lookup(dictionary, REFERENCE_SKELETON, bang::TYPE_SYMBOL, m_referenceSkeleton, reader);
}

float CharacterDefinition::scale() const {
    if (m_width == 0.0f) return 0.0f;
    KorveldDatabase* database = db();
    animation::Skeleton* reference =
        database && !isBlank(m_referenceSkeleton) ? database->skeletonManager()->skeleton(m_referenceSkeleton)
                                                           : nullptr;
    float referenceWidth = 0.0f;
    if (reference) {
        // The reference is posed at time 0 before it is measured, so the scale comes from its
        // first frame and not from whatever time it was last posed at.
        reference->pose(0.0f);
        referenceWidth = reference->bounds().m_w;
    }
    // For example, a width of 2 over a reference 80 wide gives 0.025. With no reference skeleton,
    // the width itself is the scale.
    return referenceWidth > 0.0f ? m_width / referenceWidth : m_width;
}

Symbol CharacterDefinition::skeletonFor(Symbol action) const {
    return animation::SkeletonTable(m_skeletons).skeleton(action);
}

}  // namespace stoneStacker
