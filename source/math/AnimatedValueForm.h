#pragma once
// The pieces the binary forms of the animated values share: which lists are
// stored, and reading one stored list.

#include <cstdio>

#include "math/FrameList.h"

namespace animation::value_form {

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
