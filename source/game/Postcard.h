#pragma once
// One postcard on its way out: its front (the camera's snapshot) and back (the
// card with the player's message) written as JPEG pictures in the documents
// folder, then the postcard program started with the card's data as eleven
// arguments, which checks the run's value "pck" and sends the card. The game
// never waits for the program.
//
// Each card of a run writes its own pair of pictures, "postcardFront_<k>.jpg"
// and "postcardBack_<k>.jpg" (k counting the run's cards from 0), so that a
// card never overwrites the pictures of one still being read; the pairs of
// earlier runs are deleted while the game loads.

#include <cstdint>
#include <string>
#include <vector>

#include "container/Vector.h"
#include "string/XString.h"

namespace bang {
class Array;
class Interpreter;
}

namespace game {

class Postcard {
public:
    // The texts of the string elements of `lines` are the message, one line each.
    Postcard(const String& senderName, const String& recipient, const bang::Array& lines);

    // writeFront, writeBack and startSender, each whatever the one before achieved.
    void send();
    // The camera's snapshot, 512 by 384, as a JPEG of quality 90.
    bool writeFront();
    // The card's back: the skeleton "postcardBack" with the message lines, drawn
    // into the back buffer (never shown), read back and written as a JPEG.
    bool writeBack();
    // Starts the postcard program when the run's check value is there; writes
    // "error sending postcard\n" to standard error when it cannot start.
    void startSender();

    // The program's eleven arguments, in their order, each one entry.
    std::vector<std::string> senderArguments(const String& checkValue) const;

    const String& frontPath() const { return m_frontPath; }
    const String& backPath() const { return m_backPath; }

private:
    String m_senderName;
    String m_recipient;
    container::Vector<String> m_lines;
    String m_frontPath;
    String m_backPath;
};

// The program file of the postcard program for the data folder.
std::string postcardProgram(const String& dataFolder);

// Deletes the postcard pictures that earlier runs left in the documents folder.
void removeOldPostcardPictures();

// sendAPostcard: sender name, recipient address, message lines (an array of
// strings, on top) -> nothing; the card is composed and sent.
void builtin_sendAPostcard(bang::Interpreter& interpreter, std::int32_t& failed);

}  // namespace game
