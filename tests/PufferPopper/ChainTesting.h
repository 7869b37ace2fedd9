#pragma once
// What the chain, matching and track tests share: a normal level of the test
// data with a straight path along x from 0 (distances along it are its x),
// and chains set up bubble by bubble at exact distances.

#include <memory>
#include <vector>

#include "PufferPopper/source/Bubble.h"
#include "PufferPopper/source/Chain.h"
#include "PufferPopper/source/Path.h"
#include "PufferPopperTesting.h"

namespace pufferpopper_testing {

class ChainTest : public PufferPopperTest {
protected:
    // The level of the script text and a straight path `length` long.
    pufferPopper::Level& startLevel(const char16_t* levelScript = u"( )", float length = 100.0f) {
        pufferPopper::Level& level = readLevel(levelScript);
        const std::string points = "[ [ -1 0 0 ] [ 0 0 0 ] [ " + std::to_string(length) + " 0 0 ] [ " +
                                   std::to_string(length + 1.0f) + " 0 0 ] ]";
        path.reset(pufferPopper::createPath(dictionary(
            string::fromUtf8("( type: 'bspline' spline: ( type: 'catmullRom3D' points: " + points + " ) )").text())));
        return level;
    }
    // Fills the chain (made on the path) with bubbles of the colours, radius
    // 0.5, from the distance along the path, a unit apart.
    static void fillChain(pufferPopper::Chain& chain, const pufferPopper::Path& along,
                          const std::vector<std::int32_t>& colors, float from) {
        float distance = from;
        for (std::int32_t color : colors) {
            pufferPopper::Bubble bubble;
            bubble.setColor(color);
            bubble.setRadius(0.5f);
            bubble.setTargetRadius(0.5f);
            bubble.setDistance(distance);
            bubble.setPosition(along.pointAt(distance));
            chain.appendBubble(bubble);
            distance += 1.0f;
        }
    }
    // A chain that has brought out all its bubbles (none) and holds bubbles of
    // the colours, radius 0.5, touching each other from the puffer at 0.
    std::unique_ptr<pufferPopper::Chain> chainOf(const std::vector<std::int32_t>& colors, float firstDistance = 1.0f) {
        auto chain = std::make_unique<pufferPopper::Chain>(*path, 0);
        fillChain(*chain, *path, colors, firstDistance);
        return chain;
    }
    // A chain on the track holding bubbles of the colours from the distance
    // along its path, a unit apart; the track owns it.
    static pufferPopper::Chain& placeChain(pufferPopper::Track& track, const std::vector<std::int32_t>& colors,
                                           float from) {
        auto* chain = new pufferPopper::Chain(*track.path(), 0);
        fillChain(*chain, *track.path(), colors, from);
        track.addChain(chain);
        return *chain;
    }
    // The colours of the chain's bubbles, from the puffer.
    static std::vector<std::int32_t> colorsOf(const pufferPopper::Chain& chain) {
        std::vector<std::int32_t> colors;
        for (std::uint32_t i = 0; i < chain.bubbleCount(); ++i) colors.push_back(chain.bubbleAt(i).color());
        return colors;
    }
    static void run(pufferPopper::Chain& chain, int updates) {
        for (int i = 0; i < updates; ++i) chain.update(STEP);
    }

    std::unique_ptr<pufferPopper::Path> path;
};

}  // namespace pufferpopper_testing
