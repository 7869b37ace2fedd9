/*
 * Reads the challenge level's scoop goal after the base level's keys.
 */
#include "IceCreamParlour/source/IceCreamParlourStandIns.h"

#include "bang/Dictionary.h"
#include "bang/Token.h"

namespace iceCreamParlour {

void ChallengeLevel::read(const bang::Dictionary& dictionary) {
    static const Symbol SCOOP_GOAL(u"scoopGoal");
    MinigameLevel::read(dictionary);
    const bang::Token* goal = dictionary.lookup(SCOOP_GOAL);
    // A missing, non-number or negative value keeps the previous goal; a fraction is cut, so 7.9
    // becomes 7.
    if (goal && goal->type() == bang::TYPE_NUM && goal->number() >= 0.0f)
        m_scoopGoal = static_cast<std::uint32_t>(goal->number());
}

}  // namespace iceCreamParlour
