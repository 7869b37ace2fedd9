#pragma once
// shape::ShapeManager: the asset database's shapes (the list "shapes"), by
// name. The list is a script that defines each shape by handing a dictionary
// to the builtin defineShape, which calls addShape. There is no binary list
// and no placeholder: asking for a name that is not defined gives null.
//
// A shape keeps its address while its name is defined: defining a name again
// resets that shape and reads the new definition into it. Loading the list
// again deletes every shape first.

#include "bang/Dictionary.h"
#include "container/HashTable.h"
#include "framework/AssetManager.h"
#include "misc/Symbol.h"
#include "string/XString.h"

class Database;

namespace shape {

class Shape;

class ShapeManager : public AssetManager {
public:
    // The database (not owned) whose texture manager the shapes take their
    // textures from and whose "framework" script manager runs the list.
    explicit ShapeManager(Database* database);
    // Deletes every shape.
    ~ShapeManager() override;
    ShapeManager(const ShapeManager&) = delete;
    ShapeManager& operator=(const ShapeManager&) = delete;

    // ---- AssetManager ---------------------------------------------------------------------------
    // Deletes every shape, then runs the script (its compiled form when that is
    // current) to completion in the database's "framework" script manager.
    void loadDefinitions(const String& path) override;
    bool exists(Symbol name) const override;
    // The names that pass the word filter, sorted by text.
    void names(container::Vector<Symbol>& result, const String& filter) const override;

    // Reads a shape from the dictionary and holds it under the name it read:
    // a new shape, or the one already held under that name, reset first. A
    // definition without a name is refused with one log line (null).
    Shape* addShape(const bang::Dictionary& dictionary);
    // The shape of that name; null when none is defined.
    Shape* shape(Symbol name) const;
    unsigned shapeCount() const { return m_shapes.count(); }
    void deleteAll();

    Database* database() const { return m_database; }

private:
    Database* m_database;
    container::HashTable<Symbol, Shape*, bang::SymbolHash> m_shapes;
};

}  // namespace shape
