#pragma once
// BetaLog: the event log of a test build. It records what a player does (screens
// entered, the frame rate of a run, errors with their call stacks, crashes) as
// events in "beta.txt" in the documents folder, and hands that file to the
// uploader program when the game ends.
//
// The log is made switched off and the game never switches it on: event calls
// then cost nothing but logEvent's log line, and no file is written or
// uploaded.
//
// An event is a dictionary written in the script language's display form:
//   (data: <value> event: <name> time: <seconds>)
// with the framework's running time; "data" is left out when the value is the
// empty symbol. Events follow one another in the file.

#include <cstdio>

#include "bang/Token.h"
#include "misc/Symbol.h"
#include "string/XString.h"

class BetaLog {
public:
    // Made on first use; the framework's end uploads and deletes it.
    static BetaLog* instance();
    static void destroyInstance();

    // Closes the file.
    ~BetaLog();
    BetaLog(const BetaLog&) = delete;
    BetaLog& operator=(const BetaLog&) = delete;

    bool isEnabled() const { return m_enabled; }
    // For a test build; the game leaves the log off.
    void setEnabled(bool enabled) { m_enabled = enabled; }

    // Appends the event to the file (opened on the first event) and flushes it.
    // Nothing while the log is off; the event is dropped when the file cannot
    // be opened.
    void addEvent(Symbol name, const bang::Token& data);
    // addEvent with the name as a symbol and the data as a string; also writes
    // "<name>: <data>" to the log, whether the log is on or not.
    void logEvent(const String& name, const String& data);
    // Closes the file (the next event opens it again) and starts the uploader
    // without waiting for it. Nothing while the log is off.
    void upload();

    // The file the events go to: the documents folder + "/beta.txt"; empty when
    // there is no application to give the documents folder.
    static String filePath();

private:
    BetaLog() = default;

    bool m_enabled = false;
    std::FILE* m_file = nullptr;
};
