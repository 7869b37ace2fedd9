#pragma once
// The fixture of the builtins that make and drive widgets and pages: the
// engine builtins' fixture with the layers "background" and "menu", page files
// written into a folder of the test's own, and the widgets that scripts made,
// deleted after the test unless a page or a parent took them.

#include <memory>
#include <string>
#include <vector>

#include "BindingsTesting.h"
#include "gui/Page.h"
#include "gui/PageManager.h"
#include "gui/WidgetTable.h"
#include "platform/Text.h"
#include "support/TestSupport.h"
#include "video/Layer.h"
#include "video/LayerManager.h"

namespace bindings_testing {

// The number N of an identifier "#widget-N#"; -1 for another form.
inline long widgetNumber(Symbol id) {
    const std::string text = id.toString().toUtf8();
    const std::string prefix = "#widget-";
    if (text.size() < prefix.size() + 2 || text.compare(0, prefix.size(), prefix) != 0 || text.back() != '#') return -1;
    const std::string digits = text.substr(prefix.size(), text.size() - prefix.size() - 1);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::stol(digits);
}

template <class Base>
class GuiBindingsFixtureOn : public Base {
protected:
    void SetUp() override {
        Base::SetUp();
        video::LayerManager& layers = video::LayerManager::instance();
        layers.addLayer(new video::Layer(Symbol(u"background")));
        layers.addLayer(new video::Layer(Symbol(u"menu")));
    }
    void TearDown() override {
        for (Symbol id : madeIds) delete GUI::WidgetTable::instance().remove(id);
        GUI::PageManager::destroyInstance();
        video::LayerManager::destroyInstance();
        Base::TearDown();
    }

    // Runs the script, which must leave one widget identifier (an executable
    // symbol); the widget is deleted after the test unless something took it.
    Symbol make(const char16_t* script) {
        const bang::Array result = this->values(script);
        if (result.size() != 1 || result.get(0).type() != bang::TYPE_SYMBOL || !result.get(0).isExecutable()) {
            ADD_FAILURE() << platform::toUtf8(script) << " leaves no widget identifier";
            return Symbol::empty();
        }
        madeIds.push_back(result.get(0).symbol());
        return madeIds.back();
    }
    // The widget filed under the id, taken out of the table for the test to own.
    static std::unique_ptr<GUI::Widget> take(Symbol id) {
        return std::unique_ptr<GUI::Widget>(GUI::WidgetTable::instance().remove(id));
    }

    // Writes the page file and loads it into the page manager; the names of its pages.
    bang::Array loadPages(const std::string& text) {
        const std::string path = dir.file("pages.!");
        EXPECT_TRUE(testing_support::writeFile(path, text));
        return GUI::PageManager::instance()->load(string::fromUtf8(path));
    }
    static GUI::Page* page(const char16_t* name) { return GUI::PageManager::instance()->page(Symbol(name)); }
    static video::Layer* layer(const char16_t* name) { return video::LayerManager::instance().layer(Symbol(name)); }

    std::vector<Symbol> madeIds;
    testing_support::TempDir dir;
};

using GuiBindingsFixture = GuiBindingsFixtureOn<BindingsFixture>;

}  // namespace bindings_testing
