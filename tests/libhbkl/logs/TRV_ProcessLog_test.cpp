/*
 * Exercises a log of process errors from adding items to writing them out in each supported form.
 * Most tests use a fixture that adds items and overwrites their time with a fixed one, so whole
 * output lines can be compared as exact text. The log is filled first, then exported as HTML,
 * tab-separated text, CSV, plain lines, a configuration object or a string store, and the last two
 * are also read back. Failure tests start a report capture before the failing call and look for
 * the message in it afterwards. Return values follow one pattern: 1 for success and 0 for failure.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_StringStor.h"
#include "containers/TRV_StringList.h"
#include "fs/TRV_File.h"
#include "libhbkl/LogTestSupport.h"
#include "logs/TRV_ProcessLog.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"
#include "text/TRV_Time.h"

namespace {

// 5 March 2024, 09:08:07 local time.
uint64_t SampleTime()
{
    tagTRV_DATE date{2024, 3, 5, 0};
    tagTRV_TIME time{9, 8, 7, 0};
    return TRV_MakeAbsTime(&date, &time);
}

// Copies the items into strings, head to tail, so that a whole export can be compared with one
// vector and a failure prints every line.
std::vector<std::string> Lines(const TRV_StringList& list)
{
    std::vector<std::string> lines;
    for (auto* node = list.GetHead(); node; node = node->m_Next)
        lines.push_back(node->m_Item);
    return lines;
}

// Tests that change the user's settings or need a log without a user build their own log instead
// of using this fixture.
class ProcessLogTest : public ::testing::Test {
protected:
    // Adds items with the sample time, so that the date columns are known.
    void Add(uint32_t type, const char* name, const char* message)
    {
        // The message travels as the argument of "%s", so a percent sign in it would not be read
        // as a format. A failing ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_EQ(m_Log.AddError(type, 100113, name, "%s", message), 1);
        // Relies on new items being appended: the tail is the item just added, and its own time is
        // replaced here.
        m_Log.GetOperationList()->GetTail()->m_Item->SetAbsTime(SampleTime());
    }

    // Must stay declared before m_Log, which takes its address. Members are built in this order
    // and destroyed in reverse, so the log never outlives its user.
    UserConfigStub m_User;
    TRV_ProcessLog m_Log{&m_User};
};

}  // namespace

TEST_F(ProcessLogTest, AddErrorFormatsTheMessage)
{
    EXPECT_EQ(m_Log.IsObjectValid(), 1u);
    EXPECT_EQ(m_Log.GetMaxOperation(), 2000u);
    EXPECT_EQ(m_Log.AddError(7, 100109, "/data/a.txt", "Delete Error (%s) %d", "denied", 5), 1);
    ASSERT_EQ(m_Log.GetErrorCount(), 1u);
    const TRV_ProcessOp* item = m_Log.GetOperationList()->GetHead()->m_Item;
    EXPECT_STREQ(item->GetDescription(), "Delete Error (denied) 5");
    EXPECT_STREQ(item->GetName(), "/data/a.txt");
    EXPECT_EQ(item->GetStatusCode(), 100109u);

    // The message is cut to 4095 characters.
    std::string longText(5000, 'm');
    // Cutting the text is not a failure, so the result is still 1. The item is then looked up at
    // the tail, because the one added earlier is still at the head.
    EXPECT_EQ(m_Log.AddError(1, 1, "/b", "%s", longText.c_str()), 1);
    EXPECT_EQ(strlen(m_Log.GetOperationList()->GetTail()->m_Item->GetDescription()), 4095u);
    EXPECT_EQ(m_Log.Clear(), 1);
    EXPECT_EQ(m_Log.GetOperationCount(), 0u);
}

TEST_F(ProcessLogTest, EmptyFormatAddsNothing)
{
    // Passing the empty format through a variable, without arguments, triggers -Wformat-security,
    // so that warning is switched off around the one call that does it.
    const char* empty = "";
    // A result of 1 does not prove that an item was added. A null or empty format also returns 1,
    // and the count below stays 0.
    EXPECT_EQ(m_Log.AddError(7, 1, "/a", nullptr), 1);
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-security"
    EXPECT_EQ(m_Log.AddError(7, 1, "/a", empty), 1);
#pragma GCC diagnostic pop
    EXPECT_EQ(m_Log.GetOperationCount(), 0u);
}

TEST(ProcessLog, MaximumOfTheItemForm)
{
    UserConfigStub user;
    // Zero is taken as a real setting and is not replaced by the default of 2000.
    user.MaxTotalErrors = 0;
    TRV_ProcessLog log(&user);
    EXPECT_EQ(log.GetMaxOperation(), 0u);
    // Items for this form are created with new and handed over. The test neither deletes them nor
    // uses the pointers again.
    auto* first = new TRV_ProcessOp();
    first->Init(1, 1, "first", "/1");
    auto* second = new TRV_ProcessOp();
    second->Init(1, 1, "second", "/2");
    EXPECT_EQ(log.AddError(first), 1);
    // With a maximum of 0 the log still keeps the newest item: adding "second" pushes out "first",
    // and the count stays at 1.
    EXPECT_EQ(log.AddError(second), 1);
    ASSERT_EQ(log.GetOperationCount(), 1u);
    EXPECT_STREQ(log.GetOperationList()->GetHead()->m_Item->GetDescription(), "second");

    // The log holds "second" at this point. Adding "third" brings it to the maximum of 2, and
    // adding "fourth" drops "second" from the head, which leaves "third" and "fourth".
    log.SetMaxOperation(2);
    for (const char* text : {"third", "fourth"}) {
        auto* item = new TRV_ProcessOp();
        item->Init(1, 1, text, "/n");
        EXPECT_EQ(log.AddError(item), 1);
    }
    ASSERT_EQ(log.GetOperationCount(), 2u);
    EXPECT_STREQ(log.GetOperationList()->GetHead()->m_Item->GetDescription(), "third");
    // The formatted form applies no maximum.
    log.AddError(1, 1, "/x", "fifth");
    EXPECT_EQ(log.GetOperationCount(), 3u);
    // A null item is refused with 0, unlike a null format, which is accepted and ignored.
    EXPECT_EQ(log.AddError(nullptr), 0);

    // Without a user to ask, the log falls back to 2000.
    TRV_ProcessLog withoutUser(nullptr);
    EXPECT_EQ(withoutUser.GetMaxOperation(), 2000u);
}

TEST(ProcessLog, AddErrorFromManyThreadsLosesNothing)
{
    UserConfigStub user;
    TRV_ProcessLog log(&user);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        // The log is shared by reference, while t is captured by value because the loop goes on
        // changing it as the workers run.
        threads.emplace_back([&log, t] {
            for (int i = 0; i < 500; ++i)
                log.AddError(11, 100109, "/dir", "worker %d item %d", t, i);
        });
    }
    // All workers must be joined before the count is read, and a std::thread that is still
    // joinable when destroyed would end the program.
    for (std::thread& thread : threads)
        thread.join();
    // 8 threads with 500 items each give 4000. That is above the usual maximum of 2000, so the
    // total also depends on the formatted form not dropping old items.
    EXPECT_EQ(log.GetOperationCount(), 4000u);
}

TEST_F(ProcessLogTest, HtmlExportRowClassesAndEscaping)
{
    TRV_StringList one;
    // The arguments are type, name, message, but the HTML row shows the description before the
    // name, so the two texts appear in the opposite order.
    Add(7, "<img src=x onerror=alert(1)>", "Tom & \"Jerry\" 'x'");
    // The second argument selects the format: 0 gives HTML and 1 gives text.
    ASSERT_EQ(m_Log.ExportReport("Delete <Errors>", 0, &one), 1);
    std::vector<std::string> lines = Lines(one);
    // Title, table start, heading row, one item row and table end make 5 lines. Each further item
    // adds one, so three items give 7.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "<div class='process_log_title'>Delete &lt;Errors&gt;</div>");
    EXPECT_EQ(lines[1], "<table class='process_log' border=0 margin=0 padding=0 cellpadding=0 cellspacing=0>");
    EXPECT_EQ(lines[2], "<tr><th width='100px'>Date</th><th width='100px'>Time</th><th>Description</th>"
                        "<th>Name</th></tr>");
    // The class depends on the row's position: a single row gets 'qrp', while with several rows
    // the first gets 'fr', the last 'lr' and those between none. Angle brackets, ampersands and
    // both kinds of quote are escaped, and other characters such as = and parentheses pass
    // unchanged.
    EXPECT_EQ(lines[3], "<tr class='qrp'><td>05-Mar-2024</td><td>09:08:07</td>"
                        "<td>Tom &amp; &quot;Jerry&quot; &apos;x&apos;</td>"
                        "<td>&lt;img src=x onerror=alert(1)&gt;</td></tr>");
    EXPECT_EQ(lines[4], "</table>");

    Add(7, "/b", "second");
    Add(7, "/c", "third");
    TRV_StringList three;
    ASSERT_EQ(m_Log.ExportReport("T", 0, &three), 1);
    lines = Lines(three);
    ASSERT_EQ(lines.size(), 7u);
    // Finding the text at position 0 means that the line starts with it. Only the start is
    // checked, as this item's cells are compared in full above.
    EXPECT_EQ(lines[3].rfind("<tr class='fr'><td>", 0), 0u) << lines[3];
    EXPECT_EQ(lines[4], "<tr><td>05-Mar-2024</td><td>09:08:07</td><td>second</td><td>/b</td></tr>");
    EXPECT_EQ(lines[5], "<tr class='lr'><td>05-Mar-2024</td><td>09:08:07</td><td>third</td><td>/c</td></tr>");
}

TEST_F(ProcessLogTest, TextExportAndOtherFormats)
{
    Add(5, "/a b", "Copy failed");
    TRV_StringList titled;
    ASSERT_EQ(m_Log.ExportReport("Copy Errors", 1, &titled), 1);
    // A title takes three lines, the title itself between two empty ones. An empty title leaves
    // out all three, so the untitled export below starts directly with the item.
    EXPECT_EQ(Lines(titled),
              (std::vector<std::string>{"", "Copy Errors", "", "05-Mar-2024\t09:08:07\tCopy failed\t/a b"}));
    TRV_StringList untitled;
    ASSERT_EQ(m_Log.ExportReport("", 1, &untitled), 1);
    EXPECT_EQ(Lines(untitled), (std::vector<std::string>{"05-Mar-2024\t09:08:07\tCopy failed\t/a b"}));
    TRV_StringList other;
    // An unknown format counts as success but produces no lines, so callers cannot detect it from
    // the result.
    EXPECT_EQ(m_Log.ExportReport("X", 2, &other), 1);
    EXPECT_EQ(other.Count(), 0u);
    TRV_StringList exported;
    EXPECT_EQ(m_Log.Export(&exported), 1);
    // Unlike the report, this form puts the type tag first (type 5 gives COPY) and separates the
    // columns with spaces.
    EXPECT_EQ(Lines(exported), (std::vector<std::string>{"COPY 05-Mar-2024 09:08:07 Copy failed /a b"}));
}

TEST_F(ProcessLogTest, CsvReportReadsBackWithPython)
{
    // Reading the rows back depends on python3, so a machine without it skips the test instead of
    // failing it.
    if (!HavePython())
        GTEST_SKIP() << "python3 is not installed";
    // Each row stresses one part of the quoting: nothing special, commas, quotes, line breaks, and
    // empty texts, which must come back as empty columns.
    struct Row {
        const char* name;
        const char* message;
    } rows[] = {
        {"/plain", "Access denied"},
        {"/a,b,c.txt", "Cannot open, retried"},
        {"/say \"hi\".txt", "quote \" inside"},
        {"/new\nline.txt", "two\r\nlines"},
        {"", ""},
    };
    for (const Row& row : rows)
        Add(2, row.name, row.message);
    TempDir dir;
    std::string path = dir / "errors.csv";
    ASSERT_EQ(m_Log.SaveCsvReport(path.c_str()), 1);
    bool ok = false;
    auto parsed = ReadCsvRows(path, {.Strict = true}, &ok);
    ASSERT_TRUE(ok) << ReadWholeFile(path);
    // Has to hold before the loop, which uses the same index for both arrays. Records are counted
    // rather than file lines, because a quoted line break spreads one record over several lines.
    ASSERT_EQ(parsed.size(), std::size(rows));
    for (size_t i = 0; i < parsed.size(); ++i) {
        EXPECT_EQ(parsed[i], (std::vector<std::string>{"DUP", "05-Mar-2024", "09:08:07", rows[i].message,
                                                      rows[i].name}))
            << i;
    }
}

TEST_F(ProcessLogTest, SaveToPathsAndOpenFiles)
{
    Add(3, "/h", "Hash failed");
    Add(4, "/s", "Bad signature");
    TempDir dir;
    // The file exists beforehand to show that saving by path replaces the old content rather than
    // adding to it.
    std::string path = dir.WriteFile("errors.txt", "old content\n");
    ASSERT_EQ(m_Log.SaveTextReport(path.c_str()), 1);
    EXPECT_EQ(ReadWholeFile(path),
              "HASH 05-Mar-2024 09:08:07 Hash failed /h\nSIG 05-Mar-2024 09:08:07 Bad signature /s\n");

    // A path that cannot be created: reported, nothing written.
    {
        // The capture lives in its own block, so it has ended before the second capture of this
        // test starts.
        ReportCapture capture;
        std::string missing = dir / "no/such/dir/errors.txt";
        EXPECT_EQ(m_Log.SaveTextReport(missing.c_str()), 0);
        EXPECT_TRUE(capture.Contains("TRV_ProcessLog::SaveTextReport: Cannot create error log file - " + missing));
        EXPECT_EQ(m_Log.SaveCsvReport(missing.c_str()), 0);
        EXPECT_TRUE(capture.Contains("TRV_ProcessLog::SaveCsvReport: Cannot create error log file - " + missing));
    }

    // The open-file forms append to what the caller has written.
    std::string opened = dir / "opened.txt";
    TRV_File file;
    uint32_t error = 0;
    ASSERT_EQ(file.Open(opened.c_str(), TRV_FILE_CREATE_WRITE, &error), 1);
    // The text has no line break of its own, yet the expected content has one after it, so the
    // first item starts on a new line.
    file.WriteString("header");
    ASSERT_EQ(m_Log.SaveTextReport(&file), 1);
    // The second save works on the same object because the first one leaves the caller's file
    // open.
    ASSERT_EQ(m_Log.SaveCsvReport(&file), 1);
    // Closed before the file is read back, so that everything written has reached it.
    file.Close();
    EXPECT_EQ(ReadWholeFile(opened), "header\nHASH 05-Mar-2024 09:08:07 Hash failed /h\n"
                                     "SIG 05-Mar-2024 09:08:07 Bad signature /s\n"
                                     "HASH,05-Mar-2024,09:08:07,Hash failed,/h\n"
                                     "SIG,05-Mar-2024,09:08:07,Bad signature,/s\n");

    // A file that is not open cannot take the lines.
    ReportCapture capture;
    TRV_File closed;
    // A failed write is reported as "Cannot save", without a path, which tells it apart from the
    // "Cannot create" of the path form.
    EXPECT_EQ(m_Log.SaveTextReport(&closed), 0);
    EXPECT_TRUE(capture.Contains("TRV_ProcessLog::SaveTextReport: Cannot save error log file"));
    EXPECT_EQ(m_Log.SaveCsvReport(&closed), 0);
    EXPECT_TRUE(capture.Contains("TRV_ProcessLog::SaveCsvReport: Cannot save error log file"));
}

TEST_F(ProcessLogTest, ShowPrintsEveryItem)
{
    Add(7, "/a", "Cannot delete");
    Add(15, "/b", "Cannot search");
    testing::internal::CaptureStdout();
    EXPECT_EQ(m_Log.Show(), 1);
    std::string output = testing::internal::GetCapturedStdout();
    // This form writes the date in numbers, unlike the exports. The two spaces after DEL and the
    // single one after SEARCH fit a tag column at least four wide, with longer tags not cut.
    EXPECT_EQ(output, "DEL  2024-03-05 09:08:07 - Cannot delete - /a\nSEARCH 2024-03-05 09:08:07 - Cannot search - /b\n");
}

TEST_F(ProcessLogTest, ConfigurationFormAndSetContents)
{
    Add(7, "/a", "first");
    Add(8, "", "second");
    TRV_ConfigObj object("ProcessLog", nullptr);
    ASSERT_EQ(m_Log.Serialize(&object), 1);
    // The children are named by their position in the log, counting from 0.
    EXPECT_NE(object.GetConfigObj("0"), nullptr);
    EXPECT_NE(object.GetConfigObj("1"), nullptr);

    TRV_ProcessLog copy(&m_User);
    // The stale item shows that SetContents replaces the contents: the count below is 2, not 3.
    copy.AddError(1, 1, "/stale", "stale item");
    ASSERT_EQ(copy.SetContents(&m_Log), 1);
    ASSERT_EQ(copy.GetOperationCount(), 2u);
    const TRV_ProcessOp* second = copy.GetOperationList()->GetTail()->m_Item;
    EXPECT_EQ(second->GetType(), 8u);
    EXPECT_EQ(second->GetAbsTime(), SampleTime());
    EXPECT_STREQ(second->GetDescription(), "second");
    // An empty name stays empty here, whereas the string store turns it into "NA".
    EXPECT_STREQ(second->GetName(), "");

    // Children are read in order whatever their names; a bad one stops the read.
    TRV_ConfigObj mixed("ProcessLog", nullptr);
    // "zz" is added before "aa". Reading in name order would meet the bad "aa" first and keep
    // nothing.
    TRV_ConfigObj* good = mixed.AddConfigObj("zz");
    good->AddField("Type", static_cast<uint32_t>(5), 0);
    good->AddField("AbsTime", static_cast<uint64_t>(7), 0);
    good->AddField("StatusCode", static_cast<uint32_t>(9), 0);
    mixed.AddConfigObj("aa")->AddField("Name", "/no-type", 0);
    ReportCapture capture;
    EXPECT_EQ(copy.Deserialize(&mixed), 0);
    // The two items copied earlier are cleared, "zz" is read and kept, and then "aa" fails for
    // lack of a type. A failed read therefore leaves a partly filled log.
    EXPECT_EQ(copy.GetOperationCount(), 1u);
    EXPECT_TRUE(capture.Contains("TRV_ProcessOp::Deserialize: missing or invalid field - Type"));
}

TEST_F(ProcessLogTest, StringStoreRoundTrip)
{
    Add(6, "/moved\nname", "two\nlines \\ here");
    Add(9, "", "");
    TempDir dir;
    std::string path = dir / "log.txt";
    TRV_StringStor store;
    uint32_t error = 0;
    ASSERT_EQ(store.Create(path.c_str(), &error), 1);
    ASSERT_EQ(m_Log.Serialize(&store), 1);
    ASSERT_EQ(store.Close(&error), 1);
    // The header holds the section code, the HBK version, the log version and the item count, here
    // 2. The twentieth character is the type of the first item, 6. The 2000 is the section code,
    // not the maximum number of items.
    EXPECT_EQ(ReadWholeFile(path).substr(0, 20), "2000 16.8.24 1.0 2\n6");

    TRV_ProcessLog read(&m_User);
    TRV_StringStor reader;
    ASSERT_EQ(reader.Open(path.c_str(), &error), 1);
    ASSERT_EQ(read.Deserialize(&reader), 1);
    ASSERT_EQ(read.GetOperationCount(), 2u);
    const TRV_ProcessOp* first = read.GetOperationList()->GetHead()->m_Item;
    // The store is read line by line, so line breaks and backslashes in the texts have to survive
    // the trip unchanged.
    EXPECT_STREQ(first->GetName(), "/moved\nname");
    EXPECT_STREQ(first->GetDescription(), "two\nlines \\ here");
    const TRV_ProcessOp* second = read.GetOperationList()->GetTail()->m_Item;
    EXPECT_STREQ(second->GetName(), "NA");
    EXPECT_STREQ(second->GetDescription(), "NA");
}

TEST(ProcessLog, StringStoreHeaderFailures)
{
    // The cases cut the header short one value at a time, so each message names the first value
    // that is absent or unreadable. The last case has a good header announcing 2 items: the first
    // is complete and kept, and the second fails at its time "x", hence itemsKept is 1.
    struct Case {
        const char* content;
        const char* message;
        uint32_t itemsKept;
    } cases[] = {
        {"", "TRV_ProcessLog::Deserialize: no process log data", 0},
        {"   \n", "TRV_ProcessLog::Deserialize: no process log data", 0},
        {"2001 16.8.24 1.0 0\n",
         "TRV_ProcessLog::Deserialize: invalid process log section code (expected=2000, actual=2001)", 0},
        {"2000\n", "TRV_ProcessLog::Deserialize: cannot get the HBK version", 0},
        {"2000 16.8.24\n", "TRV_ProcessLog::Deserialize: cannot get the log version", 0},
        {"2000 16.8.24 1.0\n", "TRV_ProcessLog::Deserialize: cannot get the log item count", 0},
        {"2000 16.8.24 1.0 many\n", "TRV_ProcessLog::Deserialize: cannot get the log item count", 0},
        {"2000 16.8.24 1.0 2\n1 5 6 first\n/a\n1 x\n", "TRV_ProcessOp::Deserialize: cannot get the log item time", 1},
    };
    TempDir dir;
    for (const Case& c : cases) {
        std::string path = dir.WriteFile("log.txt", c.content);
        TRV_StringStor reader;
        uint32_t error = 0;
        ASSERT_EQ(reader.Open(path.c_str(), &error), 1);
        ReportCapture capture;
        TRV_ProcessLog log(nullptr);
        // With this item present, a kept count of 0 proves that the log is cleared even when the
        // header is rejected.
        log.AddError(1, 1, "/old", "cleared by the read");
        EXPECT_EQ(log.Deserialize(&reader), 0) << c.content;
        EXPECT_TRUE(capture.Contains(c.message)) << c.content;
        EXPECT_EQ(log.GetOperationCount(), c.itemsKept) << c.content;
    }
}

TEST_F(ProcessLogTest, FillBuffer)
{
    Add(15, "/n", "d");
    Add(0, "/m", "e");
    uint32_t length = m_Log.CalcDataLength();
    // Per item: 2 for the name, 1 for the description and 30 fixed. The 30 covers the longest tag
    // (6), the date (11), the time (8), four spaces and a line break. It is an upper bound: the
    // CLS line is 3 characters shorter, so the text takes 63 of the 66 counted.
    EXPECT_EQ(length, 2u * (2u + 1u + 30u));
    std::vector<char> buffer(length + 1);
    ASSERT_EQ(m_Log.FillBuffer(buffer.data(), static_cast<uint32_t>(buffer.size())), 1);
    EXPECT_STREQ(buffer.data(), "SEARCH 05-Mar-2024 09:08:07 d /n\nCLS 05-Mar-2024 09:08:07 e /m\n");
    ReportCapture capture;
    // The size is checked against the calculated length, not the real one. The text and its
    // terminator need only 64 bytes, but 66 are refused because 66 + 1 is demanded.
    EXPECT_EQ(m_Log.FillBuffer(buffer.data(), length), 0);  // no room for the terminator
    EXPECT_EQ(m_Log.FillBuffer(buffer.data(), 10), 0);
    EXPECT_TRUE(capture.Contains("Not enough space to copy operation log"));
}
