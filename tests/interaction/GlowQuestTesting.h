#pragma once
// What the tests of the cave fireflies, turtle hatching and jellyfish dance
// quests share, on top of an item fixture: the quest's director made current
// on the fixture's island by its registered name (and taken out again), the
// warnings reported meanwhile, and mouse events.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "container/Vector.h"
#include "error/ErrorReport.h"
#include "framework/InputEvent.h"
#include "interaction/Director.h"
#include "interaction/InteractionManager.h"
#include "island/Island.h"
#include "island/Islands.h"
#include "misc/Symbol.h"
#include "string/XString.h"

namespace glow_quest_testing {

inline std::vector<std::string> g_glowWarnings;

inline void recordGlowWarning(Symbol title, const String& message, const container::Vector<String>&) {
    if (title == Symbol(u"WARNING")) g_glowWarnings.push_back(message.toUtf8());
}

template <class Base>
class GlowQuestFixture : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        g_glowWarnings.clear();
        error::ReportHooks hooks;
        hooks.afterReport = &recordGlowWarning;
        m_oldHooks = error::setReportHooks(hooks);
    }
    void TearDown() override {
        if (island::Island* current = island::Islands::instance().currentIsland())
            current->interactionManager().clear();
        error::setReportHooks(m_oldHooks);
        for (Symbol name : m_directors) interaction::unregisterDirector(name);
        g_glowWarnings.clear();
        Base::TearDown();
    }

    // The director of the kind, registered under the name for the test and
    // made current on the island (it finds the island's items as they are).
    template <class Kind>
    Kind& useQuest(const char16_t* name, interaction::DirectorMaker maker) {
        interaction::registerDirector(Symbol(name), maker);
        m_directors.push_back(Symbol(name));
        island::Island* current = island::Islands::instance().currentIsland();
        current->interactionManager().setDirector(Symbol(name));
        auto* made = dynamic_cast<Kind*>(current->interactionManager().director());
        EXPECT_NE(made, nullptr);
        return *made;
    }

    // The warnings so far whose text holds the part.
    static std::vector<std::string> warningsWith(const std::string& part) {
        std::vector<std::string> found;
        for (const std::string& text : g_glowWarnings)
            if (text.find(part) != std::string::npos) found.push_back(text);
        return found;
    }

    static framework::Event mouse(std::int32_t kind, const math::Vector2D& at) {
        return framework::Event(kind, math::Point(static_cast<int>(at.x), static_cast<int>(at.y)), 1);
    }

private:
    error::ReportHooks m_oldHooks;
    std::vector<Symbol> m_directors;
};

}  // namespace glow_quest_testing
