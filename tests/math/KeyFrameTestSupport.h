#pragma once
// Script values for the key-frame, animated-value and particle tests: the value
// a short script text leaves on top of the stack, and frame lists made from
// (kind, time, value) rows.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "bang/Dictionary.h"
#include "bang/FrameworkStartUp.h"
#include "bang/Parser.h"
#include "bang/ScriptManager.h"
#include "bang/Token.h"
#include "math/Frame.h"
#include "math/FrameList.h"

namespace key_frame_test {

// The value the text leaves on top of the stack, run with the core builtins,
// e.g. u"(type: circle radiusMax: 2)".
inline bang::Token scriptValue(const char16_t* text) {
    bang::FrameworkStartUp scripts(false);
    const bang::Array code = bang::Parser::translate(String(text), String(u"test"));
    bang::ScriptManager& manager = scripts.scriptManager();
    return manager.runToCompletion(manager.spawnUnnamed(code));
}

// The dictionary the text builds (a failed test and an empty one otherwise).
inline bang::Dictionary scriptDictionary(const char16_t* text) {
    const bang::Token value = scriptValue(text);
    EXPECT_EQ(value.type(), bang::TYPE_DICT) << "not a dictionary";
    return value.type() == bang::TYPE_DICT ? value.dictionary() : bang::Dictionary();
}

// The display form of the dictionary the text builds.
inline std::string displayed(const char16_t* text) {
    return bang::Token(scriptDictionary(text)).toDisplayString().toUtf8();
}

// The display form of what `part` writes into a dictionary (its keys sorted).
template <class Part>
std::string writtenText(const Part& part) {
    bang::Dictionary dictionary;
    part.write(dictionary);
    return bang::Token(dictionary).toDisplayString().toUtf8();
}

struct FixedRow {
    float time;
    float value;
    std::int32_t tween = math::TWEEN_LINEAR;
};

// A list of fixed frames.
inline math::FrameList* fixedList(std::initializer_list<FixedRow> rows, bool loop = false) {
    auto* list = new math::FrameList();
    list->setLooping(loop);
    for (const FixedRow& row : rows) list->add(new math::FixedFrame(row.time, row.tween, row.value));
    return list;
}

// A list that adds `amount` over 0..1: a relative value frame, then a final frame.
inline math::FrameList* addingList(float amount) {
    auto* list = new math::FrameList();
    auto* add = new math::ValueFrame();
    add->setValue(amount);
    list->add(add);
    auto* end = new math::FinalFrame();
    end->setTime(1.0f);
    list->add(end);
    return list;
}

}  // namespace key_frame_test
