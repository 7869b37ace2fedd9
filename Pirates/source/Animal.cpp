/*
 * Keeps which skeleton an animal shows and how long it has played, and draws it facing the camera.
 * setAnimation goes through the kind's action table into setSkeleton, which restarts the time only
 * when the skeleton changes. createAnimal looks up the kind in the engine and chooses the class by
 * name.
 */
#include "Pirates/source/Animal.h"

#include "Pirates/source/AnimalDefinition.h"
#include "Pirates/source/Horatio.h"
#include "Pirates/source/Pirates.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "animation/SkeletonTable.h"
#include "bang/KorveldDatabase.h"
#include "misc/Log.h"
#include "video/Camera.h"
#include "video/Canvas.h"

namespace pirates {

Animal::Animal(AnimalDefinition* definition) : m_definition(definition) {}

Animal::~Animal() = default;

void Animal::setAnimation(Symbol action) {
    if (!m_definition) return;
    // The action is mapped through the kind's skeletons dictionary; an animal without a kind keeps
    // its current skeleton.
    setSkeleton(animation::SkeletonTable(m_definition->skeletons).skeleton(action));
}

void Animal::setSkeleton(Symbol name) {
    if (name == m_skeletonName) return;
    m_skeletonName = name;
    m_time = 0.0f;
}

void Animal::render3D(video::Canvas& canvas, Symbol pass) {
    KorveldDatabase* database = db();
    // Only the empty pass draws, and nothing is drawn without a database or a skeleton name.
    if (pass != Symbol::empty() || !database || m_skeletonName == Symbol::empty()) return;
    animation::Skeleton* skeleton = database->skeletonManager()->skeleton(m_skeletonName);
    if (!skeleton) return;
    const float scale = m_definition ? m_definition->artScale : 1.0f;
    skeleton->pose(m_time);
    canvas.pushMatrix();
    canvas.applyTransform(worldTransform());
    // The camera's rotation after the world transform turns the flat skeleton to face the viewer;
    // the scale touches only x and y.
    if (video::Camera* camera = canvas.camera()) camera->applyRotation(canvas);
    canvas.scale(scale, scale, 1.0f);
    skeleton->render(canvas);
    canvas.popMatrix();
}

Animal* createAnimal(Symbol name) {
    static const Symbol horatio(u"horatio");
    Pirates* engine = currentEngine();
    AnimalDefinition* definition = engine ? engine->animalDefinition(name) : nullptr;
    if (!definition) {
        logReportf(u"pirates::createAnimal: no animal '%s' is defined; the cannon stands unmanned",
                   name.toNonNullString().text());
        return nullptr;
    }
    // "horatio" gets a Horatio with the same kind; every other name gets a plain Animal.
    if (name == horatio) return new Horatio(definition);
    return new Animal(definition);
}

}  // namespace pirates
