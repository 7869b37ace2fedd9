// The director's choice pass on a busy island: four free animals, 200 items
// offering interactions, and every query refusing to propose, so that each
// animal tries every bag to the end in every frame.

#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "animal/Animal.h"
#include "animal/AnimalDatabase.h"
#include "animal/AnimalDefinition.h"
#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/FrameworkStartUp.h"
#include "interaction/DirectorDefault.h"
#include "interaction/Interaction.h"
#include "interaction/InteractionManager.h"
#include "island/Island.h"
#include "island/Islands.h"
#include "item/Item.h"
#include "item/ItemDatabase.h"
#include "item/ItemDefinition.h"
#include "math/Random.h"

namespace {

// Sixteen refusing queries are registered, named refuseA to refuseP.
constexpr int CHOICE_BENCH_QUERIES = 16;
// Ten item kinds, each used for 20 of the 200 items.
constexpr int CHOICE_BENCH_KINDS = 10;

// Serves one goal by its number; never proposes.
class RefusingChoiceQuery : public interaction::InteractionQuery {
public:
    RefusingChoiceQuery(Symbol name, std::int32_t goal) : m_name(name), m_goal(goal) {}
    Symbol name() const override { return m_name; }
    // Returning nullptr offers no arguments, so this query never proposes an interaction.
    interaction::InteractionArgs* validate(interaction::InteractionArgs&, std::int32_t) override { return nullptr; }
    // Takes the arguments it is given, deletes them and creates nothing.
    interaction::Interaction* create(interaction::InteractionArgs* args, bool) override {
        delete args;
        return nullptr;
    }
    // With goal i % 4 given at registration, goals 0 to 3 are each served by four queries.
    bool servesGoal(std::int32_t goal) const override { return goal == m_goal; }

private:
    Symbol m_name;
    std::int32_t m_goal;
};

// Maps an index to a one-letter suffix: 0 gives refuseA and 15 gives refuseP.
std::u16string choiceQueryName(int index) { return u"refuse" + std::u16string(1, char16_t(u'A' + index)); }

// The island "home", current, in play; made once.
struct ChoiceIsland {
    ChoiceIsland() {
        startUp = new bang::FrameworkStartUp(false);
        bang::ScriptManager& scripts = startUp->scriptManager();
        // The procedure is defined before defineIslands runs, because that call reads the island
        // list from it: one island named home with a 40 by 30 grid.
        scripts.defineProcedureFromText(String(u"[ ( name: 'home' gridSize: [ 40 30 ] gridOrigin: [ -400 0 0 ] "
                                               u"gridScale: 20 ) ]"),
                                        Symbol(u"defineIslands"));
        island::Islands::instance().defineIslands();
        scripts.defineProcedureFromText(String(u"[ ( definition: 'home' ) ]"), Symbol(u"profile"));
        // The profile's array names the home definition; once it is read, currentIsland returns
        // that island.
        island::Islands::instance().read(scripts.runProcedure(Symbol(u"profile")).array());
        home = island::Islands::instance().currentIsland();

        for (int i = 0; i < CHOICE_BENCH_QUERIES; ++i)
            interaction::InteractionQueryRegistry::instance().add(
                new RefusingChoiceQuery(Symbol(choiceQueryName(i).c_str()), i % 4));

        // Each kind offers three of the queries (and one name nobody carries).
        std::vector<item::ItemDefinition*> kinds;
        for (int k = 0; k < CHOICE_BENCH_KINDS; ++k) {
            std::u16string script = u"( name: 'kind" + std::u16string(1, char16_t(u'A' + k)) +
                                    u"' associatedInteractions: [ 'missing' ";
            for (int j = 0; j < 3; ++j) {
                script += u"'";
                // Kind k offers queries 3k to 3k+2 modulo 16; kind 5 gets refuseP, refuseA and
                // refuseB, and kinds 0 to 9 together cover all sixteen.
                script += choiceQueryName((k * 3 + j) % CHOICE_BENCH_QUERIES);
                script += u"' ";
            }
            script += u"] )";
            auto* kind = new item::ItemDefinition();
            kind->read(dictionary(scripts, script));
            item::ItemDatabase::instance().insertDefinition(kind);
            kinds.push_back(kind);
        }
        // Seeding before placement gives the items the same positions on every run.
        math::seedRandom(13);
        for (int i = 0; i < 200; ++i) {
            item::Item* made = kinds[static_cast<std::size_t>(i % CHOICE_BENCH_KINDS)]->createItem();
            // x lies in -400 to 400 and z in -580 to 0.
            made->setPosition(math::Vector3D(static_cast<float>(math::randomInt(-400, 400)), 0.0f,
                                             -static_cast<float>(math::randomInt(0, 580))));
            home->insertObject(made);
        }
        for (const char16_t* name : {u"monkey", u"crab", u"hannah", u"horatio"}) {
            auto* type = new animal::AnimalDefinition();
            // Each animal's defaults are refuseA, refuseB and a name that no registered query
            // carries.
            type->read(dictionary(scripts, u"( name: '" + std::u16string(name) +
                                               u"' defaultInteractions: [ 'refuseA' 'refuseB' 'missing' ] )"));
            animal::AnimalDatabase::instance().insertDefinition(type);
            home->insertObject(type->createAnimal());
        }
        // The director works on the home island's interaction manager, whose interaction count the
        // benchmark reads.
        director = new interaction::DirectorDefault(home->interactionManager());
    }

    // Redefines the same procedure name on each call and runs it; a result that is not a
    // dictionary yields an empty one.
    static bang::Dictionary dictionary(bang::ScriptManager& scripts, const std::u16string& script) {
        scripts.defineProcedureFromText(String(script.c_str()), Symbol(u"choiceBenchValue"));
        const bang::Token value = scripts.runProcedure(Symbol(u"choiceBenchValue"));
        return value.type() == bang::TYPE_DICT ? value.dictionary() : bang::Dictionary();
    }

    bang::FrameworkStartUp* startUp = nullptr;
    island::Island* home = nullptr;
    interaction::Director* director = nullptr;
};

ChoiceIsland& choiceIsland() {
    // Built on the first call and never deleted, so every run of the benchmark shares one island.
    static ChoiceIsland* made = new ChoiceIsland();
    return *made;
}

void BM_DirectorChoosePass(benchmark::State& state) {
    ChoiceIsland& live = choiceIsland();
    // A null home means the island was not read, so the run is skipped rather than dereferencing
    // it.
    if (!live.home) {
        state.SkipWithError("no island");
        return;
    }
    for (auto _ : state) {
        live.director->choosePass();
        benchmark::DoNotOptimize(live.home->interactionManager().interactionCount());
    }
    // Each pass covers the four animals, so the rate is four times the iteration count per second.
    state.counters["animals_per_second"] =
        benchmark::Counter(4.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_DirectorChoosePass)->Unit(benchmark::kMicrosecond);

}  // namespace
