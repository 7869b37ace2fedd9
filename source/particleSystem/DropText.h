#pragma once
// What drops need of formatted text. Text set in a font comes with the GUI
// toolkit, a library above this one, so a drop holds its text through this
// interface and the toolkit installs the maker at start-up. Until one is
// installed a drop definition's "formattedText" gives no text (one log line).

#include <memory>

#include "misc/Symbol.h"
#include "string/XString.h"

class KorveldDatabase;

namespace bang {
class Dictionary;
}
namespace video {
class Canvas;
}

class DropText {
public:
    DropText() = default;
    DropText(const DropText&) = delete;
    DropText& operator=(const DropText&) = delete;
    virtual ~DropText() = default;

    // A new copy, owned by the caller: every drop draws its own.
    virtual DropText* clone() const = 0;
    // The text shown.
    virtual void setText(const String& text) = 0;
    virtual void update(float step) = 0;
    virtual void render(video::Canvas& canvas) = 0;
};

class DropTextMaker {
public:
    DropTextMaker() = default;
    DropTextMaker(const DropTextMaker&) = delete;
    DropTextMaker& operator=(const DropTextMaker&) = delete;
    virtual ~DropTextMaker() = default;

    // New text in the font of that name (the database's font factory), read
    // from the "formattedText" dictionary; owned by the caller. Null when it
    // cannot be made.
    virtual DropText* create(KorveldDatabase* database, Symbol font, const bang::Dictionary& dictionary) = 0;
};

// The installed maker, or null.
DropTextMaker* dropTextMaker();
// Installs the maker for the rest of the process (null: none); the previous one is deleted.
void installDropTextMaker(std::unique_ptr<DropTextMaker> maker);
