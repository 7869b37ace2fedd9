/*
 * Holds the process's text services in one function-local slot: textServices() hands back the
 * installed object, or a static base-class object while the slot is empty. Installing moves a new
 * object into the slot and deletes the one it held.
 */
#include "framework/TextServices.h"

namespace framework {

namespace {

std::unique_ptr<TextServices>& installedTextServices() {
    static std::unique_ptr<TextServices> services;
    return services;
}

// A line without fonts: it keeps nothing, measures 0 and draws nothing.
class BlankTextLine : public TextLine {
public:
    void setText(const String&) override {}
    float width() const override { return 0.0f; }
    float height() const override { return 0.0f; }
    void setPosition(const math::Vector2D&) override {}
    void setAlignment(const math::Vector2D&) override {}
    void setColor(const Color&) override {}
    void fillBounds(video::Canvas&, const Color&, float, float) override {}
    void render(video::Canvas&) override {}
};

}  // namespace

TextServices& textServices() {
    static TextServices fallback;
    TextServices* services = installedTextServices().get();
    // A reference taken here may be the object that a later installTextServices deletes, so
    // callers should not keep it across that call.
    return services ? *services : fallback;
}

void installTextServices(std::unique_ptr<TextServices> services) { installedTextServices() = std::move(services); }

std::unique_ptr<TextLine> TextServices::newLine(Symbol) { return std::make_unique<BlankTextLine>(); }

}  // namespace framework
