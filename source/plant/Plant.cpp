/*
 * Grows a plant's tree of placed parts from its DNA and a seed, and saves or restores what is
 * needed to grow the same tree again. Construction and read both end with regenerate and then the
 * element budget. regenerate reseeds the plant's generator, draws the three per-plant values, then
 * the base, the trunk stems and, through growStem's recursion, each stem's segments, branches,
 * leaves, flowers and crown. Every shape choice, including picking a visual, is a draw from
 * m_random in a fixed order, so adding, removing or reordering a draw changes every plant grown
 * from an existing seed. m_partsMade is shared by the growing methods and stops growth at
 * MAX_PARTS parts.
 */
#include "plant/Plant.h"

#include <algorithm>
#include <cmath>

#include "bang/Conversion.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "plant/PlantVisuals.h"

namespace plant {

namespace {

// Passed as the reader name to every bang::lookup in this file.
constexpr const char16_t* PLANT_READER = u"plant::Plant::read";

// Pins a maturity read from the dictionary to [0, 1]: 1.4 gives 1 and -0.2 gives 0.
float clampToUnit(float value) { return std::min(std::max(value, 0.0f), 1.0f); }

// Each axis is pinned to [-1, 1], so (1.5, -3) becomes (1, -1); leaves and flowers use it, trunk
// and branch positions are stored as drawn.
math::Vector2D clampedAttachPosition(const math::Vector2D& position) {
    return math::Vector2D(std::min(std::max(position.x, -1.0f), 1.0f), std::min(std::max(position.y, -1.0f), 1.0f));
}

// A saved whole number: the low 32 bits of a number that fits 64 bits, else 0.
bool readPlantWhole(const bang::Dictionary& dictionary, const char16_t* key, std::uint32_t& out) {
    float number = 0.0f;
    // A missing or non-number key returns false and leaves out as it was.
    if (!bang::lookup(dictionary, Symbol(key), bang::TYPE_NUM, number, PLANT_READER)) return false;
    // Fractions truncate toward zero (3.7 gives 3), and -1 passes through int64 as -1 and wraps to
    // 4294967295; infinity, NaN or a magnitude of 9e18 or more gives 0.
    out = std::isfinite(number) && std::fabs(number) < 9.0e18f
              ? static_cast<std::uint32_t>(static_cast<std::int64_t>(number))
              : 0u;
    return true;
}

// Finds the segment that holds fraction position.y of the stem's nominal length and returns
// measure of it. For example, nominal lengths 2 and 3 give a total of 5; y = 0.5 gives d = 2.5,
// the first segment (2) is too short, d drops to 0.5 and the second is chosen, while y = 0.4 gives
// d = 2 and the first. x is ignored, and a y above 1 falls through to the last segment.
template <typename Measure>
float alongStemNominal(const Stem& stem, const math::Vector2D& position, float fallback, Measure measure) {
    if (stem.segments.empty()) return fallback;
    const auto nominal = [](const Segment& segment) {
        // Nominal length is the picture height times relativeScale; a segment without a visual
        // counts 0.
        return (segment.element.visual ? segment.element.visual->height() : 0.0f) * segment.relativeScale;
    };
    float total = 0.0f;
    for (const Segment& segment : stem.segments) total += nominal(segment);
    float d = total * position.y;
    for (const Segment& segment : stem.segments) {
        const float length = nominal(segment);
        if (length >= d) return measure(segment);
        d -= length;
    }
    return measure(stem.segments.back());
}

}  // namespace

// ---- the placed parts ------------------------------------------------------------------------------

float GrowthWindow::follow(float maturity) {
    // Linear inside the window: start 0.2, end 0.4 and maturity 0.3 give 0.5. The division runs
    // only when start < maturity < end, so a zero-width or reversed window never divides by zero.
    if (maturity <= start)
        fraction = 0.0f;
    else if (maturity >= end)
        fraction = 1.0f;
    else
        fraction = (maturity - start) / (end - start);
    return fraction;
}

float stemAngleAt(const Stem& stem, const math::Vector2D& position) {
    // Because each segment's relativeAngle already adds up all earlier segments, this is the
    // absolute angle of the segment found; a stem without segments gives its own angle.
    return alongStemNominal(stem, position, stem.angle, [](const Segment& s) { return s.relativeAngle; });
}

float stemScaleAt(const Stem& stem, const math::Vector2D& position) {
    // relativeScale is likewise the product of all earlier segment scales; a stem without segments
    // gives its own scale.
    return alongStemNominal(stem, position, stem.scale, [](const Segment& s) { return s.relativeScale; });
}

// ---- the plant -------------------------------------------------------------------------------------

Plant::Plant(DNA* dna, unsigned elementLimit, std::uint32_t seed)
    : m_dna(dna ? dna : new DNA()), m_randomSeed(seed), m_elementLimit(elementLimit) {
    // The plant owns the DNA through m_dna, and a null dna gets a new default DNA. The budget
    // needs the parts that regenerate builds, so it must come second.
    regenerate();
    applyElementBudget(m_elementLimit);
}

// The owning pointers free the DNA, the base and the whole stem tree.
Plant::~Plant() = default;

void Plant::read(KorveldDatabase* database, const bang::Dictionary& dictionary) {
    bang::Dictionary genes;
    if (bang::lookup(dictionary, Symbol(u"dna"), bang::TYPE_DICT, genes, PLANT_READER)) {
        // The new DNA is read completely before it replaces the old one; without a "dna" entry the
        // current DNA stays.
        auto replaced = std::make_unique<DNA>();
        replaced->read(database, genes);
        m_dna = std::move(replaced);
    }
    // Without the key the current seed stays.
    readPlantWhole(dictionary, u"randomSeed", m_randomSeed);
    std::uint32_t depth = m_recursionDepth;
    if (readPlantWhole(dictionary, u"recursionDepth", depth)) m_recursionDepth = depth;
    // Without the key maturity keeps its current value.
    if (bang::lookup(dictionary, Symbol(u"maturity"), bang::TYPE_NUM, m_maturity, PLANT_READER))
        m_maturity = clampToUnit(m_maturity);
    if (bang::lookup(dictionary, Symbol(u"destinationMaturity"), bang::TYPE_NUM, m_destinationMaturity,
                     PLANT_READER))
        m_destinationMaturity = clampToUnit(m_destinationMaturity);
    bang::lookup(dictionary, Symbol(u"maturePerWatering"), bang::TYPE_NUM, m_maturePerWatering, PLANT_READER);
    bang::lookup(dictionary, Symbol(u"matureRate"), bang::TYPE_NUM, m_matureRate, PLANT_READER);
    // regenerate reseeds from m_randomSeed and does not touch maturity, so the rebuilt tree
    // depends only on the DNA and seed read above, and its lay-out uses the maturity read here.
    regenerate();
    applyElementBudget(m_elementLimit);
}

// Keys whose values match the member initializers (0 for depth and maturities, 1 for the rates)
// are left out; "dna" and "randomSeed" are always written.
void Plant::write(bang::Dictionary& dictionary) const {
    bang::Dictionary genes;
    m_dna->write(genes);
    dictionary.insert(Symbol(u"dna"), bang::Token(genes));
    // Whole numbers go out as float tokens, which readPlantWhole turns back into whole numbers.
    dictionary.insert(Symbol(u"randomSeed"), bang::Token(static_cast<float>(m_randomSeed)));
    if (m_recursionDepth != 0)
        dictionary.insert(Symbol(u"recursionDepth"), bang::Token(static_cast<float>(m_recursionDepth)));
    if (m_maturity != 0.0f) dictionary.insert(Symbol(u"maturity"), bang::Token(m_maturity));
    if (m_destinationMaturity != 0.0f)
        dictionary.insert(Symbol(u"destinationMaturity"), bang::Token(m_destinationMaturity));
    if (m_maturePerWatering != 1.0f)
        dictionary.insert(Symbol(u"maturePerWatering"), bang::Token(m_maturePerWatering));
    if (m_matureRate != 1.0f) dictionary.insert(Symbol(u"matureRate"), bang::Token(m_matureRate));
}

// ---- generation ------------------------------------------------------------------------------------

Visual* Plant::pickVisual(Symbol name) { return PlantVisuals::instance().pick(name, m_random); }

GrowthWindow Plant::drawWindow(float earliest, float latest, float shortest, float longest) {
    GrowthWindow window;
    window.start = m_random.nextFloat(earliest, latest - shortest);
    const float length = m_random.nextFloat(shortest, std::min(longest, latest - window.start));
    window.end = window.start + length;
    return window;
}

std::vector<math::Vector2D> Plant::attachmentPositions(const DNA::Attachment& gene) {
    std::vector<math::Vector2D> positions;
    // The drawn count is capped by the parts still allowed; the ternary gives 0 instead of an
    // unsigned wrap once m_partsMade has reached MAX_PARTS. The count is drawn even when the cap
    // then applies.
    const unsigned n = std::min(gene.numAttachments.random(m_random), roomForPart() ? MAX_PARTS - m_partsMade : 0u);
    if (n == 0) return positions;
    positions.reserve(n);
    // Even spacing uses no draws and puts every position on x = 0 from the first y to the second
    // inclusive: 0.2 to 0.8 with n = 4 gives 0.2, 0.4, 0.6, 0.8. One position falls through to the
    // random path.
    if (gene.spaceConstant && n > 1) {
        const float first = gene.yRange.m_first;
        const float second = gene.yRange.m_second;
        for (unsigned i = 0; i < n; ++i)
            positions.emplace_back(0.0f, first + static_cast<float>(i) * (second - first) / static_cast<float>(n - 1));
        return positions;
    }
    for (unsigned i = 0; i < n; ++i) {
        // y is drawn before x for each position; swapping them changes every later draw.
        const float y = gene.yRange.random(m_random);
        const float x = gene.xRange.random(m_random);
        positions.emplace_back(x, y);
    }
    return positions;
}

void Plant::regenerate() {
    m_stems.clear();
    m_base.reset();
    // Each regeneration starts with the full MAX_PARTS room.
    m_partsMade = 0;
    // Reseeding first makes every rebuild from the same DNA and seed replay the same draws.
    m_random.setSeed(m_randomSeed);
    // These three draws always come first, before any part.
    m_recursionDepth = m_dna->recursionDepth.random(m_random);
    m_maturePerWatering = m_dna->maturePerWatering.random(m_random);
    m_matureRate = m_dna->matureRate.random(m_random);

    // A base exists only if it is named and a visual is picked; it is not counted in m_partsMade.
    if (m_dna->base.visual != Symbol::empty()) {
        if (Visual* visual = pickVisual(m_dna->base.visual)) {
            m_base = std::make_unique<Base>();
            m_base->element.visual = visual;
            m_base->fullScale = m_dna->base.scale.random(m_random);
            m_base->window.start = 0.0f;
            // The base is full grown somewhere between maturity 0.3 and 0.6.
            m_base->window.end = m_random.nextFloat(0.3f, 0.6f);
        }
    }

    const DNA::Branch& trunk = m_dna->trunk;
    if (trunk.visual != Symbol::empty()) {
        for (const math::Vector2D& position : attachmentPositions(trunk)) {
            if (!roomForPart()) break;
            auto stem = std::make_unique<Stem>();
            stem->attachPosition = position;
            stem->angle = trunk.angle.random(m_random);
            stem->scale = trunk.scale.random(m_random);
            stem->wobble.m_speed = trunk.animationSpeed.random(m_random);
            stem->animationAngle = trunk.animationAngle.random(m_random);
            // Kept because the stem is moved into m_stems before the twin is made.
            const float angle = stem->angle;
            const float scale = stem->scale;
            growStem(*stem, trunk, 0);
            m_stems.push_back(std::move(stem));
            // The twin mirrors the angle and keeps the scale, but draws its own wobble speed and
            // amplitude.
            if (trunk.mirror && roomForPart()) {
                auto twin = std::make_unique<Stem>();
                twin->attachPosition = position;
                twin->angle = -angle;
                twin->scale = scale;
                twin->wobble.m_speed = trunk.animationSpeed.random(m_random);
                twin->animationAngle = trunk.animationAngle.random(m_random);
                growStem(*twin, trunk, 0);
                m_stems.push_back(std::move(twin));
            }
        }
    }
    // Lays the new parts out at the current maturity so their positions are set before any draw or
    // hit test.
    layOut();
}

void Plant::growStem(Stem& stem, const DNA::Branch& gene, unsigned depth) {
    // A stem has at least one segment.
    const unsigned n = std::max(1u, std::min(gene.numSegments.random(m_random), MAX_PARTS));
    // Segments stop early when room runs out, when no visual is picked, or after the first segment
    // whose visual is not marked chain.
    for (unsigned i = 0; i < n && roomForPart(); ++i) {
        Visual* visual = pickVisual(gene.visual);
        if (!visual) break;
        Segment segment;
        segment.element.visual = visual;
        // The first segment takes the stem's scale and angle; later ones compound, scales
        // multiplying and angles adding. Stem scale 1 and angle 10 with segment draws 0.8 and 5
        // give 0.8, 15, then 0.64, 20.
        if (stem.segments.empty()) {
            segment.relativeScale = stem.scale;
            segment.relativeAngle = stem.angle;
        } else {
            const float s = gene.segmentScale.random(m_random);
            const float a = gene.segmentAngle.random(m_random);
            segment.relativeScale = s * stem.segments.back().relativeScale;
            segment.relativeAngle = a + stem.segments.back().relativeAngle;
        }
        // Only flippable pictures use a draw for their flip.
        if (visual->flip) segment.element.flip = m_random.nextBool();
        // Deeper and later segments grow in later: index 2 at depth 1 grows over 0.4 to 0.6, and
        // the start is capped at 0.8, so index 4 at depth 3 grows over 0.8 to 1.0.
        const float c = std::min(0.1f * static_cast<float>(i) + 0.2f * static_cast<float>(depth), 0.8f);
        segment.window.start = c;
        segment.window.end = c + 0.2f;
        stem.segments.push_back(segment);
        ++m_partsMade;
        if (!visual->chain) break;
    }

    const DNA::Branch& branch = m_dna->branch;
    // Trunk and branch stems both branch with the DNA's branch gene; depth is limited by the drawn
    // recursion depth and by MAX_DEPTH.
    if (depth < m_recursionDepth && depth < MAX_DEPTH && branch.visual != Symbol::empty()) {
        for (const math::Vector2D& position : attachmentPositions(branch)) {
            if (!roomForPart()) break;
            // Children start from the parent's angle and scale at their attach point, taken from
            // nominal lengths because lay-out has not run yet.
            const float a = stemAngleAt(stem, position);
            const float b = stemScaleAt(stem, position);
            const float angle = branch.angle.random(m_random);
            const float scale = branch.scale.random(m_random);
            auto child = std::make_unique<Stem>();
            child->attachPosition = position;
            child->angle = a + angle;
            child->scale = b * scale;
            child->wobble.m_speed = branch.animationSpeed.random(m_random);
            child->animationAngle = branch.animationAngle.random(m_random);
            // Each child grows its whole subtree before the next position's draws, so draws run
            // depth first.
            growStem(*child, branch, depth + 1);
            stem.children.push_back(std::move(child));
            if (branch.mirror && roomForPart()) {
                auto twin = std::make_unique<Stem>();
                twin->attachPosition = position;
                twin->angle = a - angle;
                twin->scale = b * scale;
                twin->wobble.m_speed = branch.animationSpeed.random(m_random);
                twin->animationAngle = branch.animationAngle.random(m_random);
                growStem(*twin, branch, depth + 1);
                stem.children.push_back(std::move(twin));
            }
        }
    }

    const DNA::Foliage& foliage = gene.foliage;
    // Foliage comes from the gene this stem grew with, so trunk and branch stems can carry
    // different leaves.
    if (foliage.visual != Symbol::empty()) {
        for (const math::Vector2D& position : attachmentPositions(foliage)) {
            if (!roomForPart()) break;
            Leaf leaf;
            leaf.attachPosition = clampedAttachPosition(position);
            leaf.angle = foliage.angle.random(m_random);
            leaf.scale = foliage.scale.random(m_random);
            leaf.wobble.m_speed = foliage.animationSpeed.random(m_random);
            leaf.animationAngle = foliage.animationAngle.random(m_random);
            // The visual is picked after the leaf's other draws; a leaf without one is dropped but
            // its draws still count.
            leaf.element.visual = pickVisual(foliage.visual);
            const float angle = leaf.angle;
            const float scale = leaf.scale;
            if (leaf.element.visual) {
                stem.leaves.push_back(leaf);
                ++m_partsMade;
            }
            // A mirrored twin is tried even when the first leaf was dropped.
            if (foliage.mirror && roomForPart()) {
                Leaf twin;
                twin.attachPosition = clampedAttachPosition(position);
                twin.angle = -angle;
                twin.scale = scale;
                twin.wobble.m_speed = foliage.animationSpeed.random(m_random);
                twin.animationAngle = foliage.animationAngle.random(m_random);
                twin.element.visual = pickVisual(foliage.visual);
                if (twin.element.visual) {
                    stem.leaves.push_back(twin);
                    ++m_partsMade;
                }
            }
        }
    }

    // Flowers grow only when the DNA has flowers, and use this stem's own gene.
    if (m_dna->hasFlowers()) {
        const DNA::Attachment& flower = gene.flower;
        for (const math::Vector2D& position : attachmentPositions(flower)) {
            if (!roomForPart()) break;
            const float angle = flower.angle.random(m_random);
            const float scale = flower.scale.random(m_random);
            const float speed = flower.animationSpeed.random(m_random);
            const float wobble = flower.animationAngle.random(m_random);
            makeFlower(stem.flowers, position, angle, scale, speed, wobble);
            if (flower.mirror && roomForPart()) {
                // The twin shares the negated angle and the scale but draws its own wobble.
                const float twinSpeed = flower.animationSpeed.random(m_random);
                const float twinWobble = flower.animationAngle.random(m_random);
                makeFlower(stem.flowers, position, -angle, scale, twinSpeed, twinWobble);
            }
        }
    }

    // Every stem gets a crown, even without crown foliage. At y = 1 the tip angle is the last
    // segment's angle, so the crown continues the stem's direction; its scale does not follow the
    // stem's.
    const float tipAngle = stemAngleAt(stem, math::Vector2D(0.0f, 1.0f));
    const float crownAngle = m_dna->crown.angle.random(m_random);
    const float crownScale = m_dna->crown.scale.random(m_random);
    stem.crown = makeCrown(tipAngle + crownAngle, crownScale);
}

void Plant::makeFlower(std::vector<Flower>& into, const math::Vector2D& position, float angle, float scale,
                       float animationSpeed, float animationAngle) {
    Flower flower;
    const DNA::Flower& genes = m_dna->flower;
    if (genes.inner != Symbol::empty()) {
        if (Visual* visual = pickVisual(genes.inner)) {
            flower.inner = std::make_unique<Element>();
            flower.inner->visual = visual;
        }
    }
    if (genes.outer != Symbol::empty()) {
        if (Visual* visual = pickVisual(genes.outer)) {
            flower.outer = std::make_unique<Element>();
            flower.outer->visual = visual;
        }
    }
    // The flower may flip only if every layer present allows it, and then its layers flip
    // together; with neither layer present the flip is still drawn.
    const bool mayFlip = (!flower.inner || flower.inner->visual->flip) && (!flower.outer || flower.outer->visual->flip);
    // Short-circuit: no draw is made when flipping is not allowed.
    if (mayFlip && m_random.nextBool()) {
        if (flower.inner) flower.inner->flip = true;
        if (flower.outer) flower.outer->flip = true;
    }
    flower.attachPosition = clampedAttachPosition(position);
    flower.colorInner = genes.colorInner;
    flower.colorOuter = genes.colorOuter;
    flower.angle = angle;
    flower.scale = scale;
    flower.wobble.m_speed = animationSpeed;
    flower.animationAngle = animationAngle;
    // Flowers grow in last, starting between 0.8 and 0.9.
    flower.window = drawWindow(0.8f, 1.0f, 0.1f, 1.0f);
    into.push_back(std::move(flower));
    // Counts as a part even when neither layer has a visual.
    ++m_partsMade;
}

std::unique_ptr<Crown> Plant::makeCrown(float angle, float scale) {
    auto crown = std::make_unique<Crown>();
    const DNA::Crown& genes = m_dna->crown;
    if (genes.foliage != Symbol::empty()) {
        if (Visual* visual = pickVisual(genes.foliage)) {
            crown->foliage = std::make_unique<Element>();
            crown->foliage->visual = visual;
        }
    }
    crown->angle = angle;
    crown->scale = scale;
    // The crown counts as one part whether or not foliage was picked.
    ++m_partsMade;
    if (m_dna->hasFlowers()) {
        for (const math::Vector2D& position : attachmentPositions(genes.flower)) {
            if (!roomForPart()) break;
            const float flowerAngle = genes.flower.angle.random(m_random);
            const float flowerScale = genes.flower.scale.random(m_random);
            // Crown flowers get zero wobble speed and amplitude, so their wobble is skipped when
            // laid out.
            makeFlower(crown->flowers, position, flowerAngle, flowerScale, 0.0f, 0.0f);
            if (genes.flower.mirror && roomForPart())
                makeFlower(crown->flowers, position, -flowerAngle, flowerScale, 0.0f, 0.0f);
        }
    }
    // The crown's window is drawn after its flowers, starting between 0.5 and 0.9.
    crown->window = drawWindow(0.5f, 1.0f, 0.1f, 1.0f);
    return crown;
}

}  // namespace plant
