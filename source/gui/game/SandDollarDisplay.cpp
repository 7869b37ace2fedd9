/*
 * Draws the current profile's sand dollar count under a caption read from data, with a coin
 * picture beside the amount. read only takes the caption. renderSelf builds its text and coin from
 * the database on every frame, so nothing is cached between frames. The amount therefore follows
 * the profile as soon as it changes.
 */
#include "gui/game/SandDollarDisplay.h"

#include "bang/Dictionary.h"
#include "bang/KorveldDatabase.h"
#include "bang/Lookup.h"
#include "math/Color.h"
#include "text/FormattedText.h"
#include "user/Profile.h"
#include "user/UserManager.h"
#include "video/Billboard2D.h"

namespace GUI {

namespace {

const Color SAND_DOLLAR_TEXT_COLOR(0.16862746f, 0.53333336f, 0.75686276f, 1.0f);
constexpr float SAND_DOLLAR_CAPTION_WIDTH = 100.0f;

}  // namespace

SandDollarDisplay::SandDollarDisplay() = default;
SandDollarDisplay::~SandDollarDisplay() = default;

void SandDollarDisplay::read(const bang::Dictionary& dictionary) {
    static const Symbol YOU_HAVE_TEXT(u"youHaveText");
    Widget::read(dictionary);
    bang::lookup(dictionary, YOU_HAVE_TEXT, bang::TYPE_STRING, m_youHaveText, u"GUI::SandDollarDisplay::read");
}

void SandDollarDisplay::renderSelf(video::Canvas& canvas) {
    static const Symbol smallFont(u"fontSmall");
    static const Symbol font(u"font");
    static const Symbol coinPicture(u"sandDollarGold");
    KorveldDatabase* database = db();
    // One text for both lines: the amount keeps the caption's colour and scale.
    text::FormattedText line(database, smallFont);
    line.setColor(SAND_DOLLAR_TEXT_COLOR);
    line.setText(m_youHaveText);
    // The caption sits at y 10 and the amount at y -10, 20 units apart; the coin shares the
    // amount's line.
    line.setPosition(0.0f, 10.0f);
    line.fitWidth(SAND_DOLLAR_CAPTION_WIDTH, true);
    line.render(canvas);

    const user::Profile* profile = user::UserManager::currentProfile();
    // With no profile loaded the amount is 0 rather than left out, so a number is always drawn. A
    // value such as 1234567 is grouped into thousands by insertThousandSeparators.
    String amount = string::fromUInt(profile ? profile->sandDollars() : 0u);
    string::insertThousandSeparators(amount);
    line.style().setFont(database, font);
    line.setText(amount);
    line.setPosition(0.0f, -10.0f);
    line.render(canvas);

    Billboard2D coin(database, coinPicture);
    coin.setSize(math::Vector2D(32.0f, 32.0f));
    // Centred, so the middle of the 32 by 32 coin sits at (-55, -10), level with the amount.
    coin.setCentered(true);
    coin.setPosition(-55.0f, -10.0f);
    coin.render(canvas);
}

}  // namespace GUI
