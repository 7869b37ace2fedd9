#include "metagame/Progression.h"

namespace metagame {

Progression* Progression::instance() {
    static Progression* const progression = new Progression();
    return progression;
}

void Progression::finishIntro() {
    if (m_introFinished) m_introFinished();
}

}  // namespace metagame
