#pragma once
// What the tests of the quest log and the minigame pages' widgets share: a
// page method that counts its calls, and a player loaded without islands.

#include <gtest/gtest.h>

#include "bang/Dictionary.h"
#include "bang/ScriptManager.h"
#include "framework/Framework.h"
#include "gui/Widget.h"
#include "support/TestSupport.h"
#include "user/UserManager.h"

namespace page_method_testing {

// A page method: a widget whose written attributes hold an empty procedure
// under "value"; each call of the method writes it once.
class CountingPageMethod : public GUI::Widget {
public:
    void write(bang::Dictionary& dictionary) const override {
        GUI::Widget::write(dictionary);
        ++calls;
        dictionary.insert(Symbol(u"value"), bang::Token(bang::Array(), true));
    }
    mutable int calls = 0;
};

// The player "Ann", new and loaded; a new profile makes no islands here.
inline user::Profile* loadPlayerWithoutIslands() {
    EXPECT_TRUE(Framework::instance()->scriptManager().defineProcedureFromText(String(u"[ ]"),
                                                                               Symbol(u"createDefaultIslands")));
    testing_support::CaptureStream quiet;
    user::UserManager::instance().addProfile(String(u"Ann"));
    user::UserManager::instance().loadProfile(String(u"Ann"));
    return user::UserManager::currentProfile();
}

}  // namespace page_method_testing
