#pragma once
// item::GullPrey: what a gull asks of the items it plucks (the pets). An item
// kind that a gull may carry off derives from it as well as from item::Item.

namespace item {

class GullPrey {
public:
    GullPrey() = default;
    GullPrey(const GullPrey&) = delete;
    GullPrey& operator=(const GullPrey&) = delete;
    virtual ~GullPrey() = default;

    // Whether a gull may go for it now (a pet out of its egg that is neither
    // going to nor at its base).
    virtual bool isPluckable() const = 0;
    // A gull has taken it off the island.
    virtual void onPluckedByGull() = 0;
    // The gull let go of it: it is back on the island and idles.
    virtual void onDroppedByGull() = 0;
};

}  // namespace item
