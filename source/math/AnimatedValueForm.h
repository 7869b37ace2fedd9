#pragma once
// The pieces the animated values share: copying a list, the duration and
// looping of their lists, which lists are stored, and reading one stored list.

#include <cstdio>
#include <initializer_list>

#include "math/FrameList.h"

namespace animation::value_form {

// A clone of the list; null for null.
inline math::FrameList* cloneList(const math::FrameList* list) { return list ? list->clone() : nullptr; }

// The largest duration of the lists, at least 0.
inline float longestDuration(std::initializer_list<const math::FrameList*> lists) {
    float longest = 0.0f;
    for (const math::FrameList* list : lists)
        if (list && list->duration() > longest) longest = list->duration();
    return longest;
}

// Whether one of the lists exists and loops.
inline bool anyLooping(std::initializer_list<const math::FrameList*> lists) {
    for (const math::FrameList* list : lists)
        if (list && list->isLooping()) return true;
    return false;
}

// Whether every list that exists settles (math::FrameList::settles), with
// `from` the latest time they give (0 without lists).
inline bool allSettle(std::initializer_list<const math::FrameList*> lists, float& from) {
    from = 0.0f;
    for (const math::FrameList* list : lists) {
        float at = 0.0f;
        if (!list) continue;
        if (!list->settles(at)) return false;
        if (at > from) from = at;
    }
    return true;
}

// A list is stored when it exists and is not an empty loop.
inline bool isStored(const math::FrameList* list) { return list && !list->isEmptyLoop(); }

// A list that is not stored needs no binary form.
inline bool hasBinaryForm(const math::FrameList* list) { return !isStored(list) || list->hasBinaryForm(); }

// Reads one list into a new list; null when the bytes run out.
inline math::FrameList* readList(file::BufferBinary& buffer) {
    auto* list = new math::FrameList();
    if (list->deserialize(buffer)) return list;
    delete list;
    return nullptr;
}

}  // namespace animation::value_form
