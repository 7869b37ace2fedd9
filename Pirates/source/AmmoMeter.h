#pragma once
// The ammunition display: a column of tabs at the right of the screen, one
// per ammunition pile of the raft in pile order. The pile fired next (the
// last) shows at full size with its count; the others wait smaller and
// further right. Window pixels, y up: tab i sits at (750, 110 + 45 i), the
// current one at (750, 120 + 45 i).

#include <cstdint>
#include <memory>
#include <vector>

#include "math/Spatial2D.h"
#include "math/Vector2D.h"
#include "video/Renderable.h"

namespace pirates {

class AmmoDefinition;

class AmmoTab : public video::Renderable, public math::Spatial2D {
public:
    // The kind stays the tab's for good.
    AmmoTab(AmmoDefinition* definition, std::int32_t count) : m_definition(definition), m_count(count) {}

    // At the tab's position: the picture "ammoTab", the kind's icon at
    // (-30, 4) and, when current, the count in the font "fontBig" at (25, 5)
    // (not without that font); a waiting tab is moved by (40, 0) and drawn at
    // 0.8.
    void render(video::Canvas& canvas) override;

    AmmoDefinition* definition() const { return m_definition; }
    std::int32_t count() const { return m_count; }
    void setCount(std::int32_t count) { m_count = count; }
    bool isCurrent() const { return m_current; }
    void setCurrent(bool current = true) { m_current = current; }
    void clearCurrent() { m_current = false; }

private:
    AmmoDefinition* m_definition;   // not owned
    std::int32_t m_count;
    bool m_current = false;
};

class AmmoMeter : public video::Renderable {
public:
    // Where tab i of the pile order stands, current or not.
    static math::Vector2D tabPosition(unsigned index, bool current);

    AmmoMeter() = default;
    ~AmmoMeter() override;
    AmmoMeter(const AmmoMeter&) = delete;
    AmmoMeter& operator=(const AmmoMeter&) = delete;

    // Follows the current raft's piles: tabs beyond their number go, a pile
    // without a tab gets one of its kind; every tab takes its pile's count,
    // the last one is current, each stands at its place. A tab keeps the kind
    // it was made with.
    void update(float step) override;
    void render(video::Canvas& canvas) override;
    // Every tab deleted.
    void clear() { m_tabs.clear(); }
    // Every tab deleted, then one made for each pile as update makes them.
    void rebuild();

    unsigned tabCount() const { return static_cast<unsigned>(m_tabs.size()); }
    AmmoTab* tab(unsigned index) const { return m_tabs[index].get(); }

private:
    std::vector<std::unique_ptr<AmmoTab>> m_tabs;
};

}  // namespace pirates
