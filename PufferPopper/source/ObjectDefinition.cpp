/*
 * Reads object definitions from dictionaries and makes objects from them. createObjectDefinition
 * picks the class by the dictionary's "type" and calls its read; each subclass's read runs the
 * base read first, then reads its own keys. Each definition owns its collision shapes, and fixed
 * and path definitions also own their states or billboard. They delete the earlier ones when a key
 * replaces them, and all of them on destruction. createObject returns a new object that keeps a
 * reference to the definition, so the definition has to outlive its objects.
 */
#include "PufferPopper/source/ObjectDefinition.h"

#include "PufferPopper/source/CollisionGeometry.h"
#include "PufferPopper/source/Object.h"
#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "billboard/Billboard3D.h"
#include "minigame/Definitions.h"
#include "misc/Log.h"
#include "string/XString.h"

namespace pufferPopper {

namespace {

// The reporter name used by every definition read except State::read.
const char16_t* const DEFINITION_READER = u"pufferPopper::ObjectDefinition::read";

}  // namespace

// ---- every kind ----------------------------------------------------------------------------------

ObjectDefinition::~ObjectDefinition() {
    // The definition owns the shapes, so they are deleted here.
    for (unsigned i = 0; i < m_geometry.size(); ++i) delete m_geometry.get(i);
}

Symbol ObjectDefinition::typeName() const {
    static const Symbol NAME(u"default");
    return NAME;
}

void ObjectDefinition::read(const bang::Dictionary& dictionary) {
    static const Symbol NAME(u"name");
    static const Symbol GEOMETRY(u"geometry");
    static const Symbol FACE_CAMERA(u"faceCamera");
    bang::lookup(dictionary, NAME, bang::TYPE_SYMBOL, m_name, DEFINITION_READER);
    bang::Array shapes;
    // Only a "geometry" of array type replaces the shapes. The old ones are freed and the list
    // emptied first, so reading twice neither leaks nor duplicates; without the key the earlier
    // shapes stay.
    if (bang::lookup(dictionary, GEOMETRY, bang::TYPE_ARRAY, shapes, DEFINITION_READER)) {
        for (unsigned i = 0; i < m_geometry.size(); ++i) delete m_geometry.get(i);
        m_geometry.clear();
        minigame::forEachDictionary(shapes, DEFINITION_READER, u"'geometry'", [&](const bang::Dictionary& element) {
            // A null from createCollisionGeometry is skipped, so the list can be shorter than the
            // array.
            if (CollisionGeometry* shape = createCollisionGeometry(element)) m_geometry.put(shape);
        });
    }
    bang::lookup(dictionary, FACE_CAMERA, bang::TYPE_SYMBOL, m_faceCamera, DEFINITION_READER);
}

Object* ObjectDefinition::createObject() const { return new Object(*this); }

// ---- fixed ---------------------------------------------------------------------------------------

void FixedObjectDefinition::State::read(const bang::Dictionary& dictionary) {
    static const Symbol NAME(u"name");
    static const Symbol POPS_BUBBLES(u"popsBubbles");
    static const Symbol ON_CONTACT(u"onContact");
    static const Symbol SKELETON(u"skeleton");
    static const Symbol SKELETON_SCALE(u"skeletonScale");
    static const Symbol PARTICLE_SYSTEM(u"particleSystem");
    static const Symbol PARTICLE_SYSTEM_POSITION(u"particleSystemPosition");
    static const Symbol PARTICLE_SYSTEM_SCALE(u"particleSystemScale");
    const char16_t* const reader = u"pufferPopper::FixedObjectDefinition::State::read";
    // Every key is optional; a missing one keeps the State default, such as scales of (1, 1) and
    // popsBubbles true.
    bang::lookup(dictionary, NAME, bang::TYPE_SYMBOL, name, reader);
    bang::lookup(dictionary, POPS_BUBBLES, bang::TYPE_SYMBOL, popsBubbles, reader);
    // The procedure is kept as an array and handed to the script manager on contact.
    bang::lookup(dictionary, ON_CONTACT, bang::TYPE_ARRAY, onContact, reader);
    bang::lookup(dictionary, SKELETON, bang::TYPE_SYMBOL, skeleton, reader);
    bang::lookup(dictionary, SKELETON_SCALE, bang::TYPE_ARRAY, skeletonScale, reader);
    bang::lookup(dictionary, PARTICLE_SYSTEM, bang::TYPE_SYMBOL, particleSystem, reader);
    bang::lookup(dictionary, PARTICLE_SYSTEM_POSITION, bang::TYPE_ARRAY, particleSystemPosition, reader);
    bang::lookup(dictionary, PARTICLE_SYSTEM_SCALE, bang::TYPE_ARRAY, particleSystemScale, reader);
}

FixedObjectDefinition::~FixedObjectDefinition() { deleteStates(); }

void FixedObjectDefinition::deleteStates() {
    for (unsigned i = 0; i < m_states.size(); ++i) delete m_states.get(i);
    m_states.clear();
}

Symbol FixedObjectDefinition::typeName() const {
    static const Symbol NAME(u"fixed");
    return NAME;
}

void FixedObjectDefinition::read(const bang::Dictionary& dictionary) {
    static const Symbol STATES(u"states");
    // The base keys come first, so name, geometry and faceCamera are read even when "states" is
    // absent.
    ObjectDefinition::read(dictionary);
    bang::Array states;
    // Without an array "states", the earlier states stay; with one, they are all replaced.
    if (!bang::lookup(dictionary, STATES, bang::TYPE_ARRAY, states, DEFINITION_READER)) return;
    deleteStates();
    for (unsigned i = 0; i < states.size(); ++i) {
        const bang::Token& element = states.get(i);
        // A state is made for every element, even one that is not a dictionary, so state indices
        // match array positions. If element 2 is a number, state 2 still exists, with defaults.
        auto* state = new State();
        if (element.type() == bang::TYPE_DICT) {
            state->read(element.dictionary());
        } else {
            logReport(String(DEFINITION_READER) + u": state " + string::fromUInt(i) + u" is type '" +
                      bang::typeName(element.type()) + u"', should be type 'dictionary'; it keeps its defaults");
        }
        m_states.put(state);
    }
}

Object* FixedObjectDefinition::createObject() const { return new FixedObject(*this); }

// ---- path ----------------------------------------------------------------------------------------

PathObjectDefinition::~PathObjectDefinition() { delete m_billboard; }

Symbol PathObjectDefinition::typeName() const {
    static const Symbol NAME(u"path");
    return NAME;
}

void PathObjectDefinition::read(const bang::Dictionary& dictionary) {
    static const Symbol SKELETON(u"skeleton");
    static const Symbol BILLBOARD(u"billboard");
    ObjectDefinition::read(dictionary);
    bang::lookup(dictionary, SKELETON, bang::TYPE_SYMBOL, m_skeleton, DEFINITION_READER);
    bang::Dictionary billboard;
    // A new billboard replaces the old one only when "billboard" is a dictionary; otherwise the
    // earlier billboard, or null, stays.
    if (bang::lookup(dictionary, BILLBOARD, bang::TYPE_DICT, billboard, DEFINITION_READER)) {
        delete m_billboard;
        m_billboard = new Billboard3D();
        m_billboard->read(db(), billboard);
    }
}

Object* PathObjectDefinition::createObject() const { return new PathObject(*this); }

// ---- whirlpool -----------------------------------------------------------------------------------

Symbol WhirlpoolObjectDefinition::typeName() const {
    static const Symbol NAME(u"whirlpool");
    return NAME;
}

// Whirlpool has no keys of its own; the base read serves it.
Object* WhirlpoolObjectDefinition::createObject() const { return new WhirlpoolObject(*this); }

// ---- factory -------------------------------------------------------------------------------------

ObjectDefinition* createObjectDefinition(const bang::Dictionary& dictionary) {
    static const Symbol TYPE(u"type");
    static const Symbol FIXED(u"fixed");
    static const Symbol PATH(u"path");
    static const Symbol WHIRLPOOL(u"whirlpool");
    static const Symbol DEFAULT(u"default");
    Symbol type;
    bang::lookup(dictionary, TYPE, bang::TYPE_SYMBOL, type, u"pufferPopper::createObjectDefinition");
    ObjectDefinition* made = nullptr;
    // The type is compared against the four kind names. Anything else returns null after one log
    // line, and nothing is read.
    if (type == FIXED) {
        made = new FixedObjectDefinition();
    } else if (type == PATH) {
        made = new PathObjectDefinition();
    } else if (type == WHIRLPOOL) {
        made = new WhirlpoolObjectDefinition();
    } else if (type == DEFAULT) {
        made = new ObjectDefinition();
    } else {
        logReport(String(u"pufferPopper::createObjectDefinition: type '") + type.toNonNullString() +
                  u"' is no object kind (fixed, path, whirlpool, default); the definition is left out");
        return nullptr;
    }
    // read is virtual, so the chosen kind's own keys are read too.
    made->read(dictionary);
    return made;
}

}  // namespace pufferPopper
