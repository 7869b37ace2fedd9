#pragma once
// The four animals as the quests find them by name: the monkey and hannah
// monkeys, horatio of his own kind, the crab; all able to hold an item.

#include <vector>

#include "animal/Horatio.h"
#include "animal/Monkey.h"
#include "interaction/QuestDirectorTesting.h"

namespace quest_director_testing {

class QuestBandFixture : public QuestDirectorFixture {
protected:
    // The four on the island at the origin, in the order monkey, crab, hannah, horatio.
    std::vector<animal::Animal*> putBand() {
        std::vector<animal::Animal*> made{putMonkey()};
        for (const char16_t* name : {u"crab", u"hannah", u"horatio"}) {
            const String script = String(u"( name: '") + String(name) +
                                  String(u"' actions: ( default: ( skeleton: 'plainBody' ) ) "
                                         u"attachments: [ 'heldItem' ] )");
            animal::AnimalDefinition* kind = nullptr;
            if (String(name) == String(u"hannah"))
                kind = new animal::MonkeyDefinition();
            else if (String(name) == String(u"horatio"))
                kind = new animal::HoratioDefinition();
            else
                kind = new animal::AnimalDefinition();
            kind->read(dictionary(script.text()));
            animal::AnimalDatabase::instance().insertDefinition(kind);
            animal::Animal* animal = kind->createAnimal();
            island->insertObject(animal);
            made.push_back(animal);
        }
        return made;
    }
};

}  // namespace quest_director_testing
