/*
 * Tests the in-memory message log: a bounded ring whose messages carry ascending ids, with a count
 * of errors kept beside it. Messages enter through AddMessage or PushMessage and leave by
 * position, by id and level, by PopMessage, or as a window serialized into a configuration object
 * that another log can rebuild itself from. Further tests compare the printed, saved and buffered
 * forms, the daily file, and the behaviour when saving fails or several threads write at once.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Protect.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_FileSystem.h"
#include "libhbkl/LogTestSupport.h"
#include "logs/TRV_HbkLog.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"
#include "text/TRV_Time.h"

namespace {

// Date and time are fixed so that expected lines can be written out in full. Starting from a
// zeroed record leaves no field undefined, and snprintf cuts a text that is too long for its
// array.
tagTRV_ERROR_DESCR Record(uint32_t level, const char* text)
{
    tagTRV_ERROR_DESCR record{};
    record.Level = level;
    snprintf(record.Date, sizeof(record.Date), "2024-03-05");
    snprintf(record.Time, sizeof(record.Time), "09:08:07");
    snprintf(record.Message, sizeof(record.Message), "%s", text);
    return record;
}

// In a new log the number in the text equals the id the log hands out, which the window tests rely
// on. The function returns void because ASSERT_EQ needs that; a failed check leaves this helper
// but not the calling test.
void Fill(TRV_HbkLog& log, int count)
{
    for (int i = 0; i < count; ++i) {
        tagTRV_ERROR_DESCR record = Record(3, ("message " + std::to_string(i)).c_str());
        ASSERT_EQ(log.AddMessage(&record, TRV_NO_ID, 0), 1);
    }
}

// In a serialized log the field names are the message ids, so this list shows which messages were
// written and in what order.
std::vector<std::string> FieldNames(const TRV_ConfigObj& object)
{
    std::vector<std::string> names;
    for (const TRV_Field* field = object.GetFieldList()->GetHead(); field; field = field->GetNext())
        names.push_back(field->GetName());
    return names;
}

// Both ends are included: IdRange(489, 499) gives eleven names. A first id above the last gives an
// empty list.
std::vector<std::string> IdRange(uint32_t first, uint32_t last)
{
    std::vector<std::string> names;
    for (uint32_t id = first; id <= last; ++id)
        names.push_back(std::to_string(id));
    return names;
}

// The date is read at the moment of the call, so the name matches the log's file as long as both
// fall on the same day.
std::string TodayFileName()
{
    tagTRV_DATE today{};
    TRV_GetCurrentDate(&today);
    char name[64];
    snprintf(name, sizeof(name), "harbrook_messages_%.4d%.2d%.2d.txt", today.Year, today.Month, today.Day);
    return name;
}

}  // namespace

TEST(HbkLog, RingDropsTheOldest)
{
    UserConfigStub user;
    TRV_HbkLog log(&user, 500, 0);
    ASSERT_EQ(log.IsObjectValid(), 1u);
    EXPECT_EQ(log.GetLastMessageId(), TRV_NO_ID);
    // 501 messages go into 500 places. Message 0 drops out, position 0 now holds message 1, and
    // the last id is 500 because ids are not tied to positions.
    Fill(log, 501);
    EXPECT_EQ(log.GetMessageCount(), 500u);
    EXPECT_EQ(log.GetLastMessageId(), 500u);
    tagTRV_ERROR_DESCR record{};
    ASSERT_EQ(log.GetMessageByPos(0, &record), 1);
    EXPECT_STREQ(record.Message, "message 1");
    // The search returns the first message with an id greater than the one given, so 0 finds id 1
    // and 500, the last id, finds nothing.
    ASSERT_EQ(log.GetNextMessage(0, TRV_NO_ID, &record), 1);
    EXPECT_STREQ(record.Message, "message 1");
    EXPECT_EQ(log.GetMessageByPos(500, &record), 0);
    EXPECT_EQ(log.GetNextMessage(500, TRV_NO_ID, &record), 0);
}

TEST(HbkLog, IdsLevelsAndErrorCount)
{
    TRV_HbkLog log(nullptr, 10, 7);
    EXPECT_EQ(log.GetOption(), 7);
    EXPECT_EQ(log.GetMaxMessages(), 10u);
    tagTRV_ERROR_DESCR info = Record(3, "info");
    tagTRV_ERROR_DESCR error = Record(5, "error");
    ASSERT_EQ(log.AddMessage(&info, TRV_NO_ID, 0), 1);    // id 0
    // A message with a given id leaves the log's own counter alone. The ring then holds the ids 0,
    // 40 and 1 in that order, and the last id is reported as 1, not 40.
    ASSERT_EQ(log.AddMessage(&error, 40, 0), 1);          // given id, counter unmoved
    ASSERT_EQ(log.AddMessage(&info, TRV_NO_ID, 0), 1);    // id 1
    EXPECT_EQ(log.GetLastMessageId(), 1u);
    EXPECT_EQ(log.GetErrorCount(), 1u);
    tagTRV_ERROR_DESCR found{};
    // The second argument asks for one level; TRV_NO_ID in that place accepts any level.
    ASSERT_EQ(log.GetNextMessage(0, 5, &found), 1);
    EXPECT_STREQ(found.Message, "error");
    EXPECT_EQ(log.GetNextMessage(40, 5, &found), 0);
    ASSERT_EQ(log.GetNextMessage(0, 3, &found), 1);
    EXPECT_STREQ(found.Message, "info");

    EXPECT_EQ(log.GetSessionId(), TRV_NO_ID);
    // Clear also restarts the id counter, so id 0 is used again. The session id changes with it,
    // which lets a reader notice that equal ids may now mean other messages.
    EXPECT_EQ(log.Clear(), 1);
    EXPECT_EQ(log.GetSessionId(), 0u);
    EXPECT_EQ(log.GetMessageCount(), 0u);
    EXPECT_EQ(log.GetErrorCount(), 0u);
    EXPECT_EQ(log.GetLastMessageId(), TRV_NO_ID);
    ASSERT_EQ(log.AddMessage(&info, TRV_NO_ID, 0), 1);
    EXPECT_EQ(log.GetLastMessageId(), 0u);
}

TEST(HbkLog, SerializeWindows)
{
    TRV_HbkLog log(nullptr, 500, 0);
    TRV_ConfigObj none("DebugLog", nullptr);
    ASSERT_EQ(log.Serialize(&none, 10, TRV_NO_ID), 1);
    EXPECT_EQ(none.GetFieldCount(), 0u);

    Fill(log, 500);
    // A window starts at the later of two points, the id after afterId and the newest id minus
    // count, and ends at the newest. With count 10 and afterId 5 that is the later of 6 and 499 -
    // 10 = 489, giving eleven messages; a count of 0 still gives the newest one.
    struct Case {
        uint32_t count;
        uint32_t afterId;
        uint32_t first;
        uint32_t last;
    } cases[] = {
        {10, TRV_NO_ID, 489, 499},  // the newest and the count before it
        {10, 5, 489, 499},
        {1000, 120, 121, 499},
        {1000, TRV_NO_ID, 0, 499},
        {500, 498, 499, 499},
        {0, TRV_NO_ID, 499, 499},
    };
    for (const Case& c : cases) {
        TRV_ConfigObj object("DebugLog", nullptr);
        ASSERT_EQ(log.Serialize(&object, c.count, c.afterId), 1);
        EXPECT_EQ(FieldNames(object), IdRange(c.first, c.last)) << c.count << " " << c.afterId;
    }
    TRV_ConfigObj all("DebugLog", nullptr);
    log.Serialize(&all, 1000, 498);
    // A field value is the level, date, time and text separated by single spaces, and Deserialize
    // splits it in that order.
    EXPECT_STREQ(all.GetField("499"), "3 2024-03-05 09:08:07 message 499");
}

TEST(HbkLog, DeserializeRebuildsTheWindow)
{
    TRV_HbkLog server(nullptr, 500, 0);
    Fill(server, 20);
    tagTRV_ERROR_DESCR error = Record(5, "spaced  text\twith tab");
    server.AddMessage(&error, TRV_NO_ID, 0);
    TRV_ConfigObj object("DebugLog", nullptr);
    // A count of 5 writes the ids 15 to 20, six messages, the last being the error with spaces and
    // a tab in its text.
    ASSERT_EQ(server.Serialize(&object, 5, TRV_NO_ID), 1);
    object.AddField("900", "3 2024-03-05 09:08:07", 0);  // no text: skipped

    TRV_HbkLog client(nullptr, 1000, 0);
    Fill(client, 3);
    ASSERT_EQ(client.Deserialize(&object), 1);
    // The three messages the client held are replaced, not extended. Field 900 is passed over and
    // does not raise the last id, which is 20 as on the server.
    EXPECT_EQ(client.GetMessageCount(), 6u);
    EXPECT_EQ(client.GetLastMessageId(), 20u);
    EXPECT_EQ(client.GetErrorCount(), 1u);
    tagTRV_ERROR_DESCR record{};
    ASSERT_EQ(client.GetMessageByPos(5, &record), 1);
    EXPECT_EQ(record.Level, 5u);
    EXPECT_STREQ(record.Date, "2024-03-05");
    EXPECT_STREQ(record.Time, "09:08:07");
    // Just the separators before the text are used for splitting, so double spaces and tabs inside
    // it come back unchanged.
    EXPECT_STREQ(record.Message, "spaced  text\twith tab");
    ASSERT_EQ(client.GetNextMessage(17, TRV_NO_ID, &record), 1);
    EXPECT_STREQ(record.Message, "message 18");

    // One case each for a name that is not a number, a missing time and a level that is not a
    // number. These fail the whole call, whereas a field that merely lacks its text is skipped.
    struct Bad {
        const char* name;
        const char* value;
    } bad[] = {{"x1", "3 d t text"}, {"1", "3 2024-03-05"}, {"2", "three d t text"}};
    for (const Bad& b : bad) {
        TRV_ConfigObj broken("DebugLog", nullptr);
        broken.AddField("0", "3 d t good", 0);
        broken.AddField(b.name, b.value, 0);
        ReportCapture capture;
        EXPECT_EQ(client.Deserialize(&broken), 0) << b.value;
        // Failure does not bring back the earlier content: the good field read before the bad one
        // is the single message left.
        EXPECT_EQ(client.GetMessageCount(), 1u) << b.value;
        EXPECT_TRUE(capture.Contains("TRV_HbkLog::Deserialize: invalid message field - ")) << b.value;
    }
}

TEST(HbkLog, PushAndPop)
{
    TRV_HbkLog log(nullptr, 3, 0);
    // Taken before the push so that the date the log stamps on the message can be compared with
    // it.
    uint64_t before = TRV_GetAbsTime();
    ASSERT_EQ(log.PushMessage(4, "disk %s is %d%% full", "/data", 95), 1);
    // This overload takes a name first. The name does not become part of the stored text, which is
    // just "named 1".
    ASSERT_EQ(log.PushMessage("monitor", 3, "named %d", 1), 1);
    tagTRV_ERROR_DESCR record{};
    ASSERT_EQ(log.GetMessageByPos(0, &record), 1);
    EXPECT_EQ(record.Level, 4u);
    EXPECT_STREQ(record.Message, "disk /data is 95% full");
    char date[16];
    char time[16];
    TRV_FormatAbsTimeEx2(before, TRV_DATE_FORMAT_YYYY_MM_DD, nullptr, date, sizeof(date), time, sizeof(time));
    EXPECT_STREQ(record.Date, date);
    // The second may have moved on since the time was taken, so the length of hh:mm:ss is compared
    // and not the time itself.
    EXPECT_EQ(strlen(record.Time), 8u);

    {
        ReportCapture capture;
        EXPECT_EQ(log.PushMessage("", 3, "x"), 0);
        EXPECT_TRUE(capture.Contains("TRV_HbkLog::PushMessage: invalid message name"));
    }
    // The ring holds at most its maximum here too.
    log.PushMessage(3, "third");
    // Four messages have now entered a ring of three, so the disk message with id 0 is gone. The
    // refused push used up no id, which is why the last id is 3.
    log.PushMessage(3, "fourth");
    EXPECT_EQ(log.GetMessageCount(), 3u);
    EXPECT_EQ(log.GetLastMessageId(), 3u);

    tagTRV_ERROR_DESCR* popped = nullptr;
    // The oldest message is handed over and removed from the ring. The caller owns the record and
    // releases it with free.
    ASSERT_EQ(log.PopMessage(&popped), 1);
    ASSERT_NE(popped, nullptr);
    EXPECT_STREQ(popped->Message, "named 1");
    free(popped);
    EXPECT_EQ(log.GetMessageCount(), 2u);
    log.Clear();
    EXPECT_EQ(log.PopMessage(&popped), 0);
}

TEST(HbkLog, ShowSkipsDebugAndReportsKeepEverything)
{
    TRV_HbkLog log(nullptr, 10, 0);
    // Level 9 has no label of its own and is shown as UNN. Level 2 is left out by Show but kept in
    // the saved reports.
    for (uint32_t level : {2u, 3u, 4u, 5u, 9u}) {
        tagTRV_ERROR_DESCR record = Record(level, ("level " + std::to_string(level)).c_str());
        log.AddMessage(&record, TRV_NO_ID, 0);
    }
    testing::internal::CaptureStdout();
    EXPECT_EQ(log.Show(), 1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              " I  2024-03-05 09:08:07 level 3\n W  2024-03-05 09:08:07 level 4\n"
              "ERR 2024-03-05 09:08:07 level 5\nUNN 2024-03-05 09:08:07 level 9\n");

    TempDir dir;
    std::string path = dir / "debug.txt";
    ASSERT_EQ(log.SaveTextReport(path.c_str()), 1);
    EXPECT_EQ(ReadWholeFile(path), " D  2024-03-05 09:08:07 level 2\n I  2024-03-05 09:08:07 level 3\n"
                                   " W  2024-03-05 09:08:07 level 4\nERR 2024-03-05 09:08:07 level 5\n"
                                   "UNN 2024-03-05 09:08:07 level 9\n");
    ReportCapture capture;
    std::string missing = dir / "none/debug.txt";
    EXPECT_EQ(log.SaveTextReport(missing.c_str()), 0);
    EXPECT_TRUE(capture.Contains("Cannot create debug report file - " + missing));

    std::string qly = dir / "debug.qly";
    ASSERT_EQ(log.SaveQlyReport(qly.c_str()), 1);
    TRV_ConfigObj report;
    uint32_t error = 0;
    // The saved report is read back with the key from TRV_GetDck and holds one field per message,
    // named by its id.
    ASSERT_EQ(report.Load(qly.c_str(), TRV_GetDck().c_str(), &error), 1);
    EXPECT_EQ(report.GetFieldCount(), 5u);
    EXPECT_STREQ(report.GetField("4"), "9 2024-03-05 09:08:07 level 9");

    uint32_t length = log.GetDataLength();
    // The length is an upper bound: 3 bytes are added to each 7-character text, giving 50. The
    // buffer form needs one newline per text and a final zero, 5 * 8 + 1 = 41 bytes.
    EXPECT_EQ(length, 5u * (7u + 3u));
    std::vector<char> buffer(length);
    ASSERT_EQ(log.FillBuffer(buffer.data(), length), 1);
    EXPECT_STREQ(buffer.data(), "level 2\nlevel 3\nlevel 4\nlevel 5\nlevel 9\n");
    // A buffer of 10 bytes cannot take the texts, so the call is refused and reported.
    EXPECT_EQ(log.FillBuffer(buffer.data(), 10), 0);
    EXPECT_TRUE(capture.Contains("Not enough space to copy debug log"));
}

TEST(HbkLog, DailyMessageFile)
{
    TempDir dir;
    UserConfigStub user;
    // The extra slashes at the end must not change which file is written.
    user.MessageLogsDirectory = dir.Path() + "//";
    TRV_HbkLog log(&user, 10, 0);
    tagTRV_ERROR_DESCR info = Record(3, "saved one");
    tagTRV_ERROR_DESCR odd = Record(9, "saved two");
    const std::string file = dir / TodayFileName();

    // Off in the user configuration, or not asked for: no file.
    log.AddMessage(&info, TRV_NO_ID, 1);
    // Saving needs both this setting and a last argument of 1. The message before had the argument
    // without the setting, the next one has the setting without the argument.
    user.SaveMessageLogs = 1;
    log.AddMessage(&info, TRV_NO_ID, 0);
    EXPECT_EQ(TRV_IsFileExists(file.c_str()), 0);

    ASSERT_EQ(log.AddMessage(&info, TRV_NO_ID, 1), 1);
    ASSERT_EQ(log.AddMessage(&odd, TRV_NO_ID, 1), 1);
    EXPECT_EQ(ReadWholeFile(file), " I  2024-03-05 09:08:07 saved one\nUNN 2024-03-05 09:08:07 saved two\n");

    // A directory that does not exist: nothing written, nothing reported.
    ReportCapture capture;
    user.MessageLogsDirectory = dir / "missing";
    // The result is still 1, because the message did enter the ring even though it could not be
    // saved.
    EXPECT_EQ(log.AddMessage(&info, TRV_NO_ID, 1), 1);
    EXPECT_TRUE(capture.Messages().empty());
}

TEST(HbkLog, SaveFailureFedBackThroughTheReporterDoesNotLoop)
{
    TempDir dir;
    UserConfigStub user;
    user.SaveMessageLogs = 1;
    user.MessageLogsDirectory = dir.Path();
    // The day's file cannot be opened: a directory stands in its place.
    std::string blocked = dir / TodayFileName();
    ASSERT_EQ(mkdir(blocked.c_str(), 0700), 0);
    TRV_HbkLog log(&user, 100, 0);
    // The server's wiring: every reported message goes into the log, saved.
    std::vector<std::string> seen;
    // The sink calls AddMessage on the same log while the outer AddMessage is still running. The
    // log therefore must not report while holding a lock that this call needs, and must not report
    // the nested save failure again, or the two would call each other without end.
    TRV_ReportSink previous = TRV_SetReportSink([&](const tagTRV_REPORT_MESSAGE& m) {
        seen.push_back(m.Text);
        tagTRV_ERROR_DESCR record = Record(m.Level, m.Text);
        log.AddMessage(&record, TRV_NO_ID, 1);
    });
    tagTRV_ERROR_DESCR info = Record(3, "first");
    EXPECT_EQ(log.AddMessage(&info, TRV_NO_ID, 1), 1);
    // The previous sink goes back before the checks, since this one refers to local variables of
    // the test.
    TRV_SetReportSink(previous);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], "TRV_HbkLog::SaveMessageLog: cannot open log file - " + blocked);
    // The ring holds the first message and the one report about the failed save, and that report
    // counts as the one error.
    EXPECT_EQ(log.GetMessageCount(), 2u);
    EXPECT_EQ(log.GetErrorCount(), 1u);
}

TEST(HbkLog, MessagesFromManyThreads)
{
    TRV_HbkLog log(nullptr, 500, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&log, t] {
            for (int i = 0; i < 200; ++i) {
                // Both ways of adding are mixed so that they have to share one counter and one
                // lock.
                if (i % 2) {
                    tagTRV_ERROR_DESCR record = Record(3, "added");
                    log.AddMessage(&record, TRV_NO_ID, 0);
                } else {
                    log.PushMessage(4, "pushed %d %d", t, i);
                }
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(log.GetMessageCount(), 500u);
    // 8 threads with 200 messages each use the ids 0 to 1599, and the ring keeps the newest 500,
    // which are 1100 to 1599. A lost or doubled id would leave a gap in that range.
    EXPECT_EQ(log.GetLastMessageId(), 1599u);
    // Ids stay in order of addition.
    TRV_ConfigObj object("DebugLog", nullptr);
    log.Serialize(&object, 1000, TRV_NO_ID);
    EXPECT_EQ(FieldNames(object), IdRange(1100, 1599));
}
