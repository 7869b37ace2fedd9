#pragma once
// What the level uses before the raft builder is built: the builder takes no
// input, deals nothing and is finished as soon as it is asked.

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/EventHandler.h"
#include "math/Vector3D.h"
#include "misc/Symbol.h"

namespace video {
class Canvas;
}

namespace pirates {

class BubbleEmitter;
class Level;

// The build phase: finished at once. It holds the penguin and the bubbles
// already (Penguin.h, Bubbles.h).
class RaftBuilder : public framework::EventHandler {
public:
    class Penguin;

    RaftBuilder();
    ~RaftBuilder() override;
    RaftBuilder(const RaftBuilder&) = delete;
    RaftBuilder& operator=(const RaftBuilder&) = delete;

    // Made on first use.
    Penguin& penguin();
    BubbleEmitter& bubbles() { return *m_bubbles; }

    void loadBuildPickups() {}
    void beginBuild(const math::Vector3D& from) {
        ++m_buildsBegun;
        m_from = from;
    }
    void update(float step) {}
    bool isFinished() const { return true; }
    unsigned trayPieceCount() const { return 0; }
    void render(video::Canvas& canvas) {}
    void renderPlacementPreview(video::Canvas& canvas) {}
    void renderHint(video::Canvas& canvas) {}

    unsigned buildsBegun() const { return m_buildsBegun; }
    const math::Vector3D& beganFrom() const { return m_from; }

private:
    unsigned m_buildsBegun = 0;
    math::Vector3D m_from;
    std::unique_ptr<Penguin> m_penguin;
    std::unique_ptr<BubbleEmitter> m_bubbles;
};

namespace standin {

// The pieces the builder was last asked to deal, and where they appear.
struct DealtPieces {
    unsigned requests = 0;
    unsigned count = 0;
    math::Vector3D at;
};
DealtPieces& lastDealtPieces();
void addPieces(unsigned count, const math::Vector3D& at);

}  // namespace standin
}  // namespace pirates
