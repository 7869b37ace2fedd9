#pragma once
// plant::Plant: one grown genetic plant: its DNA, its seed and the tree of
// placed pictures that the generator builds from them. Every shape decision
// is drawn from the plant's own seeded generator in a fixed order, so the
// same DNA and seed always give the same plant: a saved plant keeps only its
// DNA, seed and maturity, and reading rebuilds it draw by draw.
//
// The plant lives in a 2D space of its own: y up and away from the ground
// (y = 0), x across, angles in degrees. Every frame its maturity moves toward
// its destination, each part eases from nothing to its full size and angle
// inside its own growth window, the segments of each stem are chained tip to
// tail and a noise field makes stems, leaves and flowers wobble. The element
// budget limits how many pictures it shows.
//
// Saved form (write / read): "dna" (the DNA dictionary, always), "randomSeed"
// (always), "recursionDepth" (unless 0), "maturity", "destinationMaturity"
// (unless 0), "maturePerWatering", "matureRate" (unless 1). Reading
// regenerates, so the three drawn values come back from the seed.
//
// Data never makes a plant without end: a plant makes at most
// MAX_PARTS segments, leaves, flowers and crowns together and branches at
// most MAX_DEPTH deep; a stem has at least one segment; a part whose visual
// list is missing or empty is left out.

#include <cstdint>
#include <memory>
#include <vector>

#include "math/Color.h"
#include "math/Noise.h"
#include "math/Random.h"
#include "math/Rectangle.h"
#include "math/Vector2D.h"
#include "plant/DNA.h"

class KorveldDatabase;

namespace bang {
class Dictionary;
}
namespace math {
class BoundsCollector;
}
namespace video {
class Canvas;
}

namespace plant {

class Visual;

// One placed picture.
struct Element {
    Visual* visual = nullptr;
    bool flip = false;
    math::Vector2D position{0.0f, 0.0f};
    float scale = 1.0f;
    float angle = 0.0f;

    // The pictures it counts for the element budget.
    unsigned count() const;
    // The enclosing rectangle of the picture's corners in plant space; empty
    // for a scale of 0 or less.
    math::Rectangle drawnRectangle() const;
    void draw(video::Canvas& canvas) const;
    bool hitTest(const math::Vector2D& point) const;
    void collectBounds(math::BoundsCollector& collector) const;
};

// The stretch of maturity over which a part grows in.
struct GrowthWindow {
    float start = 0.0f;
    float end = 1.0f;
    float fraction = 0.0f;

    // Sets and returns the fraction at the maturity.
    float follow(float maturity);
};

struct Base {
    Element element;
    float fullScale = 1.0f;
    GrowthWindow window;
};

struct Segment {
    Element element;
    float relativeAngle = 0.0f;
    float relativeScale = 1.0f;
    GrowthWindow window;
    float currentAngle = 0.0f;
    float currentScale = 1.0f;
    float length = 0.0f;
    math::Vector2D start{0.0f, 0.0f};
    math::Vector2D end{0.0f, 0.0f};
};

struct Leaf {
    math::Vector2D attachPosition{0.0f, 0.0f};
    Element element;
    float angle = 0.0f;
    float scale = 1.0f;
    GrowthWindow window;
    bool visible = true;
    math::NoiseField wobble;
    float animationAngle = 0.0f;
};

struct Flower {
    math::Vector2D attachPosition{0.0f, 0.0f};
    std::unique_ptr<Element> inner;
    std::unique_ptr<Element> outer;
    Color colorInner{1.0f, 1.0f, 1.0f, 1.0f};
    Color colorOuter{1.0f, 1.0f, 1.0f, 1.0f};
    float angle = 0.0f;
    float scale = 1.0f;
    GrowthWindow window;
    bool visible = true;
    math::NoiseField wobble;
    float animationAngle = 0.0f;

    unsigned count() const;
};

struct Crown {
    std::unique_ptr<Element> foliage;
    std::vector<Flower> flowers;
    float angle = 0.0f;
    float scale = 1.0f;
    GrowthWindow window;
    math::Vector2D position{0.0f, 0.0f};

    unsigned count() const;
};

struct Stem {
    math::Vector2D attachPosition{0.0f, 0.0f};
    float angle = 0.0f;
    float scale = 1.0f;
    std::vector<std::unique_ptr<Stem>> children;
    std::vector<Segment> segments;
    std::vector<Leaf> leaves;
    std::vector<Flower> flowers;
    std::unique_ptr<Crown> crown;
    bool visible = true;
    math::NoiseField wobble;
    float animationAngle = 0.0f;
    math::Vector2D attachPoint{0.0f, 0.0f};

    // Its segments, leaves, flowers and crown (not its children).
    unsigned ownCount() const;
};

class Plant {
public:
    static constexpr unsigned MAX_PARTS = 20000;
    static constexpr unsigned MAX_DEPTH = 16;

    // Takes the DNA; regenerates; applies the element budget.
    Plant(DNA* dna, unsigned elementLimit, std::uint32_t seed);
    ~Plant();
    Plant(const Plant&) = delete;
    Plant& operator=(const Plant&) = delete;

    // The saved form above.
    void read(KorveldDatabase* database, const bang::Dictionary& dictionary);
    void write(bang::Dictionary& dictionary) const;
    // Rebuilds every part from the DNA and the seed, then lays it out.
    void regenerate();

    // ---- growth and drawing ---------------------------------------------------------------------
    void update(float dt);
    void setDestinationMaturity(float value, bool immediately);
    void water();
    void render(video::Canvas& canvas) const;
    bool hitTest(const math::Vector2D& point) const;
    void collectBounds(math::BoundsCollector& collector) const;
    // A crown of a visible stem chosen with the run-time generator, else the
    // base point of (0, 0.5).
    math::Vector2D randomCrownPoint() const;
    void applyElementBudget(unsigned limit);

    // ---- fields ----------------------------------------------------------------------------------
    const DNA& dna() const { return *m_dna; }
    std::uint32_t randomSeed() const { return m_randomSeed; }
    unsigned recursionDepth() const { return m_recursionDepth; }
    float maturity() const { return m_maturity; }
    float destinationMaturity() const { return m_destinationMaturity; }
    float maturePerWatering() const { return m_maturePerWatering; }
    float matureRate() const { return m_matureRate; }
    float time() const { return m_time; }
    unsigned elementCount() const { return m_elementCount; }
    bool isOverBudget() const { return m_overBudget; }
    unsigned elementLimit() const { return m_elementLimit; }
    const Base* base() const { return m_base.get(); }
    const std::vector<std::unique_ptr<Stem>>& stems() const { return m_stems; }
    std::vector<std::unique_ptr<Stem>>& stems() { return m_stems; }
    // The point where a trunk stem at the position stands on the base.
    math::Vector2D basePoint(const math::Vector2D& position) const;

private:
    // ---- generation ------------------------------------------------------------------------------
    bool roomForPart() const { return m_partsMade < MAX_PARTS; }
    std::vector<math::Vector2D> attachmentPositions(const DNA::Attachment& gene);
    Visual* pickVisual(Symbol name);
    void growStem(Stem& stem, const DNA::Branch& gene, unsigned depth);
    void makeFlower(std::vector<Flower>& into, const math::Vector2D& position, float angle, float scale,
                    float animationSpeed, float animationAngle);
    std::unique_ptr<Crown> makeCrown(float angle, float scale);
    GrowthWindow drawWindow(float earliest, float latest, float shortest, float longest);

    // ---- lay-out -----------------------------------------------------------------------------------
    void layOut();
    void updateStem(Stem& stem, float angleOffset);
    void updateSegment(Segment& segment, float angleOffset);
    template <typename Part>
    void easePart(Part& part, float angleOffset, float& angle, float& scale);
    void updateLeaf(Leaf& leaf, float angleOffset);
    void updateFlower(Flower& flower, float angleOffset);
    void updateCrown(Crown& crown, float angleOffset);
    void stemBudget(Stem& stem, unsigned limit);

    std::unique_ptr<DNA> m_dna;
    std::uint32_t m_randomSeed;
    math::Random m_random;
    unsigned m_recursionDepth = 0;
    float m_maturity = 0.0f;
    float m_destinationMaturity = 0.0f;
    float m_maturePerWatering = 1.0f;
    float m_matureRate = 1.0f;
    float m_time = 0.0f;
    unsigned m_elementCount = 0;
    bool m_overBudget = false;
    std::unique_ptr<Base> m_base;
    std::vector<std::unique_ptr<Stem>> m_stems;
    unsigned m_elementLimit;
    unsigned m_partsMade = 0;
};

// The angle and scale of a stem at a position along it, from the segments'
// nominal lengths (used while growing, before any lay-out).
float stemAngleAt(const Stem& stem, const math::Vector2D& position);
float stemScaleAt(const Stem& stem, const math::Vector2D& position);
// The point of a laid-out stem at a position along it.
math::Vector2D stemPointAt(const Stem& stem, const math::Vector2D& position);
// The point of a crown at a position of its picture.
math::Vector2D crownPointAt(const Crown& crown, const math::Vector2D& position);

}  // namespace plant
