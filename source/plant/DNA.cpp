/*
 * Converts DNA genes to and from their dictionary form and breeds a child from two parents.
 * Writing compares each value with a default-constructed Attachment, Branch or DNA and leaves
 * equal ones out. Reading changes only the keys present, so an omitted key means the default only
 * when read into a default DNA. Crossing gives each field its own coin and treats a branch or
 * foliage gene without a visual name as absent, so such a gene passes on whole, falls back to
 * defaults or mixes field by field. Flower layers are settled before the crown, whose choices
 * depend on whether the child flowers.
 */
#include "plant/DNA.h"

#include "bang/Conversion.h"
#include "bang/Dictionary.h"
#include "bang/Lookup.h"
#include "math/Random.h"

namespace plant {

namespace {

// The reader name handed to every typed lookup; it names this reader in the log line for a value
// of the wrong type.
constexpr const char16_t* DNA_READER = u"plant::DNA::read";

// ---- reading and writing the value forms -------------------------------------------------------

void readDnaRange(const bang::Dictionary& dictionary, const char16_t* key, math::FloatRange& out) {
    bang::lookup(dictionary, Symbol(key), bang::TYPE_ARRAY, out, DNA_READER);
}
void readDnaRange(const bang::Dictionary& dictionary, const char16_t* key, math::UIntRange& out) {
    bang::lookup(dictionary, Symbol(key), bang::TYPE_ARRAY, out, DNA_READER);
}
void readDnaBool(const bang::Dictionary& dictionary, const char16_t* key, bool& out) {
    // Any token is a bool here: only the symbol false is false.
    const bang::Token* found = dictionary.lookup(Symbol(key));
    if (found) bang::tokenToBool(*found, out);
}
void readDnaSymbol(const bang::Dictionary& dictionary, const char16_t* key, Symbol& out) {
    bang::lookup(dictionary, Symbol(key), bang::TYPE_SYMBOL, out, DNA_READER);
}
void readDnaColor(const bang::Dictionary& dictionary, const char16_t* key, Color& out) {
    bang::lookup(dictionary, Symbol(key), bang::TYPE_ARRAY, out, DNA_READER);
}
// The nested dictionary of the key; false when absent or of another type.
bool readDnaNested(const bang::Dictionary& dictionary, const char16_t* key, bang::Dictionary& out) {
    return bang::lookup(dictionary, Symbol(key), bang::TYPE_DICT, out, DNA_READER);
}

// Compares both ends exactly, in their stored order: {0.3, 0.2} differs from the default {0.2,
// 0.3} and is written, even though a draw orders the two alike.
bool sameDnaRange(const math::FloatRange& a, const math::FloatRange& b) {
    return a.m_first == b.m_first && a.m_second == b.m_second;
}
bool sameDnaRange(const math::UIntRange& a, const math::UIntRange& b) {
    return a.m_first == b.m_first && a.m_second == b.m_second;
}

// Left out when equal to the default passed in, so the form carries only the ranges that changed.
void writeDnaRange(bang::Dictionary& dictionary, const char16_t* key, const math::FloatRange& value,
                   const math::FloatRange& standard) {
    if (sameDnaRange(value, standard)) return;
    bang::Token token;
    bang::floatPairToToken(value, token);
    dictionary.insert(Symbol(key), token);
}
void writeDnaRange(bang::Dictionary& dictionary, const char16_t* key, const math::UIntRange& value,
                   const math::UIntRange& standard) {
    if (sameDnaRange(value, standard)) return;
    bang::Token token;
    bang::unsignedPairToToken(value, token);
    dictionary.insert(Symbol(key), token);
}
// Only true is written; false is the default of both bool fields and is left out.
void writeDnaBool(bang::Dictionary& dictionary, const char16_t* key, bool value) {
    if (value) dictionary.insert(Symbol(key), bang::Token::fromBool(true));
}
// Both the empty symbol and a default-constructed one mean no name, and neither is written.
void writeDnaSymbol(bang::Dictionary& dictionary, const char16_t* key, Symbol value) {
    if (value != Symbol::empty() && value != Symbol()) dictionary.insert(Symbol(key), bang::Token(value));
}
// Opaque white is the default of both flower colours and is left out.
void writeDnaColor(bang::Dictionary& dictionary, const char16_t* key, const Color& value) {
    if (value == Color(1.0f, 1.0f, 1.0f, 1.0f)) return;
    bang::Token token;
    bang::colorToToken(value, token);
    dictionary.insert(Symbol(key), token);
}
// An empty nested dictionary is not inserted, so a gene left at its defaults leaves no key at all.
void writeDnaNested(bang::Dictionary& dictionary, const char16_t* key, const bang::Dictionary& nested) {
    if (!nested.isEmpty()) dictionary.insert(Symbol(key), bang::Token(nested));
}

// The gene written into a nested dictionary, inserted when it holds anything.
void writeDnaGene(bang::Dictionary& dictionary, const char16_t* key, const DNA::Attachment& gene) {
    bang::Dictionary nested;
    gene.write(nested);
    writeDnaNested(dictionary, key, nested);
}

// A name counts only when it is neither the empty symbol nor a default-constructed Symbol;
// crossing uses this to tell present genes from absent ones.
bool isDnaName(Symbol name) { return name != Symbol::empty() && name != Symbol(); }

// ---- crossing ------------------------------------------------------------------------------------

// a's value on a true coin, b's on a false one.
template <typename Value>
void pickGene(Value& out, const Value& a, const Value& b) {
    out = math::randomBool() ? a : b;
}

// Nine independent coins, so a child may take a's xRange and b's yRange.
void crossAttachment(DNA::Attachment& child, const DNA::Attachment& a, const DNA::Attachment& b) {
    pickGene(child.xRange, a.xRange, b.xRange);
    pickGene(child.yRange, a.yRange, b.yRange);
    pickGene(child.numAttachments, a.numAttachments, b.numAttachments);
    pickGene(child.angle, a.angle, b.angle);
    pickGene(child.scale, a.scale, b.scale);
    pickGene(child.mirror, a.mirror, b.mirror);
    pickGene(child.spaceConstant, a.spaceConstant, b.spaceConstant);
    pickGene(child.animationSpeed, a.animationSpeed, b.animationSpeed);
    pickGene(child.animationAngle, a.animationAngle, b.animationAngle);
}

// Both set: crossed; one set: on a coin that parent's whole gene or the
// defaults; none: the defaults.
template <typename Gene, typename CrossBoth>
void crossOptionalGene(Gene& child, const Gene& a, const Gene& b, CrossBoth crossBoth) {
    const bool hasA = isDnaName(a.visual);
    const bool hasB = isDnaName(b.visual);
    if (hasA && hasB) {
        crossBoth();
    } else if (hasA || hasB) {
        child = math::randomBool() ? (hasA ? a : b) : Gene();
    } else {
        child = Gene();
    }
}

void crossFoliage(DNA::Foliage& child, const DNA::Foliage& a, const DNA::Foliage& b) {
    // Foliage is crossed only from inside a branch crossing where both branches have visuals, and
    // then it runs its own presence test.
    crossOptionalGene(child, a, b, [&] {
        crossAttachment(child, a, b);
        pickGene(child.visual, a.visual, b.visual);
    });
}

void crossBranch(DNA::Branch& child, const DNA::Branch& a, const DNA::Branch& b) {
    // Every Branch field is assigned in this lambda, so the mixed child holds no value from before
    // the crossing.
    crossOptionalGene(child, a, b, [&] {
        crossAttachment(child, a, b);
        pickGene(child.numSegments, a.numSegments, b.numSegments);
        pickGene(child.segmentAngle, a.segmentAngle, b.segmentAngle);
        pickGene(child.segmentScale, a.segmentScale, b.segmentScale);
        pickGene(child.visual, a.visual, b.visual);
        crossFoliage(child.foliage, a.foliage, b.foliage);
        // The branch's flower attachment has no visual to test, so it is always mixed field by
        // field.
        crossAttachment(child.flower, a.flower, b.flower);
    });
}

// Only the layer names travel together; the colours are chosen separately in crossFlower.
void takeFlowerLayers(DNA::Flower& child, const DNA::Flower& parent) {
    child.inner = parent.inner;
    child.outer = parent.outer;
}

void crossFlower(DNA& child, const DNA& a, const DNA& b, bool noCrown) {
    // When either parent has crown foliage, the layers come from a or b on a coin, even from a
    // parent whose layers are empty.
    if (!noCrown) {
        takeFlowerLayers(child.flower, math::randomBool() ? a.flower : b.flower);
    } else if (a.hasFlowers() && b.hasFlowers()) {
        takeFlowerLayers(child.flower, math::randomBool() ? a.flower : b.flower);
    } else if (b.hasFlowers()) {
        takeFlowerLayers(child.flower, b.flower);
    }
    // Without crowns, flowers of the breeding plant alone are not passed on.
    pickGene(child.flower.colorInner, a.flower.colorInner, b.flower.colorInner);
    pickGene(child.flower.colorOuter, a.flower.colorOuter, b.flower.colorOuter);
    // A second coin swaps the two tints. For example, a pick of red inner and white outer can end
    // up white inside and red outside.
    if (math::randomBool()) std::swap(child.flower.colorInner, child.flower.colorOuter);
}

// childHasFlowers must be the child's finished flower state, which is why crossFlower runs first.
void crossCrown(DNA& child, const DNA& a, const DNA& b, bool childHasFlowers) {
    DNA::Crown& crown = child.crown;
    pickGene(crown.angle, a.crown.angle, b.crown.angle);
    pickGene(crown.scale, a.crown.scale, b.crown.scale);

    const bool foliageA = isDnaName(a.crown.foliage);
    const bool foliageB = isDnaName(b.crown.foliage);
    if (foliageA && foliageB) {
        pickGene(crown.foliage, a.crown.foliage, b.crown.foliage);
    } else if (foliageA || foliageB) {
        // Crown foliage carried by one parent alone is always kept by a flowerless child, but a
        // flowering child keeps it only on a coin and otherwise has none.
        if (!childHasFlowers || math::randomBool()) crown.foliage = foliageA ? a.crown.foliage : b.crown.foliage;
    }

    // The crown flower is chosen after the foliage because its one-parent case reads the child's
    // crown foliage. Without foliage the crown flower is always taken; with foliage it is taken
    // only on a coin.
    const bool flowersA = a.crownHasFlowers();
    const bool flowersB = b.crownHasFlowers();
    if (flowersA && flowersB) {
        crossAttachment(crown.flower, a.crown.flower, b.crown.flower);
    } else if (flowersA || flowersB) {
        if (!isDnaName(crown.foliage) || math::randomBool()) crown.flower = flowersA ? a.crown.flower : b.crown.flower;
    }
}

}  // namespace

// ---- attachments ---------------------------------------------------------------------------------

void DNA::Attachment::read(const bang::Dictionary& dictionary) {
    // Each key is read on its own; a missing or mistyped key leaves its field unchanged.
    readDnaRange(dictionary, u"xRange", xRange);
    readDnaRange(dictionary, u"yRange", yRange);
    readDnaRange(dictionary, u"numAttachments", numAttachments);
    readDnaRange(dictionary, u"angle", angle);
    readDnaRange(dictionary, u"scale", scale);
    readDnaBool(dictionary, u"mirror", mirror);
    readDnaBool(dictionary, u"spaceConstant", spaceConstant);
    readDnaRange(dictionary, u"animationSpeed", animationSpeed);
    readDnaRange(dictionary, u"animationAngle", animationAngle);
}

void DNA::Attachment::write(bang::Dictionary& dictionary) const {
    // A plain Attachment supplies the same defaults for the attachment part of a Foliage or a
    // Branch.
    const Attachment standard;
    writeDnaRange(dictionary, u"xRange", xRange, standard.xRange);
    writeDnaRange(dictionary, u"yRange", yRange, standard.yRange);
    writeDnaRange(dictionary, u"numAttachments", numAttachments, standard.numAttachments);
    writeDnaRange(dictionary, u"angle", angle, standard.angle);
    writeDnaRange(dictionary, u"scale", scale, standard.scale);
    writeDnaBool(dictionary, u"mirror", mirror);
    writeDnaBool(dictionary, u"spaceConstant", spaceConstant);
    writeDnaRange(dictionary, u"animationSpeed", animationSpeed, standard.animationSpeed);
    writeDnaRange(dictionary, u"animationAngle", animationAngle, standard.animationAngle);
}

void DNA::Foliage::read(const bang::Dictionary& dictionary) {
    // The attachment fields are read first, then the one field Foliage adds.
    Attachment::read(dictionary);
    readDnaSymbol(dictionary, u"visual", visual);
}

void DNA::Foliage::write(bang::Dictionary& dictionary) const {
    Attachment::write(dictionary);
    writeDnaSymbol(dictionary, u"visual", visual);
}

void DNA::Branch::read(const bang::Dictionary& dictionary) {
    Attachment::read(dictionary);
    readDnaRange(dictionary, u"numSegments", numSegments);
    readDnaRange(dictionary, u"segmentAngle", segmentAngle);
    readDnaRange(dictionary, u"segmentScale", segmentScale);
    readDnaSymbol(dictionary, u"visual", visual);
    // One scratch dictionary serves both nested genes, and each is read only when its key holds a
    // dictionary.
    bang::Dictionary nested;
    if (readDnaNested(dictionary, u"foliage", nested)) foliage.read(nested);
    if (readDnaNested(dictionary, u"flower", nested)) flower.read(nested);
}

void DNA::Branch::write(bang::Dictionary& dictionary) const {
    // A default Branch supplies the defaults for numSegments {1, 1} and the segment ranges. The
    // foliage and flower genes are left out when they write nothing.
    const Branch standard;
    Attachment::write(dictionary);
    writeDnaRange(dictionary, u"numSegments", numSegments, standard.numSegments);
    writeDnaRange(dictionary, u"segmentAngle", segmentAngle, standard.segmentAngle);
    writeDnaRange(dictionary, u"segmentScale", segmentScale, standard.segmentScale);
    writeDnaSymbol(dictionary, u"visual", visual);
    writeDnaGene(dictionary, u"foliage", foliage);
    writeDnaGene(dictionary, u"flower", flower);
}

// ---- the whole DNA -------------------------------------------------------------------------------

void DNA::read(KorveldDatabase*, const bang::Dictionary& dictionary) {
    readDnaRange(dictionary, u"recursionDepth", recursionDepth);
    readDnaRange(dictionary, u"maturePerWatering", maturePerWatering);
    readDnaRange(dictionary, u"matureRate", matureRate);
    bang::Dictionary nested;
    // Base and flower have no read of their own, so their keys are read here from the nested
    // dictionary.
    if (readDnaNested(dictionary, u"base", nested)) {
        readDnaSymbol(nested, u"visual", base.visual);
        readDnaRange(nested, u"scale", base.scale);
    }
    if (readDnaNested(dictionary, u"trunk", nested)) trunk.read(nested);
    if (readDnaNested(dictionary, u"branch", nested)) branch.read(nested);
    if (readDnaNested(dictionary, u"flower", nested)) {
        readDnaSymbol(nested, u"inner", flower.inner);
        readDnaSymbol(nested, u"outer", flower.outer);
        readDnaColor(nested, u"colorInner", flower.colorInner);
        readDnaColor(nested, u"colorOuter", flower.colorOuter);
    }
    if (readDnaNested(dictionary, u"crown", nested)) {
        readDnaSymbol(nested, u"foliage", crown.foliage);
        readDnaRange(nested, u"angle", crown.angle);
        readDnaRange(nested, u"scale", crown.scale);
        bang::Dictionary crownFlower;
        if (readDnaNested(nested, u"flower", crownFlower)) crown.flower.read(crownFlower);
    }
}

void DNA::write(bang::Dictionary& dictionary) const {
    // The values to compare against come from a default-constructed DNA.
    const DNA standard;
    writeDnaRange(dictionary, u"recursionDepth", recursionDepth, standard.recursionDepth);
    writeDnaRange(dictionary, u"maturePerWatering", maturePerWatering, standard.maturePerWatering);
    writeDnaRange(dictionary, u"matureRate", matureRate, standard.matureRate);

    bang::Dictionary nestedBase;
    writeDnaSymbol(nestedBase, u"visual", base.visual);
    writeDnaRange(nestedBase, u"scale", base.scale, standard.base.scale);
    writeDnaNested(dictionary, u"base", nestedBase);

    writeDnaGene(dictionary, u"trunk", trunk);
    writeDnaGene(dictionary, u"branch", branch);

    bang::Dictionary nestedFlower;
    writeDnaSymbol(nestedFlower, u"inner", flower.inner);
    writeDnaSymbol(nestedFlower, u"outer", flower.outer);
    writeDnaColor(nestedFlower, u"colorInner", flower.colorInner);
    writeDnaColor(nestedFlower, u"colorOuter", flower.colorOuter);
    writeDnaNested(dictionary, u"flower", nestedFlower);

    // The crown flower sits one level deeper, inside the crown dictionary. The crown key appears
    // only when something in it differs from the defaults.
    bang::Dictionary nestedCrown;
    writeDnaSymbol(nestedCrown, u"foliage", crown.foliage);
    writeDnaRange(nestedCrown, u"angle", crown.angle, standard.crown.angle);
    writeDnaRange(nestedCrown, u"scale", crown.scale, standard.crown.scale);
    writeDnaGene(nestedCrown, u"flower", crown.flower);
    writeDnaNested(dictionary, u"crown", nestedCrown);
}

DNA* DNA::cross(const DNA& a, const DNA& b) {
    // The child starts from the defaults, and fields a crossing leaves alone keep them.
    auto* child = new DNA();
    pickGene(child->recursionDepth, a.recursionDepth, b.recursionDepth);
    pickGene(child->maturePerWatering, a.maturePerWatering, b.maturePerWatering);
    pickGene(child->matureRate, a.matureRate, b.matureRate);
    pickGene(child->base.visual, a.base.visual, b.base.visual);
    pickGene(child->base.scale, a.base.scale, b.base.scale);
    crossBranch(child->trunk, a.trunk, b.trunk);
    crossBranch(child->branch, a.branch, b.branch);
    // Computed from the parents rather than the child, because the child's crown foliage is chosen
    // only later, in crossCrown.
    const bool noCrown = !isDnaName(a.crown.foliage) && !isDnaName(b.crown.foliage);
    crossFlower(*child, a, b, noCrown);
    // Called after crossFlower so that the crown sees the child's final flower layers.
    crossCrown(*child, a, b, child->hasFlowers());
    return child;
}

DNA* DNA::clone() const { return new DNA(*this); }

bool DNA::hasFlowers() const { return isDnaName(flower.inner) || isDnaName(flower.outer); }

// Only the first end of the range is tested: {2, 0} counts as flowering, {0, 3} does not.
bool DNA::crownHasFlowers() const { return crown.flower.numAttachments.m_first != 0; }

}  // namespace plant
