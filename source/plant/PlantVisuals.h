#pragma once
// plant::PlantVisuals: the table of plant pictures. A DNA never names a
// picture; each of its visual names ("visual", "inner", "outer", "foliage")
// names a list of interchangeable pictures here, and the generator picks one
// of the list with the plant's seeded generator. One table for the program,
// filled by the loader from "/config/plantVisuals.!": a script whose process
// leaves an array of names and lists alternating,
//     [ name1 [ dict1 dict2 ... ] name2 [ ... ] ... ]
// each dictionary one picture with the optional keys "billboard" (a 2D
// billboard's dictionary), "skeleton" (a skeleton's name), "heightRatio"
// (0.9), "chain" and "flip" (true). A later list of the same name replaces
// an earlier one.
//
// Plants hold plain pointers to the pictures, so the table outlives them.

#include <memory>
#include <vector>

#include "container/HashTable.h"
#include "math/Rectangle.h"
#include "math/Vector2D.h"
#include "misc/Symbol.h"
#include "string/XString.h"

class Billboard2D;
class KorveldDatabase;

namespace animation {
class Skeleton;
}
namespace bang {
class Dictionary;
}
namespace math {
class Random;
}
namespace video {
class Canvas;
}

namespace plant {

// One picture: a billboard, or a skeleton, which wins when both are set.
class Visual {
public:
    Visual();
    ~Visual();
    Visual(const Visual&) = delete;
    Visual& operator=(const Visual&) = delete;

    void read(KorveldDatabase* database, const bang::Dictionary& dictionary);

    // The length along which the next segment is attached: the billboard's
    // height (size times scale) or the skeleton's bounds' height, times the
    // height ratio; 0 without a picture.
    float height() const;
    // The picture's rectangle: the skeleton's as posed at its last frame, else
    // the billboard's; empty without a picture.
    math::Rectangle bounds() const;
    // The pictures it counts for the element budget: the skeleton's render
    // list, else 1.
    unsigned elementCount() const;
    // Draws the skeleton posed at its last frame, else the billboard.
    void draw(video::Canvas& canvas) const;
    // A skeleton node under the point, or a billboard texel with some alpha.
    bool hitTest(const math::Vector2D& point) const;

    std::unique_ptr<Billboard2D> billboard;
    animation::Skeleton* skeleton = nullptr;
    float heightRatio = 0.9f;
    bool chain = true;
    bool flip = true;
};

class VisualList {
public:
    std::vector<std::unique_ptr<Visual>> visuals;
};

class PlantVisuals {
public:
    static PlantVisuals& instance();
    static void destroyInstance();

    PlantVisuals() = default;
    ~PlantVisuals();
    PlantVisuals(const PlantVisuals&) = delete;
    PlantVisuals& operator=(const PlantVisuals&) = delete;

    // Empties the table and fills it from the script file. A missing file or
    // a script that leaves no array gives an empty table with a warning; a
    // pair whose name is no symbol or whose list is no array is left out with
    // a warning.
    void define(KorveldDatabase* database, const String& path);
    // The list of the name; null when the table has none.
    VisualList* find(Symbol name) const;
    // The list's picture at index next mod its length (one draw); null and no
    // draw for a name the table lacks or an empty list, with a warning the
    // first time the name is asked for (a plant of thousands of parts asks
    // for the same few names again and again).
    Visual* pick(Symbol name, math::Random& random) const;
    // Empties the table.
    void clear();

private:
    container::HashTable<Symbol, VisualList*> m_lists;
    // The names pick has warned of since the table was last emptied.
    mutable container::HashTable<Symbol, bool> m_warnedMissing;
};

}  // namespace plant
