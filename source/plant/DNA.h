#pragma once
// plant::DNA: the genes of a genetic plant. Each gene is a range of values
// from which the growth generator draws the actual plant with the plant's own
// seeded generator: the pictures it uses (by the names of visual lists of the
// plant visual table), how many parts it puts where, at what angles and
// scales, how deep its branches recurse and how fast it matures.
//
// One serialised form: a dictionary in which every key is optional and only
// values that differ from the defaults are written (so the defaults are part
// of the format). Ranges are arrays of two numbers (first, second, kept in
// place; a draw orders them), colours arrays of four, names symbols, bools any
// token (only the symbol false is false). "base", "trunk", "branch", "flower",
// "crown" and the "foliage" and "flower" of a branch and the "flower" of the
// crown are nested dictionaries. A value of another type than its key wants
// counts as absent, with one log line.
//
// Crossing two DNAs tosses fair coins with the run-time generator (never the
// plant's seeded one): a is the plant that breeds, b its partner.

#include "math/Color.h"
#include "math/Range.h"
#include "misc/Symbol.h"

class KorveldDatabase;

namespace bang {
class Dictionary;
}

namespace plant {

class DNA {
public:
    // Where and how a set of attached parts sits on a stem.
    struct Attachment {
        virtual ~Attachment() = default;
        virtual void read(const bang::Dictionary& dictionary);
        virtual void write(bang::Dictionary& dictionary) const;

        math::FloatRange xRange{0.0f, 0.0f};
        math::FloatRange yRange{0.0f, 0.0f};
        math::UIntRange numAttachments{0, 0};
        math::FloatRange angle{0.0f, 0.0f};
        math::FloatRange scale{1.0f, 1.0f};
        bool mirror = false;
        bool spaceConstant = false;
        math::FloatRange animationSpeed{0.0f, 0.0f};
        math::FloatRange animationAngle{0.0f, 0.0f};
    };

    // Leaves: an attachment with the visual list of its pictures.
    struct Foliage : Attachment {
        void read(const bang::Dictionary& dictionary) override;
        void write(bang::Dictionary& dictionary) const override;

        Symbol visual = Symbol::empty();
    };

    // A stem gene; its attachment fields place the stems on their parent. A
    // gene without a visual is absent.
    struct Branch : Attachment {
        void read(const bang::Dictionary& dictionary) override;
        void write(bang::Dictionary& dictionary) const override;

        math::UIntRange numSegments{1, 1};
        math::FloatRange segmentAngle{0.0f, 0.0f};
        math::FloatRange segmentScale{1.0f, 1.0f};
        Symbol visual = Symbol::empty();
        Foliage foliage;
        Attachment flower;
    };

    struct Base {
        Symbol visual = Symbol::empty();
        math::FloatRange scale{1.0f, 1.0f};
    };

    // The two layers of every flower and their tints.
    struct Flower {
        Symbol inner = Symbol::empty();
        Symbol outer = Symbol::empty();
        Color colorInner{1.0f, 1.0f, 1.0f, 1.0f};
        Color colorOuter{1.0f, 1.0f, 1.0f, 1.0f};
    };

    // The picture at the tip of every stem and the flowers on it.
    struct Crown {
        Symbol foliage = Symbol::empty();
        math::FloatRange angle{0.0f, 0.0f};
        math::FloatRange scale{1.0f, 1.0f};
        Attachment flower;
    };

    DNA() = default;

    // Reads the keys present; an absent key keeps the field as it is.
    void read(KorveldDatabase* database, const bang::Dictionary& dictionary);
    // Inserts the keys whose values differ from the defaults.
    void write(bang::Dictionary& dictionary) const;

    // A new child (owned by the caller) of the breeding plant a and its partner b.
    static DNA* cross(const DNA& a, const DNA& b);
    // A new DNA equal to this one.
    DNA* clone() const;

    // The flower has an inner or an outer layer.
    bool hasFlowers() const;
    // The crown's flower attachment asks for at least one flower.
    bool crownHasFlowers() const;

    math::UIntRange recursionDepth{0, 0};
    math::FloatRange maturePerWatering{1.0f, 1.0f};
    math::FloatRange matureRate{0.2f, 0.3f};
    Base base;
    Branch trunk;
    Branch branch;
    Flower flower;
    Crown crown;
};

}  // namespace plant
