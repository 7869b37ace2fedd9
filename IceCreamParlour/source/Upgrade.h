#pragma once
// iceCreamParlour::Upgrade: the offer, at the start of a serving level, to add
// one item to the parlour's inventory. Made from the level's "upgrade"
// dictionary ("mode" 'add' or 'addAuto', "category" 'flavor', 'topping' or
// 'cone', "title", "text", "options"), it opens the page "upgrade" and sets up
// the page's "upgradeWidget": two buttons to pick from ("add"), or the one
// option shown and added at once ("addAuto"). The choice grows the level's
// inventory, closes the page and marks the offer done; the level then deletes
// it and rebuilds its stations. An offer it cannot show (a missing key, too
// few options, no widget on the page) is reported and closes at once; an
// "addAuto" offer still adds its option.
//
// GUI::UpgradeWidget draws the offer's text and, for "addAuto", the option's
// backdrop and icon; for "add" its two GUI::UpgradeButton children draw
// themselves: backdrop and icon (outlined in yellow while hovered or pressed),
// below them the button shape and the option's label, all shifted a little
// while pressed.

#include <cstdint>

#include "container/Vector.h"
#include "gui/Button.h"
#include "gui/Widget.h"
#include "string/XString.h"
#include "misc/Symbol.h"
#include "text/RichText.h"

namespace animation {
class Skeleton;
}
namespace bang {
class Dictionary;
}

namespace iceCreamParlour {

class Inventory;

class Upgrade {
public:
    enum Mode : std::int32_t { MODE_ADD = 0, MODE_ADD_AUTO = 1, MODE_NONE = 2 };
    enum Category : std::int32_t { CATEGORY_FLAVOR = 0, CATEGORY_TOPPING = 1, CATEGORY_CONE = 2, CATEGORY_NONE = 3 };

    // Reads the offer and opens it into the inventory it grows (not owned).
    Upgrade(const bang::Dictionary& dictionary, Inventory* inventory);
    // The widget lets go of the offer.
    ~Upgrade();
    Upgrade(const Upgrade&) = delete;
    Upgrade& operator=(const Upgrade&) = delete;

    // Adds the option to the inventory by the category, then finishes.
    void choose(Symbol option);
    // The first option chosen; only finishes without options.
    void chooseFirst();
    // Closes the page "upgrade"; the offer is done.
    void finish();
    // Keeps the page "upgrade" in front while the offer is open.
    void update(float step);
    bool isDone() const { return m_done; }

    Mode mode() const { return m_mode; }
    Category category() const { return m_category; }
    const String& title() const { return m_title; }
    const String& text() const { return m_text; }
    const container::Vector<Symbol>& options() const { return m_options; }

private:
    Mode m_mode = MODE_NONE;
    Category m_category = CATEGORY_NONE;
    String m_title;
    String m_text;
    container::Vector<Symbol> m_options;
    bool m_done = false;
    Inventory* m_inventory;
};

// The option's icon: a shared skeleton (the flavour's dressed in its scoop
// picture), or null for an option without one.
animation::Skeleton* upgradeIcon(std::int32_t category, Symbol option);

}  // namespace iceCreamParlour

namespace GUI {

class UpgradeWidget;

class UpgradeButton : public Button {
public:
    UpgradeButton(UpgradeWidget* owner, std::int32_t category, Symbol option);
    ~UpgradeButton() override;

    // The plain widget update: no repeat while held.
    void update(float seconds) override;
    // The backdrop's opaque texels and the icon's nodes, then the widget's own test.
    bool contains(const math::Vector2D& screenPoint) const override;
    // The data's bounds, else the current shape's, 130 below the backdrop.
    math::Rectangle localBounds() const override;
    void renderSelf(video::Canvas& canvas) override;
    void setButtonState(std::int32_t state) override;
    // The owner's offer takes the option.
    void activate() override;

    Symbol option() const { return m_option; }
    const text::RichText& label() const { return m_label; }

private:
    Symbol currentShapeName() const;

    UpgradeWidget* m_owner;
    std::int32_t m_category;
    Symbol m_option;
    text::RichText m_label;
};

class UpgradeWidget : public Widget {
public:
    UpgradeWidget();
    ~UpgradeWidget() override;

    void setUpAdd(iceCreamParlour::Upgrade* upgrade, const String& title, const String& text, std::int32_t category,
                  Symbol first, Symbol second);
    void setUpAddAuto(iceCreamParlour::Upgrade* upgrade, const String& title, const String& text,
                      std::int32_t category, Symbol option);
    // The two buttons removed and deleted, the offer forgotten.
    void clear();
    void optionChosen(UpgradeButton* button);
    void renderSelf(video::Canvas& canvas) override;

    iceCreamParlour::Upgrade* upgrade() const { return m_upgrade; }
    UpgradeButton* optionA() const { return m_optionA; }
    UpgradeButton* optionB() const { return m_optionB; }
    const text::RichText& text() const { return m_text; }

private:
    void setText(const String& text);
    void tellPage(const char16_t* method, const String& title);

    iceCreamParlour::Upgrade* m_upgrade = nullptr;
    text::RichText m_text;
    UpgradeButton* m_optionA = nullptr;
    UpgradeButton* m_optionB = nullptr;
};

}  // namespace GUI
