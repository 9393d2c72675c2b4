/*
 * Checks writing entries to the system log in two ways: through a replaceable sink that stores
 * them in a global vector, and through the real journal, read back with a shell command. Both send
 * text with format characters, which must come out unchanged.
 */
#include "core/TRV_SystemLog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include <unistd.h>

#include "support/Eventually.h"

namespace {

struct SystemLogEntry {
    std::string Source;
    uint32_t EventId;
    uint32_t Level;
    std::string Text;
};

// Global because the sink is a plain function, which can't carry a pointer to a test's own vector.
std::vector<SystemLogEntry> g_SystemLogEntries;

int CollectSystemLogEntry(const char* source, uint32_t eventId, uint32_t level, const char* text)
{
    g_SystemLogEntries.push_back({source, eventId, level, text});
    return 1;
}

std::string RunSystemLogCommand(const std::string& command)
{
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        // Reads until fread gives 0, so output longer than the buffer is gathered in pieces; if
        // popen fails, the result is an empty string.
        while (size_t n = fread(buffer, 1, sizeof(buffer), pipe))
            output.append(buffer, n);
        pclose(pipe);
    }
    return output;
}

} // namespace

TEST(TRV_SystemLog, SinkReceivesEntriesAsText)
{
    g_SystemLogEntries.clear();
    TRV_SetSystemLogSink(CollectSystemLogEntry);
    EXPECT_EQ(TRV_SystemLog("Harbrook Server", 4600, 5, "Operation Failed: %s %n"), 1);
    EXPECT_EQ(TRV_SystemLog(nullptr, 0, 5, "x"), 0);
    EXPECT_EQ(TRV_SystemLog("src", 0, 5, nullptr), 0);
    // Removed before the first ASSERT, which could leave the test early with the sink still set
    // for later tests.
    TRV_SetSystemLogSink(nullptr);
    ASSERT_EQ(g_SystemLogEntries.size(), 1u);
    EXPECT_EQ(g_SystemLogEntries[0].Source, "Harbrook Server");
    EXPECT_EQ(g_SystemLogEntries[0].EventId, 4600u);
    EXPECT_EQ(g_SystemLogEntries[0].Level, 5u);
    EXPECT_EQ(g_SystemLogEntries[0].Text, "Operation Failed: %s %n");
}

// Where a journal runs, the entry is read back from it with its identity,
// event id and text (format characters in the text stay as they are).
TEST(TRV_SystemLog, EntryReachesTheJournal)
{
    if (access("/run/systemd/journal/socket", F_OK) != 0 || access("/usr/bin/journalctl", X_OK) != 0)
        GTEST_SKIP() << "no journal on this machine";
    // The process id helps set this run's entries apart from those of other runs, as the query
    // below goes by this name.
    const std::string source = "hbk-test-" + std::to_string(getpid());
    ASSERT_EQ(TRV_SystemLog(source.c_str(), 4601, 4, "Completed With Errors: 100% %s"), 1);
    std::string found;
    // The journal stores entries in its own time, so the query repeats until something is found;
    // -q keeps journalctl from printing a notice that would count as output.
    test_support::Eventually([&] {
        found = RunSystemLogCommand("journalctl -q -o cat -t " + source + " 2>/dev/null");
        return !found.empty();
    }, test_support::kEventuallyBoundMs, 100);
    EXPECT_NE(found.find("[4601] Completed With Errors: 100% %s"), std::string::npos) << found;
}
