/*
 * Makes an upgrade offer from a script dictionary and grants the player's choice. The Upgrade
 * constructor reads mode, category, title, text and symbol options, then opens the "upgrade" page
 * and sets up its UpgradeWidget. With two buttons (MODE_ADD), an UpgradeButton press goes through
 * UpgradeWidget::optionChosen to Upgrade::choose, which adds the option to the inventory by
 * category and closes the page. MODE_ADD_AUTO shows the first option and grants it at once. A bad
 * dictionary marks the offer done without opening the page. upgradeIcon and drawUpgradeOption
 * build and draw each option's picture, and the button's label comes from a script procedure.
 */
#include "IceCreamParlour/source/Upgrade.h"

#include <cctype>

#include "IceCreamParlour/source/Cone.h"
#include "IceCreamParlour/source/IceCreamParlourInventory.h"
#include "animation/Node.h"
#include "animation/Skeleton.h"
#include "animation/SkeletonManager.h"
#include "animation/SkeletonOutline.h"
#include "bang/Array.h"
#include "bang/Dictionary.h"
#include "bang/Interpreter.h"
#include "bang/KorveldDatabase.h"
#include "bang/ScriptManager.h"
#include "bang/Token.h"
#include "framework/PageServices.h"
#include "gui/FrameworkScripts.h"
#include "gui/Page.h"
#include "gui/PageManager.h"
#include "math/Color.h"
#include "misc/Log.h"
#include "particleSystem/Outline.h"
#include "shape/Shape.h"
#include "shape/ShapeManager.h"
#include "video/Billboard2D.h"
#include "video/Billboard2DManager.h"
#include "video/Canvas.h"

namespace iceCreamParlour {

namespace {

const Symbol UPGRADE_PAGE(u"upgrade");
const Symbol UPGRADE_WIDGET(u"upgradeWidget");
const char16_t* const UPGRADE_READER = u"iceCreamParlour::Upgrade::Upgrade";

// Any unknown name gives MODE_NONE, which needs no options and sets up no widget.
Upgrade::Mode upgradeModeFromName(Symbol name) {
    if (name == Symbol(u"add")) return Upgrade::MODE_ADD;
    if (name == Symbol(u"addAuto")) return Upgrade::MODE_ADD_AUTO;
    return Upgrade::MODE_NONE;
}

Upgrade::Category upgradeCategoryFromName(Symbol name) {
    if (name == Symbol(u"flavor")) return Upgrade::CATEGORY_FLAVOR;
    if (name == Symbol(u"topping")) return Upgrade::CATEGORY_TOPPING;
    if (name == Symbol(u"cone")) return Upgrade::CATEGORY_CONE;
    return Upgrade::CATEGORY_NONE;
}

// The offer page and its widget, looked up without a report (the offer gives its own).
GUI::Page* offerPage() {
    return GUI::PageManager::exists() ? GUI::PageManager::instance()->page(UPGRADE_PAGE) : nullptr;
}

GUI::UpgradeWidget* offerWidget() {
    GUI::Page* page = offerPage();
    return page ? dynamic_cast<GUI::UpgradeWidget*>(page->findWidget(UPGRADE_WIDGET)) : nullptr;
}

// Null for a key that is missing or of another type, and each such key is reported.
const bang::Token* upgradeKey(const bang::Dictionary& dictionary, const char16_t* key, bang::TokenType type) {
    const bang::Token* token = dictionary.lookup(Symbol(key));
    if (token && token->type() == type) return token;
    logReport(String(UPGRADE_READER) + String(u": the offer has no \"") + String(key) +
              String(u"\" of its type; it closes at once"));
    return nullptr;
}

}  // namespace

// All five keys are looked up before any check, so every missing key gets reported, not just the
// first.
Upgrade::Upgrade(const bang::Dictionary& dictionary, Inventory* inventory) : m_inventory(inventory) {
    const bang::Token* mode = upgradeKey(dictionary, u"mode", bang::TYPE_SYMBOL);
    const bang::Token* category = upgradeKey(dictionary, u"category", bang::TYPE_SYMBOL);
    const bang::Token* title = upgradeKey(dictionary, u"title", bang::TYPE_STRING);
    const bang::Token* text = upgradeKey(dictionary, u"text", bang::TYPE_STRING);
    const bang::Token* options = upgradeKey(dictionary, u"options", bang::TYPE_ARRAY);
    if (mode) m_mode = upgradeModeFromName(mode->symbol());
    if (category) m_category = upgradeCategoryFromName(category->symbol());
    if (title) m_title.copy(title->string());
    if (text) m_text.copy(text->string());
    // Entries that are not symbols are skipped silently. Example: [vanilla, 3, chocolate] yields
    // two options, enough for MODE_ADD.
    if (options)
        for (unsigned i = 0; i < options->array().size(); ++i)
            if (options->array().get(i).type() == bang::TYPE_SYMBOL) m_options.put(options->array().get(i).symbol());
    if (!mode || !category || !title || !text || !options) {
        m_done = true;
        return;
    }
    // MODE_ADD needs 2 options, MODE_ADD_AUTO needs 1 and MODE_NONE needs 0.
    const unsigned needed = m_mode == MODE_ADD ? 2u : (m_mode == MODE_ADD_AUTO ? 1u : 0u);
    if (m_options.size() < needed) {
        logReportf(u"iceCreamParlour::Upgrade::Upgrade: the offer lists %u options, fewer than its mode needs; it "
                   u"closes at once",
                   m_options.size());
        m_done = true;
        return;
    }
    framework::pageServices().openPage(UPGRADE_PAGE);
    GUI::UpgradeWidget* widget = offerWidget();
    // Without a widget, MODE_ADD_AUTO still grants its first option, while MODE_ADD grants
    // nothing. Both close the page.
    if (!widget && m_mode != MODE_NONE) {
        logReport(u"iceCreamParlour::Upgrade::Upgrade: the page \"upgrade\" has no upgrade widget \"upgradeWidget\"; "
                  u"the offer closes at once");
        if (m_mode == MODE_ADD_AUTO)
            chooseFirst();
        else
            finish();
        return;
    }
    if (m_mode == MODE_ADD) {
        widget->setUpAdd(this, m_title, m_text, m_category, m_options.get(0), m_options.get(1));
    } else if (m_mode == MODE_ADD_AUTO) {
        widget->setUpAddAuto(this, m_title, m_text, m_category, m_options.get(0));
        // Granted straight away: the page closes and the offer is done, while the widget still
        // draws the option until it is cleared.
        chooseFirst();
    }
}

// Clears the widget only if it still belongs to this offer, so a later offer's setup is left
// alone.
Upgrade::~Upgrade() {
    GUI::UpgradeWidget* widget = offerWidget();
    if (widget && widget->upgrade() == this) widget->clear();
}

// The m_done guard stops a second press from granting twice. Without an inventory, or with
// CATEGORY_NONE, the page just closes.
void Upgrade::choose(Symbol option) {
    if (m_done) return;
    if (m_inventory) {
        switch (m_category) {
            case CATEGORY_FLAVOR: m_inventory->addFlavor(flavorFromName(option)); break;
            case CATEGORY_TOPPING: m_inventory->addTopping(toppingFromName(option)); break;
            case CATEGORY_CONE: m_inventory->addCone(Cone::typeFromName(option)); break;
            default: break;
        }
    }
    finish();
}

void Upgrade::chooseFirst() {
    if (m_options.size() > 0)
        choose(m_options.get(0));
    else
        finish();
}

// Also used on paths where nothing is granted.
void Upgrade::finish() {
    framework::pageServices().closePage(UPGRADE_PAGE);
    m_done = true;
}

// Keeps the open page above others on every frame until the offer is done.
void Upgrade::update(float) {
    if (m_done) return;
    if (GUI::Page* page = offerPage()) page->bringToFront();
}

// Null when there is no database or the name is not known. Fish and banana flavors have their own
// pile skeletons. Every other flavor shows the "upgradeCone" skeleton, with its "iceCream" node's
// picture replaced.
animation::Skeleton* upgradeIcon(std::int32_t category, Symbol option) {
    KorveldDatabase* database = db();
    if (!database) return nullptr;
    animation::SkeletonManager& skeletons = *database->skeletonManager();
    if (category == Upgrade::CATEGORY_FLAVOR) {
        if (option == Symbol(u"fish")) return skeletons.skeleton(Symbol(u"fishPile"));
        if (option == Symbol(u"banana")) return skeletons.skeleton(Symbol(u"bananaPile"));
        animation::Skeleton* cone = skeletons.skeleton(Symbol(u"upgradeCone"));
        const char16_t* name = option.text();
        if (!cone || !name || !name[0]) return cone;
        String scoop(u"iceCreamScoop");
        char16_t first[2] = {name[0], 0};
        // Only ASCII is upper-cased, which keeps toupper within its defined range. Example:
        // "vanilla" becomes "iceCreamScoopVanilla".
        if (first[0] < 128) first[0] = static_cast<char16_t>(std::toupper(static_cast<int>(first[0])));
        scoop += String(first);
        scoop += String(name + 1);
        Billboard2D* picture = database->billboard2DManager()->billboard(Symbol(scoop.text()));
        if (animation::Node* node = cone->node(Symbol(u"iceCream"))) node->setOverride(picture);
        return cone;
    }
    static const char16_t* const TOPPINGS[][2] = {{u"fudgeSauce", u"toppingFudgeSauce"},
                                                  {u"berrySauce", u"toppingBerrySauce"},
                                                  {u"whippedCream", u"toppingWhippedCream"},
                                                  {u"cherry", u"toppingCherry"}};
    if (category == Upgrade::CATEGORY_TOPPING) {
        for (const auto& row : TOPPINGS)
            if (option == Symbol(row[0])) return skeletons.skeleton(Symbol(row[1]));
        return nullptr;
    }
    // Only these three cone names are accepted, and each is also the skeleton's name.
    if (category == Upgrade::CATEGORY_CONE &&
        (option == Symbol(u"coneKid") || option == Symbol(u"coneWaffle") || option == Symbol(u"sundaeBowl")))
        return skeletons.skeleton(option);
    return nullptr;
}

}  // namespace iceCreamParlour

namespace GUI {

namespace {

const Color UPGRADE_HIGHLIGHT(1.0f, 1.0f, 0.0f, 1.0f);
constexpr float UPGRADE_OUTLINE = 3.0f;
constexpr float UPGRADE_SHAPE_DROP = 130.0f;
constexpr float UPGRADE_TEXT_WIDTH = 650.0f;
constexpr float UPGRADE_LABEL_SCALE = 0.8f;

Billboard2D* upgradeBackdrop() {
    KorveldDatabase* database = db();
    return database ? database->billboard2DManager()->billboard(Symbol(u"upgradeBackdrop")) : nullptr;
}

shape::Shape* upgradeShape(Symbol name) {
    KorveldDatabase* database = db();
    return database ? database->shapeManager()->shape(name) : nullptr;
}

// The backdrop and the option's icon at the origin, outlined first when asked.
void drawUpgradeOption(video::Canvas& canvas, std::int32_t category, Symbol option, bool outlined) {
    Billboard2D* backdrop = upgradeBackdrop();
    animation::Skeleton* icon = iceCreamParlour::upgradeIcon(category, option);
    // Posed at time 0, so the icon always shows its first frame.
    if (icon) icon->pose(0.0f);
    // Outlines are drawn before the pictures so the pictures sit on top of them.
    if (outlined) {
        if (backdrop) drawBillboardOutline(*backdrop, canvas, UPGRADE_OUTLINE, UPGRADE_HIGHLIGHT);
        if (icon) drawSkeletonOutline(*icon, canvas, UPGRADE_OUTLINE, UPGRADE_HIGHLIGHT);
    }
    if (backdrop) canvas.drawBillboard2D(*backdrop);
    if (icon) icon->render(canvas);
}

// The label procedure of the category run on the option: its markup.
String upgradeLabelText(std::int32_t category, Symbol option) {
    // Categories 0, 1 and 2 pick these procedures. Any other number, a failed spawn or a result
    // that is not a string falls back to the option's own name.
    static const char16_t* const PROCEDURES[3] = {u"flavorText", u"toppingText", u"coneText"};
    if (category < 0 || category > 2) return String(option.toNonNullString());
    bang::ScriptManager* manager = frameworkScriptManager(u"GUI::UpgradeButton::UpgradeButton");
    bang::Interpreter* process = manager ? manager->spawnByName(Symbol(PROCEDURES[category])) : nullptr;
    if (!process) return String(option.toNonNullString());
    process->push(bang::Token(option));
    // The procedure runs to the end on this call, with the option as its one argument.
    const bang::Token made = manager->runToCompletion(process);
    return made.type() == bang::TYPE_STRING ? String(made.string()) : String(option.toNonNullString());
}

}  // namespace

UpgradeButton::UpgradeButton(UpgradeWidget* owner, std::int32_t category, Symbol option)
    : m_owner(owner), m_category(category), m_option(option) {
    m_label.setText(upgradeLabelText(category, option));
}

UpgradeButton::~UpgradeButton() = default;

void UpgradeButton::update(float seconds) { Widget::update(seconds); }

// A hit needs an opaque texel of the backdrop or an icon node; otherwise it falls back to the
// widget's bounds.
bool UpgradeButton::contains(const math::Vector2D& screenPoint) const {
    if (isVisible()) {
        const math::Vector2D local = fromScreen(screenPoint);
        Color texel;
        if (Billboard2D* backdrop = upgradeBackdrop())
            if (backdrop->hitTest(local, texel) && texel.m_a > 0.0f) return true;
        if (animation::Skeleton* icon = iceCreamParlour::upgradeIcon(m_category, m_option)) {
            icon->pose(0.0f);
            if (icon->nodeAt(local, nullptr, texel)) return true;
        }
    }
    return Widget::contains(screenPoint);
}

Symbol UpgradeButton::currentShapeName() const {
    return Symbol(visualState() == STATE_NORMAL ? u"buttonGenericExtraLargeOff" : u"buttonGenericExtraLargeOn");
}

math::Rectangle UpgradeButton::localBounds() const {
    // Explicit bounds take priority. Otherwise the shape's bounds are moved down by
    // UPGRADE_SHAPE_DROP to where renderSelf draws it, so y 10 becomes -120. A missing shape gives
    // an empty rectangle.
    if (bounds()) return Widget::localBounds();
    const shape::Shape* shown = upgradeShape(currentShapeName());
    if (!shown) return math::Rectangle(0.0f, 0.0f, 0.0f, 0.0f);
    const math::Rectangle rectangle = shown->bounds();
    return math::Rectangle(rectangle.m_x, rectangle.m_y - UPGRADE_SHAPE_DROP, rectangle.m_w, rectangle.m_h);
}

void UpgradeButton::renderSelf(video::Canvas& canvas) {
    const bool pressed = visualState() == STATE_PRESSED;
    canvas.pushMatrix();
    // A pressed button moves the picture by (2, -2) and the shape below by (1, -1), which makes it
    // look pushed in.
    if (pressed) canvas.translateXY(2.0f, -2.0f);
    drawUpgradeOption(canvas, m_category, m_option, pressed || visualState() == STATE_HOVER);
    canvas.popMatrix();
    canvas.pushMatrix();
    canvas.translateXY(0.0f, -UPGRADE_SHAPE_DROP);
    if (pressed) canvas.translateXY(1.0f, -1.0f);
    if (shape::Shape* shown = upgradeShape(currentShapeName())) shown->render(canvas);
    const math::Rectangle measured = m_label.bounds();
    // Centres the scaled label. Example: a label 200 wide and 40 high moves by (-80, 16) before it
    // is scaled by 0.8.
    canvas.translateXY(-measured.m_w * UPGRADE_LABEL_SCALE / 2.0f, measured.m_h * UPGRADE_LABEL_SCALE / 2.0f);
    canvas.scaleXY(UPGRADE_LABEL_SCALE, UPGRADE_LABEL_SCALE);
    m_label.render(canvas);
    canvas.popMatrix();
}

void UpgradeButton::setButtonState(std::int32_t state) { Button::setButtonState(state); }

void UpgradeButton::activate() {
    if (m_owner) m_owner->optionChosen(this);
}

UpgradeWidget::UpgradeWidget() {
    m_text.setWrapWidth(UPGRADE_TEXT_WIDTH);
    m_text.setAlignment(text::RichText::ALIGN_CENTER);
}

UpgradeWidget::~UpgradeWidget() {
    // The children go with the widget; only the offer is let go of.
    if (m_upgrade) m_upgrade = nullptr;
}

void UpgradeWidget::setText(const String& text) { m_text.setText(text); }

void UpgradeWidget::tellPage(const char16_t* method, const String& title) {
    Page* owner = page();
    if (!owner) return;
    bang::Array arguments;
    arguments.append(bang::Token(title));
    owner->callMethod(Symbol(method), arguments);
}

// Clears first so that setting up again does not leave the earlier buttons behind.
void UpgradeWidget::setUpAdd(iceCreamParlour::Upgrade* upgrade, const String& title, const String& text,
                             std::int32_t category, Symbol first, Symbol second) {
    clear();
    m_upgrade = upgrade;
    setText(text);
    m_optionA = new UpgradeButton(this, category, first);
    m_optionB = new UpgradeButton(this, category, second);
    addChild(m_optionA);
    addChild(m_optionB);
    m_optionA->setPosition(math::Vector2D(-150.0f, 0.0f));
    m_optionB->setPosition(math::Vector2D(150.0f, 0.0f));
    // The page's script method gets the title as its only argument, and nothing happens if the
    // widget is on no page.
    tellPage(u"setUpgradeAdd", title);
}

// Makes no buttons and ignores the category and option; renderSelf draws the offer's first option
// instead.
void UpgradeWidget::setUpAddAuto(iceCreamParlour::Upgrade* upgrade, const String& title, const String& text,
                                 std::int32_t, Symbol) {
    clear();
    m_upgrade = upgrade;
    setText(text);
    tellPage(u"setUpgradeAddAuto", title);
}

void UpgradeWidget::clear() {
    // Either button may be missing, and both pointers end up null.
    for (UpgradeButton** button : {&m_optionA, &m_optionB}) {
        if (!*button) continue;
        removeChild(*button);   // which disposes of it
        *button = nullptr;
    }
    m_upgrade = nullptr;
}

// Forwards the press to the offer.
void UpgradeWidget::optionChosen(UpgradeButton* button) {
    if (m_upgrade && button) m_upgrade->choose(button->option());
}

void UpgradeWidget::renderSelf(video::Canvas& canvas) {
    canvas.pushMatrix();
    canvas.translateXY(0.0f, 150.0f);
    canvas.translateXY(-m_text.bounds().m_w / 2.0f, 0.0f);
    m_text.render(canvas);
    canvas.popMatrix();
    // Only MODE_ADD_AUTO draws a picture here, without an outline, since MODE_ADD draws its
    // options in its buttons.
    if (m_upgrade && m_upgrade->mode() == iceCreamParlour::Upgrade::MODE_ADD_AUTO && m_upgrade->options().size() > 0)
        drawUpgradeOption(canvas, m_upgrade->category(), m_upgrade->options().get(0), false);
}

}  // namespace GUI
