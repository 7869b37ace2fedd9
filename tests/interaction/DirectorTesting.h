#pragma once
// The director tests' island: a flat island with an animal area around the
// origin, animals put on it by name, and small queries registered under the
// names the director asks for, which log what they make.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "animal/AnimalAI.h"
#include "animal/AnimalTesting.h"
#include "animal/Monkey.h"
#include "interaction/Director.h"
#include "interaction/Interaction.h"
#include "interaction/InteractionManager.h"
#include "interaction/InteractionArgs.h"

namespace director_testing {

using namespace animal_testing;

// "<query> <animal> <level or 'proposed'> <user or auto>", one line per
// interaction made.
inline std::vector<std::string> g_made;

inline std::string animalText(const animal::Animal* animal) {
    return animal && animal->definition() ? utf8(animal->definition()->name()) : "none";
}

class DirectorTestInteraction : public interaction::Interaction {
public:
    DirectorTestInteraction(Symbol name, interaction::InteractionArgs* args, bool user)
        : interaction::Interaction(args, user), m_name(name) {
        // Something to do, so that the base update keeps it running.
        for (animal::Animal* animal : participants())
            animal->pushBehavior(new TestBehavior(*animal, animal::WAIT, utf8(name)));
    }
    Symbol name() const override { return m_name; }

private:
    Symbol m_name;
};

// A query of one animal: it accepts an available animal (refuses all when
// told), proposes when told, serves the goals given, and counts its proposals.
class DirectorTestQuery : public interaction::InteractionQuery {
public:
    explicit DirectorTestQuery(const char16_t* name) : m_name(name) {}
    Symbol name() const override { return m_name; }
    interaction::InteractionArgs* validate(interaction::InteractionArgs& args, std::int32_t level) override {
        auto* one = dynamic_cast<interaction::InteractionArgsOneAnimal*>(&args);
        if (!accepts || !one || !one->animal || !one->animal->isAvailable(level)) return nullptr;
        m_level = std::to_string(level);
        return new interaction::InteractionArgsOneAnimal(one->animal);
    }
    interaction::InteractionArgs* propose(animal::Animal& animal, std::int32_t level) override {
        ++proposals;
        if (!proposes || !animal.isAvailable(level)) return nullptr;
        m_level = "proposed";
        return new interaction::InteractionArgsOneAnimal(&animal);
    }
    interaction::Interaction* create(interaction::InteractionArgs* args, bool user) override {
        auto* one = static_cast<interaction::InteractionArgsOneAnimal*>(args);
        g_made.push_back(utf8(m_name) + " " + animalText(one->animal) + " " + m_level + (user ? " user" : " auto"));
        return new DirectorTestInteraction(m_name, args, user);
    }
    bool servesGoal(std::int32_t goal) const override { return goals.count(goal) != 0; }

    bool accepts = true;
    bool proposes = false;
    std::set<std::int32_t> goals;
    int proposals = 0;

private:
    Symbol m_name;
    std::string m_level;
};

class DirectorFixture : public AnimalFixture {
protected:
    void SetUp() override {
        AnimalFixture::SetUp();
        g_made.clear();
        addSkeletonFrom(u"plainBody", u"( root: ( name: 'body' ) )");
        island = makeIslands(u"[ ( name: 'flat' seaFloor: 0 seaLevel: -50 gridSize: [ 10 10 ] gridScale: 20 "
                             u"gridOrigin: [ -100 0 100 ] animalArea: ( center: [ 0 0 0 ] extents: [ 100 100 100 ] ) ) ]",
                             twoIslands ? u"[ ( definition: 'flat' ) ( definition: 'flat' ) ]"
                                        : u"[ ( definition: 'flat' ) ]");
        ASSERT_NE(island, nullptr);
        fixCamera(island->camera());
    }
    void TearDown() override {
        if (island::Islands::instance().currentIsland())
            island::Islands::instance().currentIsland()->interactionManager().clear();
        island::Islands::destroyInstance();
        for (Symbol name : registered) interaction::InteractionQueryRegistry::instance().remove(name);
        registered.clear();
        for (Symbol name : directors) interaction::unregisterDirector(name);
        directors.clear();
        g_made.clear();
        AnimalFixture::TearDown();
    }

    // A query registered for the test.
    DirectorTestQuery& query(const char16_t* name) {
        auto* made = new DirectorTestQuery(name);
        interaction::InteractionQueryRegistry::instance().add(made);
        registered.push_back(made->name());
        return *made;
    }
    // A director of the kind registered (for the test) and made current on the island.
    template <typename Kind>
    Kind& useDirector(const char16_t* name, island::Island& on) {
        interaction::registerDirector(Symbol(name), [](interaction::InteractionManager& manager) {
            return static_cast<interaction::Director*>(new Kind(manager));
        });
        directors.push_back(Symbol(name));
        on.interactionManager().setDirector(Symbol(name));
        return *static_cast<Kind*>(on.interactionManager().director());
    }

    // An animal of the definition name on the island (the monkey a monkey), at the origin.
    // Extra definition keys may follow.
    animal::Animal* putAnimal(const char16_t* name, island::Island& on, const char16_t* extra = u"") {
        const String script = String(u"( name: '") + String(name) +
                              String(u"' actions: ( default: ( skeleton: 'plainBody' ) ) ") + String(extra) +
                              String(u" )");
        animal::AnimalDefinition* type = nullptr;
        if (String(name) == String(u"monkey")) {
            auto* monkeyType = new animal::MonkeyDefinition();
            monkeyType->read(dictionary(script.text()));
            animal::AnimalDatabase::instance().insertDefinition(monkeyType);
            type = monkeyType;
        } else {
            type = addDefinition(script.text());
        }
        animal::Animal* made = type->createAnimal();
        on.insertObject(made);
        return made;
    }

    // Set before SetUp: a second island, not current, besides the current one.
    bool twoIslands = false;
    island::Island* island = nullptr;
    std::vector<Symbol> registered;
    std::vector<Symbol> directors;
};

}  // namespace director_testing
