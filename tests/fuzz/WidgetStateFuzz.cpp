// The binary state of a page and its widgets from any file: a page with a
// plain widget (and its child), a button, a list of three entries, a radio
// button with two pictures, a label, an image, a skeleton widget, a rich-text
// widget and an animated container (with a child) reads the bytes, then runs
// a few frames, takes a press and a release, measures its screen bounds and
// writes its state back, and is freed.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "FuzzSupport.h"
#include "file/BufferBinary.h"
#include "framework/InputEvent.h"
#include "gui/AnimatedContainer.h"
#include "gui/Button.h"
#include "gui/Image.h"
#include "gui/Label.h"
#include "gui/List.h"
#include "gui/Page.h"
#include "gui/RadioButton.h"
#include "gui/RichTextWidget.h"
#include "gui/SkeletonWidget.h"
#include "math/Rectangle.h"
#include "misc/Symbol.h"
#include "video/Layer.h"
#include "video/LayerManager.h"

namespace {

class ThreeEntryList : public GUI::List {
public:
    void createItems() override {
        for (int i = 0; i < 3; ++i) addChild(new GUI::ListItem(this, itemSize()));
    }
};

GUI::Page* makePage() {
    auto* page = new GUI::Page();
    page->setName(Symbol(u"menu"));
    page->setLayer(Symbol(u"menu"));
    page->setBounds(new math::Rectangle(-400, -300, 800, 600));
    auto* plain = new GUI::Widget();
    plain->setBounds(new math::Rectangle(-10, -10, 20, 20));
    plain->addChild(new GUI::Widget());
    page->addChild(plain);
    auto* button = new GUI::Button();
    button->setBounds(new math::Rectangle(-50, -20, 100, 40));
    page->addChild(button);
    auto* list = new ThreeEntryList();
    page->addChild(list);
    list->refresh();
    auto* radio = new GUI::RadioButton();
    auto* up = new GUI::Widget();
    up->setBounds(new math::Rectangle(-20, -20, 40, 40));
    radio->setUpWidget(up);
    radio->setDownWidget(new GUI::Widget());
    page->addChild(radio);
    page->addChild(new GUI::Label());
    page->addChild(new GUI::Image());
    page->addChild(new GUI::SkeletonWidget());
    page->addChild(new GUI::RichTextWidget());
    auto* animated = new GUI::AnimatedContainer();
    auto* inside = new GUI::Widget();
    inside->setBounds(new math::Rectangle(-30, -30, 60, 60));
    animated->addChild(inside);
    page->addChild(animated);
    return page;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzzing::ScratchFile file("widgets.bin");
    static const bool prepared = [] {
        fuzzing::answerMessageBoxes();
        video::LayerManager::instance().addLayer(new video::Layer(Symbol(u"menu")));
        return true;
    }();
    (void)prepared;
    file.write(data, size);
    file::BufferBinary buffer(file.path());
    if (!buffer.isValid()) return 0;

    GUI::Page* page = makePage();
    page->deserialize(buffer);
    for (int frame = 0; frame < 3; ++frame) page->update(0.033f);
    // A press on the page's origin, when that lies anywhere near the window.
    const math::Vector2D at = page->toScreen(math::Vector2D(0.0f, 0.0f));
    const auto pixel = [](float v) { return v >= -4096.0f && v <= 4096.0f ? static_cast<int>(v) : 0; };
    framework::Event press(framework::Event::MOUSE_BUTTON_DOWN, math::Point(pixel(at.x), pixel(at.y)),
                           framework::MOUSE_BUTTON_LEFT);
    press.setButton(framework::MOUSE_BUTTON_LEFT);
    page->handleEvent(press);
    page->update(0.5f);
    framework::Event release(framework::Event::MOUSE_BUTTON_UP, math::Point(0, 0), 0);
    release.setButton(framework::MOUSE_BUTTON_LEFT);
    page->handleEvent(release);
    (void)page->screenBounds();
    (void)page->isCulled();

    std::vector<char> written(size + 256);
    if (std::FILE* out = fmemopen(written.data(), written.size(), "wb")) {
        page->serialize(out);
        std::fclose(out);
    }
    delete page;
    // The layer keeps no pointer to the page: it never joined the layer, and a
    // raise it asked for is dropped here.
    video::LayerManager::instance().update(0.0f);
    return 0;
}
