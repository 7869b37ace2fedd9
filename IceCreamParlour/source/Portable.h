#pragma once
// iceCreamParlour::Portable: the one item the avatar carries, a station holds
// or a customer takes: a cone (Cone.h) or a treat. Whoever holds the
// portable owns it, and the portable owns its cone or treat.

#include <cstdint>
#include <memory>

#include "IceCreamParlour/source/Cone.h"
#include "video/Renderable.h"

namespace iceCreamParlour {

// A treat: the red gem, a fifth of its size.
class Treat : public video::Renderable {
public:
    void render(video::Canvas& canvas) override;
};

class Portable : public video::Renderable {
public:
    enum Kind : std::int32_t { KIND_CONE = 0, KIND_TREAT = 1 };

    explicit Portable(std::unique_ptr<Cone> cone);
    explicit Portable(std::unique_ptr<Treat> treat);
    ~Portable() override;
    Portable(const Portable&) = delete;
    Portable& operator=(const Portable&) = delete;

    Kind kind() const { return m_kind; }
    // Null for a treat.
    Cone* cone() const { return m_cone.get(); }
    // Null for a cone.
    Treat* treat() const { return m_treat.get(); }
    // The next render outlines the item (cones only), once.
    void setHighlight(bool highlight) { m_highlight = highlight; }

    // A treat is updated, a cone is not.
    void update(float step) override;
    // draw with the highlight, which is then cleared.
    void render(video::Canvas& canvas) override;
    // A cone with that highlight and no alert; a treat as it renders.
    void draw(video::Canvas& canvas, bool highlight) const;

    // Same kind; cones must be equal, any two treats are.
    bool operator==(const Portable& other) const;
    bool operator!=(const Portable& other) const { return !(*this == other); }

private:
    Kind m_kind;
    std::unique_ptr<Cone> m_cone;
    std::unique_ptr<Treat> m_treat;
    bool m_highlight = false;
};

// A new portable cone of the type, and a new portable treat.
std::unique_ptr<Portable> makeCone(Cone::Type type);
std::unique_ptr<Portable> makeTreat();

}  // namespace iceCreamParlour
