#include "interaction/Director.h"

#include "container/HashTable.h"

namespace interaction {

namespace {

container::HashTable<Symbol, DirectorMaker, container::Hash<Symbol>>& directorMakers() {
    static container::HashTable<Symbol, DirectorMaker, container::Hash<Symbol>> makers;
    return makers;
}

}  // namespace

void registerDirector(Symbol name, DirectorMaker maker) {
    if (maker)
        directorMakers().insert(name, maker);
    else
        directorMakers().remove(name);
}

void unregisterDirector(Symbol name) { directorMakers().remove(name); }

Director* makeDirector(Symbol name, InteractionManager& manager) {
    DirectorMaker maker = directorMakers().findPointer(name);
    return maker ? maker(manager) : nullptr;
}

}  // namespace interaction
