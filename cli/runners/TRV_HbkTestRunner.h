// TRV_HbkTestRunner: the hidden "execute_tests" and "server_execute_tests"
// commands. A tests file (element TESTS, one TEST child per test: its text
// the command, its attributes the expected counters) is run under every
// setup of a setups file (element SETUPS; each child's NAME and the path of
// a setup file whose PARAMS children become the command-line options of
// the tests), "iterations" times. "execute_tests" runs each test's saved
// command (or command XML file) in the utility; "server_execute_tests"
// sends each command file to a server as a task over one connection and
// waits for it. After each run the counters the run left are checked
// against the test's attributes; the first failure ends the command.
//
// An expected counter must be a decimal number (or "$name", the value of a
// setup option): any other text is refused and fails the test instead of
// comparing as 0.
//
// Main thread only.
#pragma once

#include <cstdint>

class TRV_HarbrookInterface;
class TRV_HbkTool;
class TRV_XmlElement;
struct tagTRV_HBK_COUNTERS;

class TRV_HbkTestRunner {
public:
    explicit TRV_HbkTestRunner(TRV_HbkTool* tool) : m_Tool(tool) {}

    int CmdExecuteTests();
    int CmdServerExecuteTests();

    // Replaces the tool's options with one setup's parameters (and
    // "confirm", "no_results", plus "wait" for the server form). 1/0.
    int InitTestSetup(TRV_XmlElement* setup, int serverForm);
    // Checks a finished run's counters against the test's properties;
    // prints the first mismatch. 1/0.
    int CheckTestResults(TRV_XmlElement* test, const tagTRV_HBK_COUNTERS* counters);

private:
    // Both forms: connection is null for the local one.
    int RunTests(const char* option, TRV_HarbrookInterface* connection, int serverForm);

    TRV_HbkTool* m_Tool;
};
