/*
 * Starts other programs through the platform's process calls. Each String argument becomes one
 * element of an argument vector after one enclosing pair of quotes is removed, and program names
 * are resolved to files by the platform. Only runCommand goes through /bin/sh.
 * createProcessAndWait splits its command line itself by the Windows quoting rules and reports
 * failures in a message box.
 */
#include "windows/Programs.h"

#include <string>
#include <vector>

#include "platform/Process.h"
#include "platform/ProgramFile.h"
#include "platform/System.h"
#include "windows/MessageBox.h"

namespace windows {

namespace {

// The argument as the started program sees it: one enclosing pair of double
// quotes removed.
std::string unquotedArgument(const String& argument) {
    const unsigned n = argument.numChars();
    // Both ends must be quotes: a b in quotes becomes a b, two quotes alone become empty, and a
    // lone leading quote stays as it is.
    if (n >= 2 && argument.charAt(0) == u'"' && argument.charAt(n - 1) == u'"')
        return String(argument.text() + 1, n - 2).toUtf8();
    return argument.toUtf8();
}

std::string programPath(const String& program) { return platform::programFile(unquotedArgument(program)); }

// The arguments of a Windows command line: blanks and tabs separate, double
// quotes group; 2n backslashes before a quote give n backslashes and the quote
// groups, 2n + 1 give n backslashes and a literal quote; other backslashes are
// literal.
std::vector<std::string> splitCommandLine(const String& commandLine) {
    const std::u16string text(commandLine.text(), commandLine.numChars());
    std::vector<std::u16string> pieces;
    std::u16string current;
    bool inPiece = false, quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == u'\\') {
            std::size_t backslashes = 0;
            while (i < text.size() && text[i] == u'\\') {
                ++backslashes;
                ++i;
            }
            inPiece = true;
            // A run of backslashes followed by a quote: 3 backslashes and a quote give one
            // backslash and a literal quote, while 2 give one backslash and the quote toggles
            // grouping. In both cases the loop's ++i then steps past the quote.
            if (i < text.size() && text[i] == u'"') {
                current.append(backslashes / 2, u'\\');
                if (backslashes % 2 == 1) {
                    current += u'"';
                } else {
                    quoted = !quoted;
                }
            } else {
                current.append(backslashes, u'\\');
                // The run was not followed by a quote; stepping back lets the loop's ++i land on
                // the character after the run.
                --i;
            }
        } else if (c == u'"') {
            // A quote starts a piece even with nothing in it, so two quotes alone give one empty
            // argument.
            inPiece = true;
            quoted = !quoted;
        } else if ((c == u' ' || c == u'\t') && !quoted) {
            if (inPiece) pieces.push_back(current);
            current.clear();
            inPiece = false;
        } else {
            inPiece = true;
            current += c;
        }
    }
    if (inPiece) pieces.push_back(current);

    std::vector<std::string> arguments;
    for (const std::u16string& piece : pieces) arguments.push_back(String(piece.c_str(), static_cast<unsigned>(piece.size())).toUtf8());
    return arguments;
}

}  // namespace

bool startProgram(const String& program, const container::Vector<String>& arguments) {
    const std::string path = programPath(program);
    // Here argv[0] is the resolved path, unlike spawnAndWait, which passes the arguments as the
    // whole vector.
    std::vector<std::string> argv{path};
    for (const String& argument : arguments) argv.push_back(unquotedArgument(argument));
    return platform::startDetached(path, argv);
}

int spawnAndWait(const String& program, const container::Vector<String>& arguments) {
    std::vector<std::string> argv;
    for (const String& argument : arguments) argv.push_back(unquotedArgument(argument));
    return platform::spawnAndWait(programPath(program), argv);
}

int runCommand(const String& commandLine, String* output) {
    std::string text;
    int status = -1;
    if (!platform::runCommand("/bin/sh", {"sh", "-c", commandLine.toUtf8()}, text, status)) {
        messageBox(u"Error", u"Failed to read to end of pipe.");
        return -1;
    }
    if (output) output->concat(string::fromUtf8(text));
    return status;
}

bool createProcessAndWait(const String& commandLine) {
    std::vector<std::string> argv = splitCommandLine(commandLine);
    if (!argv.empty()) {
        const std::string program = platform::programFile(argv.front());
        // argv keeps the first piece as typed as argument 0; only the path used to start it is
        // resolved. An empty command line goes straight to the error box.
        if (platform::spawnAndWait(program, argv) != -1) return true;
    }
    const String text = u"Unable to create process (" + string::fromInt(platform::lastErrorCode()) + u")";
    messageBox(u"Error", text.text());
    return false;
}

void openWithShell(const String& target) { platform::openWithDesktop(target.toUtf8()); }

}  // namespace windows
