/*
 * Drives the crash log against real files in temporary directories. Each test builds an options
 * object, passes it to Init, which settles whether and where to write, and then adds lines and
 * reads the file back. AddMessage depends on that Init: after an Init with the option off, or one
 * that failed, it returns false. Because HOME is shared by the whole process, the tests redirect
 * it through HomeDir for as long as they run.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "logs/TRV_CrashLog.h"
#include "process/TRV_MemoryUsage.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

namespace {

// A fresh directory as the user's home for the test's life.
class HomeDir : public TempDir {
public:
    // The TempDir base is built before this body runs, so Path() is ready to use. An unset HOME is
    // remembered as an empty string, because std::string cannot be made from a null pointer.
    HomeDir()
    {
        const char* old = getenv("HOME");
        m_Old = old ? old : "";
        setenv("HOME", Path().c_str(), 1);
    }
    ~HomeDir() { setenv("HOME", m_Old.c_str(), 1); }

private:
    std::string m_Old;
};

bool Exists(const std::string& path)
{
    return std::ifstream(path).good();
}

// A null value leaves the option out altogether, which lets the tests tell a missing option from
// one set to "0".
TRV_ConfigObj Options(const char* value)
{
    TRV_ConfigObj options("AdvancedOptions", nullptr);
    if (value)
        options.AddField(TRV_CRASHLOG_OPTION, value, 0);
    return options;
}

}  // namespace

TEST(TRV_CrashLog, OptionOffWritesNothingEvenIntoAnOldFile)
{
    HomeDir home;
    const std::string path = home / "Harbrook Crash Log.txt";
    // The cast gives both list elements the type const char*; a bare nullptr beside a string
    // literal would not let the loop deduce one.
    for (const char* value : {static_cast<const char*>(nullptr), "0"}) {
        TRV_CrashLog log;
        TRV_ConfigObj options = Options(value);
        ASSERT_TRUE(log.Init(20, "/usr/share/harbrook", &options, 0));
        EXPECT_STREQ(log.GetLogFileName(), "");
        EXPECT_FALSE(log.AddMessage(1, "%-20s %s", TRV_CRASHLOG_START, "Search"));
        EXPECT_FALSE(Exists(path));
    }
    // A file from an earlier run must be neither emptied nor extended while the option is off.
    std::ofstream(path) << "old\n";
    TRV_CrashLog log;
    TRV_ConfigObj options = Options("0");
    ASSERT_TRUE(log.Init(20, nullptr, &options, 0));
    EXPECT_FALSE(log.AddMessage(0, "x"));
    EXPECT_EQ(ReadWholeFile(path), "old\n");
}

TEST(TRV_CrashLog, DesktopUserWritesIntoHomeAndLinesCarryStampAndMemory)
{
    HomeDir home;
    const std::string path = home / "Harbrook Crash Log.txt";
    std::ofstream(path) << "left from before\n";
    TRV_CrashLog log;
    TRV_ConfigObj options = Options("1");
    ASSERT_TRUE(log.Init(20, "/nonexistent", &options, 0));
    EXPECT_EQ(log.GetLogFileName(), path);
    // Init has emptied the old file before the first line is added.
    EXPECT_EQ(ReadWholeFile(path), "");
    ASSERT_TRUE(log.AddMessage(1, "%-20s %s", TRV_CRASHLOG_START, "Disk Space Analysis"));
    ASSERT_TRUE(log.AddMessage(0, "%-20s %s", TRV_CRASHLOG_DIRECTORY, "/data"));
    std::string text = ReadWholeFile(path);
    uint64_t rss = 0, vsz = 0;
    const bool memory = TRV_GetMemoryUsage(&rss, &vsz);
    EXPECT_TRUE(memory);
    // Two pairs of number and unit are expected between stamp and text, or nothing at all if
    // memory usage cannot be read.
    const std::string columns = memory ? "\\S+ \\S+\\s+\\S+ \\S+\\s+" : "";
    // The format pads the label to 20 characters and adds one space. "Process Directory:" has 18,
    // so three spaces come before "/data", while the start label fills all 20 and gets one.
    std::regex first("^\\d{4}/\\d{2}/\\d{2} \\d{2}:\\d{2}:\\d{2} " + columns +
                     "--- Start Operation: Disk Space Analysis\n\\d{4}/.*Process Directory:   /data\n$");
    EXPECT_TRUE(std::regex_match(text, first)) << text;
    EXPECT_EQ(text.find('\r'), std::string::npos);
}

TEST(TRV_CrashLog, ServiceWritesIntoTheRootDirectory)
{
    HomeDir home;
    TempDir root;
    TRV_CrashLog log;
    TRV_ConfigObj options = Options("1");
    // A last argument of 1 selects the given directory. HOME points to another fresh directory, so
    // a file in the wrong place would be noticed.
    ASSERT_TRUE(log.Init(23, root.Path().c_str(), &options, 1));
    EXPECT_EQ(log.GetLogFileName(), root / "Harbrook Crash Log.txt");
    EXPECT_TRUE(Exists(root / "Harbrook Crash Log.txt"));
    EXPECT_FALSE(Exists(home / "Harbrook Crash Log.txt"));
}

TEST(TRV_CrashLog, RestartsOnlyOnRotatingLinesOverTheLimit)
{
    HomeDir home;
    const std::string path = home / "Harbrook Crash Log.txt";
    TRV_CrashLog log;
    TRV_ConfigObj options = Options("1");
    ASSERT_TRUE(log.Init(20, nullptr, &options, 0));
    // The temporary stream closes at the end of this statement, so the full oversized content is
    // on disk before the next message is added.
    std::ofstream(path, std::ios::binary) << std::string(TRV_CRASHLOG_MAX_SIZE + 1, 'x');
    ASSERT_TRUE(log.AddMessage(0, "appended"));
    std::string text = ReadWholeFile(path);
    EXPECT_GT(text.size(), TRV_CRASHLOG_MAX_SIZE + 1);
    EXPECT_NE(text.find("appended\n"), std::string::npos);
    // A first argument of 1 lets a line start the file over once it is above the limit; the line
    // added with 0 was appended in spite of the size.
    ASSERT_TRUE(log.AddMessage(1, "restarted"));
    text = ReadWholeFile(path);
    EXPECT_LT(text.size(), 200u);
    EXPECT_NE(text.find("restarted\n"), std::string::npos);
    EXPECT_EQ(text.find("appended"), std::string::npos);
}

TEST(TRV_CrashLog, UnwritableDirectoryIsReported)
{
    ReportCapture capture;
    HomeDir home;
    TRV_CrashLog log;
    TRV_ConfigObj options = Options("1");
    EXPECT_FALSE(log.Init(20, "/nonexistent/dir", &options, 1));
    EXPECT_TRUE(capture.Contains("Cannot create crash log file - /nonexistent/dir/Harbrook Crash Log.txt"));
    EXPECT_STREQ(log.GetLogFileName(), "");
    EXPECT_FALSE(log.AddMessage(0, "x"));
}

TEST(TRV_CrashLog, LinesFromManyThreadsNeverInterleave)
{
    HomeDir home;
    TRV_CrashLog log;
    TRV_ConfigObj options = Options("1");
    ASSERT_TRUE(log.Init(20, nullptr, &options, 0));
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // The thread number is captured by value, since the loop changes t while the threads run.
        threads.emplace_back([&log, t]() {
            for (int i = 0; i < 50; ++i)
                log.AddMessage(0, "thread %d line %d %s", t, i, std::string(100, static_cast<char>('a' + t)).c_str());
        });
    }
    for (auto& thread : threads)
        thread.join();
    std::ifstream in(home / "Harbrook Crash Log.txt");
    // The back reference demands 99 repeats of the captured letter, 100 in all. A line broken into
    // by another thread would mix letters or lose its stamp, and 4 threads with 50 lines each must
    // leave 200 lines.
    std::regex line("^\\d{4}/.* thread (\\d) line \\d+ ([a-d])\\2{99}$");
    int count = 0;
    for (std::string text; std::getline(in, text); ++count)
        EXPECT_TRUE(std::regex_match(text, line)) << text;
    EXPECT_EQ(count, 200);
}
