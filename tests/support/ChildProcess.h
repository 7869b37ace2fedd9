#pragma once
// A program a test runs beside itself (a local server, a reference tool): its
// standard input and output are pipes the test writes and reads, its standard
// error is the test's unless it is quiet. The child inherits the test's
// environment.

#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

class ChildProcess {
public:
    // Starts the program (looked up on PATH when it holds no "/"); args[0] is the
    // name it sees as its own. A quiet child's standard error goes nowhere.
    explicit ChildProcess(const std::vector<std::string>& args, bool quiet = false);
    // Ends the child (terminate, then kill when it lingers) and reaps it.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return m_pid > 0; }

    // The next line of its output without the line end. False at the end of the
    // output or when no whole line came within the time.
    bool readLine(std::string& line, int timeoutMilliseconds);
    // Everything it writes until it closes its output (or the time is up).
    std::string readAll(int timeoutMilliseconds);
    // Writes the text and a line feed to its input.
    bool writeLine(std::string_view text);
    void closeInput();

    // Waits for the child to end: its exit code, or -1 when it was ended by a
    // signal or is still running after the time.
    int wait(int timeoutMilliseconds);

private:
    bool fillBuffer(int timeoutMilliseconds);

    int m_pid = -1;
    int m_input = -1;
    int m_output = -1;
    std::string m_buffered;
    bool m_outputClosed = false;
    bool m_reaped = false;
    int m_status = -1;
};

}  // namespace testing_support
