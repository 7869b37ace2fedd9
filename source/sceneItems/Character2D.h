#pragma once
// video::Character2D: a named cartoon figure drawn by skeleton animations in
// screen space (the character presenting a finished minigame level, the
// figures of the word minigame). It shows one video::Character2DDefinition:
// the definition's skeleton table picks the skeleton for an action, the
// character runs its own clock and draws the skeleton at its position, scaled
// by the definition's art scale and mirrored while it faces left.
//
// The definitions come from the script procedure "defineCharacter2Ds", which
// leaves a dictionary of sets: set name -> array of definition dictionaries
// ("name", "artScale", "skeletons" (action -> skeleton name), "shadowSize"
// [w h]). They live in one process-wide table, set name -> character name ->
// definition, until it is refilled or destroyed; characters hold plain
// pointers to them, so owners rebuild their characters after a refill.

#include "animation/SkeletonTable.h"
#include "container/HashTable.h"
#include "math/Color.h"
#include "math/Spatial2D.h"
#include "math/Vector2D.h"
#include "misc/Symbol.h"
#include "video/Renderable.h"

namespace bang {
class Dictionary;
class ScriptManager;
}  // namespace bang

namespace video {

class Character2DDefinition {
public:
    // "name", "artScale", "skeletons" (the definition shares the script's
    // dictionary) and "shadowSize", each when present.
    void read(const bang::Dictionary& dictionary);

    Symbol name;
    float artScale = 1.0f;
    math::Vector2D shadowSize{0.0f, 0.0f};
    animation::SkeletonTable skeletons;
};

using Character2DSet = container::HashTable<Symbol, Character2DDefinition*, container::Hash<Symbol>>;
using Character2DDefinitionTable = container::HashTable<Symbol, Character2DSet*, container::Hash<Symbol>>;

class Character2D : public Renderable, public math::Spatial2D {
public:
    explicit Character2D(const Character2DDefinition* definition) : m_definition(definition) {}
    Character2D(const Character2D&) = delete;
    Character2D& operator=(const Character2D&) = delete;

    // Empties the table, then fills it from the procedure "defineCharacter2Ds"
    // of the manager (the framework's when none is given; nothing but a log
    // line without one). A later definition of a name replaces an earlier one.
    static void defineCharacter2Ds(bang::ScriptManager& manager);
    static void defineCharacter2Ds();
    // The table, made empty on first use.
    static Character2DDefinitionTable& definitions();

    // The clock grows while the character is visible.
    void update(float step) override;
    // The skeleton of the current action at the position, scaled by the art
    // scale, mirrored while facing left; nothing while invisible or before
    // the first action.
    void render(Canvas& canvas) override;

    // The definition's skeleton for the action, then setSkeletonName.
    void setAction(Symbol action);
    // A new name restarts the clock; the same name changes nothing.
    void setSkeletonName(Symbol name);
    Symbol skeletonName() const { return m_skeletonName; }
    // The length of the current skeleton's animation; 0 without one.
    float duration() const;
    float time() const { return m_time; }
    void setVisible(bool visible) { m_visible = visible; }
    bool visible() const { return m_visible; }
    void setFacingRight(bool right) { m_facingRight = right; }
    bool isFacingRight() const { return m_facingRight; }
    const Character2DDefinition* definition() const { return m_definition; }
    // Whether a node of the posed skeleton lies under the screen point (the art
    // scale is not applied to the point).
    bool hitTest(const math::Vector2D& point) const;
    // The picture "shadow", sized by the definition, in the shadow colour.
    void drawShadow(Canvas& canvas, const math::Vector2D& point) const;

private:
    const Character2DDefinition* m_definition;
    Symbol m_skeletonName = Symbol::empty();
    float m_time = 0.0f;
    bool m_visible = true;
    bool m_facingRight = true;
    Color m_shadowColor{0.0f, 0.0f, 0.0f, 0.3f};
};

// The definition of the name in the set; null when there is none. Looking in
// a set that is not in the table adds it, empty.
Character2DDefinition* findCharacter2DDefinition(Symbol set, Symbol name);
// Whether the set holds the name; adds nothing.
bool hasCharacter2DDefinition(Symbol set, Symbol name);
// Deletes the table with every set and definition; the next use makes a new one.
void destroyCharacter2DDefinitions();

}  // namespace video
