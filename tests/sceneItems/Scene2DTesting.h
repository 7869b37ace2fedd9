#pragma once
// What the 2D scene, character and insect tests share: skeleton services that
// make a stand-in skeleton for any name and write one line for each one they
// are asked to draw (its name, the time, where the canvas puts its origin and
// its two axes, and the colour on top of the stack), and particle-system
// services that count what is asked of each system.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "math/Matrix.h"
#include "scene/ComponentServices.h"
#include "sceneItems/SceneItemsTesting.h"

namespace scene2d_testing {

using namespace sceneitems_testing;

// A value rounded to 1/1000, without a negative zero.
inline double tidy(float value) {
    const double rounded = std::round(static_cast<double>(value) * 1000.0) / 1000.0;
    return rounded == 0.0 ? 0.0 : rounded;
}

struct StandInSkeleton {
    std::string name;
};

class RecordingSkeletons : public game::SkeletonServices {
public:
    animation::Skeleton* skeleton(Database*, Symbol name) override {
        const std::string key = name.toString().toUtf8();
        auto found = m_kept.find(key);
        if (found == m_kept.end()) found = m_kept.emplace(key, std::make_unique<StandInSkeleton>(StandInSkeleton{key})).first;
        return reinterpret_cast<animation::Skeleton*>(found->second.get());
    }
    float duration(animation::Skeleton& skeleton) override {
        auto found = durations.find(of(skeleton).name);
        return found == durations.end() ? 0.0f : found->second;
    }
    // "name t=1 at=(x,y) x=(a,b) y=(c,d) rgba=(r,g,b,a)": where the canvas puts
    // the skeleton's origin and its unit axes (relative to the origin).
    void render(animation::Skeleton& skeleton, float time, video::Canvas& canvas) override {
        const math::Matrix& m = canvas.topMatrix(video::Canvas::WORLD);
        const math::Vector3D o = m.transformPoint(math::Vector3D(0, 0, 0));
        const math::Vector3D x = m.transformPoint(math::Vector3D(1, 0, 0));
        const math::Vector3D y = m.transformPoint(math::Vector3D(0, 1, 0));
        const Color c = canvas.topColor();
        char text[256];
        std::snprintf(text, sizeof(text), "%s t=%g at=(%g,%g) x=(%g,%g) y=(%g,%g) rgba=(%g,%g,%g,%g)",
                      of(skeleton).name.c_str(), tidy(time), tidy(o.x), tidy(o.y), tidy(x.x - o.x), tidy(x.y - o.y),
                      tidy(y.x - o.x), tidy(y.y - o.y), tidy(c.m_r), tidy(c.m_g), tidy(c.m_b), tidy(c.m_a));
        drawn.push_back(text);
        colorDepths.push_back(canvas.colorStackSize());
    }
    static StandInSkeleton& of(animation::Skeleton& skeleton) { return *reinterpret_cast<StandInSkeleton*>(&skeleton); }

    std::vector<std::string> drawn;
    // The colour stack's size at each drawing.
    std::vector<unsigned> colorDepths;
    std::map<std::string, float> durations;

private:
    std::map<std::string, std::unique_ptr<StandInSkeleton>> m_kept;
};

struct StandInParticles {
    std::string name;
    float updated = 0.0f;
    int renders = 0;
};

class RecordingParticles : public game::ParticleSystemServices {
public:
    ParticleSystem* create(Database*, Symbol name) override {
        made.push_back(std::make_unique<StandInParticles>(StandInParticles{name.toString().toUtf8()}));
        return reinterpret_cast<ParticleSystem*>(made.back().get());
    }
    void destroy(ParticleSystem* system) override { ++destroyed; }
    void update(ParticleSystem& system, float step) override { of(system).updated += step; }
    void render(ParticleSystem& system, video::Canvas&) override { ++of(system).renders; }
    static StandInParticles& of(ParticleSystem& system) { return *reinterpret_cast<StandInParticles*>(&system); }

    std::vector<std::unique_ptr<StandInParticles>> made;
    int destroyed = 0;
};

// The scene-item fixture with the recording skeleton services installed.
class Scene2DFixture : public SceneItemsTest {
public:
    void SetUp() override {
        SceneItemsTest::SetUp();
        auto services = std::make_unique<RecordingSkeletons>();
        skeletons = services.get();
        game::installSkeletonServices(std::move(services));
    }
    void TearDown() override {
        game::installSkeletonServices(nullptr);
        SceneItemsTest::TearDown();
    }

    RecordingSkeletons* skeletons = nullptr;
};

}  // namespace scene2d_testing
