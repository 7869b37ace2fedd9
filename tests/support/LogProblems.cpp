/*
 * Splits a log into lines and collects the ones that report trouble. A warning block is folded
 * with its next three non-empty lines into one entry, and an error caption with the line after it.
 * Any other line counts when it contains one of the fixed marks.
 */
#include "support/LogProblems.h"

#include <sstream>

namespace testing_support {

namespace {

// What a line holds when it reports something wrong.
constexpr const char* PROBLEM_MARKS[] = {
    "not found",       "Not found",        "placeholder",      "Placeholder",    "Using default",
    "has no default action", "no procedure", "stack underflow", "there is no",  "no page named",
    "has no text",     "does not exist",   "ASSERT",           "error:",          "no music named",
    "There is no",     "Conflicting accessory actions",        "has no method",  "holds no procedure",
    "no 2D character", "Microgame method not handled",         "has no game data",
};

bool isProblem(const std::string& line) {
    // Matching is case sensitive, which is why some marks appear in two capitalisations.
    for (const char* mark : PROBLEM_MARKS)
        if (line.find(mark) != std::string::npos) return true;
    return false;
}

}  // namespace

std::vector<std::string> problemLines(const std::string& log, bool binariesRequired) {
    std::vector<std::string> lines;
    {
        std::istringstream stream(log);
        // Splits on '\n' only; a '\r' before it stays on the line, so "WARNING\r" is not taken as
        // a block start.
        for (std::string line; std::getline(stream, line);) lines.push_back(line);
    }
    std::vector<std::string> problems;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] == "WARNING") {
            // The place, the function and the message: the next three lines with text.
            std::string entry = "WARNING";
            unsigned parts = 0;
            std::size_t j = i + 1;
            for (; j < lines.size() && parts < 3; ++j) {
                if (lines[j].empty()) continue;
                entry += " | " + lines[j];
                ++parts;
            }
            const bool binaryCache = entry.find("Failed to find binary file") != std::string::npos;
            if (!binaryCache || binariesRequired) problems.push_back(entry);
            // Moves i to the last consumed line so the loop's ++i resumes after the block. For
            // example, "WARNING", "", "a.cpp:10", "f()", "msg" gives "WARNING | a.cpp:10 | f() |
            // msg", and none of those lines is checked against the marks.
            i = j - 1;
            continue;
        }
        if (lines[i] == "Error") {
            // An error box, which a headless run writes as its caption and its text.
            problems.push_back(i + 1 < lines.size() ? "Error | " + lines[i + 1] : "Error");
            ++i;
            continue;
        }
        if (isProblem(lines[i])) problems.push_back(lines[i]);
    }
    return problems;
}

std::string joinedProblems(const std::vector<std::string>& problems) {
    std::string text;
    for (const std::string& problem : problems) text += problem + "\n";
    return text;
}

}  // namespace testing_support
