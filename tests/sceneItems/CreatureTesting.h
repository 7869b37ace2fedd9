#pragma once
// What the creature tests (fish, schools, octopus, snake) share: skeletons of
// their own in the asset database's skeleton manager, read from script text,
// and a camera on the canvas.

#include <gtest/gtest.h>

#include <string>

#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "bang/KorveldDatabase.h"
#include "math/Random.h"
#include "sceneItems/SceneItemsTesting.h"
#include "support/TestSupport.h"
#include "video/Camera.h"

namespace creature_testing {

inline float distance(const math::Vector3D& a, const math::Vector3D& b) { return (a - b).length(); }

using namespace sceneitems_testing;

class CreatureTest : public SceneItemsTest {
public:
    void SetUp() override {
        SceneItemsTest::SetUp();
        math::seedRandom(1234);
    }
    void TearDown() override {
        canvas.clearViewCamera();
        canvas.setCamera(nullptr);
        SceneItemsTest::TearDown();
    }

    // The manager's skeleton of the name, read from the script's dictionary:
    // its record is written as the skeleton's file of the data folder, which
    // the manager reads when the skeleton is first asked for.
    animation::Skeleton* addSkeleton(const char16_t* name, const std::string& script) {
        animation::Skeleton made;
        made.read(database, dictionary(script));
        const std::string path = dir.file("config/skeletons/" + String(name).toUtf8() + ".bin");
        testing_support::writeFile(path, "");   // makes the folders
        const std::string bytes = testing_support::writtenBytes(
            [&](std::FILE* file) { return made.serialize(database, file); }, path);
        EXPECT_FALSE(bytes.empty()) << script;
        return database->skeletonManager()->skeleton(Symbol(name));
    }
    // A skeleton of one node drawing a picture of its own texture (of the same
    // name as the skeleton), `width` by `height`, centred on the origin.
    animation::Skeleton* addPictureSkeleton(const char16_t* name, float width, float height) {
        addPicture(name, width, height);
        const std::string text = String(name).toUtf8();
        return addSkeleton(name, "( name: '" + text + "' root: ( name: 'picture' billboardChannel: ( billboard: "
                                                      "( prototype: '" +
                                     text + "' ) ) ) )");
    }

    video::Camera camera;
};

}  // namespace creature_testing
