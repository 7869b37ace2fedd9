#pragma once
// What the motion and route tests share, on top of the animal test kit:
// - islands of flat ground under a sea of a chosen level and gravity, with a
//   10 by 10 grid of cells 20 apart from (-100, ., 80), and a shore island
//   whose ground steps from 0 (x below -10) up to 100 (x from 0);
// - animal kinds with the actions the motions play (with and without the
//   actions for leaving a hanging pose), and their animals;
// - attach lines of straight segments, with a definition when their sides
//   matter;
// - a path target that logs its deletion.

#include <memory>
#include <string>
#include <vector>

#include "animal/Action.h"
#include "animal/AnimalPath.h"
#include "animal/AnimalTesting.h"
#include "animal/Motion.h"
#include "island/Area.h"
#include "island/IslandDefinition.h"
#include "item/AttachLine.h"

namespace animal_testing {

// Every action a motion plays or tests for, and the postures of lines.
inline const char16_t* const ROUTE_ACTIONS =
    u"default: ( ) walk: ( ) swimUnderwater: ( ) jumpWindup: ( ) jump: ( ) jumpLand: ( ) hang: ( ) "
    u"brachiate: ( ) none: ( ) stand: ( ) cling: ( ) ";

class RouteFixture : public AnimalFixture {
protected:
    void TearDown() override {
        animals.clear();
        AnimalFixture::TearDown();
    }

    // The island "flat" (ground at seaFloor) or "shore" (ground stepping
    // from 0 to 100 across x = -10 .. 0), current.
    island::Island* makeWorld(float seaFloor, float seaLevel, float gravity, bool shore = false) {
        if (shore) {
            EXPECT_TRUE(writeHeightPng(dir.file("step.png"), 20, 20, "0 if x < 10 else 255"));
        }
        const std::string keys = "seaFloor: " + std::to_string(seaFloor) + " seaLevel: " + std::to_string(seaLevel) +
                                 " gravity: " + std::to_string(gravity) +
                                 " gridSize: [ 10 10 ] gridScale: 20 gridOrigin: [ -100 0 80 ]" +
                                 (shore ? " landMasses: [ ( scale: [ 10 100 10 ] heightSurface: \"step.png\" ) ]"
                                        : "");
        const std::u16string definitions = u"[ ( name: 'world' " + std::u16string(keys.begin(), keys.end()) + u" ) ]";
        island::Island* made = makeIslands(definitions.c_str(), u"[ ( definition: 'world' ) ]");
        if (made) fixCamera(made->camera());
        return made;
    }

    // An animal kind with the speeds and the motions' actions, and extra
    // actions given as script text.
    animal::AnimalDefinition* addMover(const char16_t* name, float walkSpeed, float swimSpeed, float jumpSpeed,
                                       const char16_t* extraActions = u"") {
        auto number = [](float value) {
            const std::string text = std::to_string(value);
            return std::u16string(text.begin(), text.end());
        };
        const std::u16string script = u"( name: '" + std::u16string(name) + u"' walkSpeed: " + number(walkSpeed) +
                                      u" swimSpeed: " + number(swimSpeed) + u" jumpSpeed: " + number(jumpSpeed) +
                                      u" actions: ( " + ROUTE_ACTIONS + extraActions + u" ) )";
        return addDefinition(script.c_str());
    }

    // An animal of the kind at the point (not on the island; the fixture owns it).
    animal::Animal& animalAt(animal::AnimalDefinition* kind, const math::Vector3D& point) {
        animals.emplace_back(kind->createAnimal());
        animals.back()->setPosition(point);
        return *animals.back();
    }

    island::Area& area() { return *island::Islands::instance().currentIsland()->area(); }

    static std::string actionOf(const animal::Animal& animal) {
        return animal.action() ? utf8(animal.action()->name()) : std::string("(none)");
    }

    std::vector<std::unique_ptr<animal::Animal>> animals;
};

// A line of straight segments whose definition offers the sides given (an
// array of names as script text) and everything else.
class SidedLine {
public:
    SidedLine(const bang::Dictionary& definition, std::vector<math::Vector3D> points) : line(&kind, nullptr) {
        kind.read(definition);
        line.setWorldPoints(std::move(points));
    }
    item::AttachLineDefinition kind;
    item::AttachLine line;
};

// A target on a node that logs "target deleted" when it goes.
class LoggingNodeTarget : public animal::AnimalPathTargetNode {
public:
    using animal::AnimalPathTargetNode::AnimalPathTargetNode;
    ~LoggingNodeTarget() override { g_animalLog.push_back("target deleted"); }
};

}  // namespace animal_testing
