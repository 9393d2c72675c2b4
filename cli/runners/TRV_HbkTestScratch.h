// TRV_HbkTestScratch: what the self-test commands that empty directories
// share. A self-test deletes everything in its destination (and some in
// their source), so every such directory is accepted first: not "/", not
// the user's home directory, a directory when it exists, neither inside nor
// around another directory of the test (canonical paths, links of the part
// that exists resolved), and either empty or holding the marker file
// ".hbk-test-scratch". When the test ends (the object goes), the marker is
// put into every accepted directory that exists, so the next run may empty
// it again; the clearing itself (TRV_HbkTool::ClearDirectory) removes links
// as links and never follows one.
//
// Also the fixed pauses of the self-tests: HARBROOK_TEST_PAUSE_MS, when set
// to a decimal number, replaces every one of them (test runs).
//
// Main thread of the utility.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The file that marks a directory the self-tests may empty.
constexpr const char* TRV_HBK_TEST_SCRATCH_MARKER = ".hbk-test-scratch";
// The variable that replaces the self-tests' fixed pauses (milliseconds).
constexpr const char* TRV_HBK_TEST_PAUSE_ENV = "HARBROOK_TEST_PAUSE_MS";

class TRV_HbkTestScratch {
public:
    TRV_HbkTestScratch() = default;
    // Marks the accepted directories that exist.
    ~TRV_HbkTestScratch();
    TRV_HbkTestScratch(const TRV_HbkTestScratch&) = delete;
    TRV_HbkTestScratch& operator=(const TRV_HbkTestScratch&) = delete;

    // Accepts path as a directory the test may empty; others are the other
    // directories of the test (sources, further destinations), which must
    // not lie inside it or hold it. A path that does not exist is accepted
    // only with mayBeMissing. Prints why it is refused ("Cannot use ... as
    // a test directory: ...") and gives 0.
    int Accept(const char* path, const std::vector<std::string>& others, int mayBeMissing);

    // The canonical form of a path: links of the part that exists
    // resolved, "." and ".." gone; the normal form when that fails.
    static std::string CanonicalOf(const char* path);
    // Waits the pause, or the time HARBROOK_TEST_PAUSE_MS gives.
    static void Pause(uint32_t milliseconds);

private:
    std::vector<std::string> m_Accepted;
};
