/*
 * Exercises a single log item: its type tags, its ownership of texts, and its conversion to text
 * lines, CSV, a configuration object and a string store. Items are mostly built by a helper that
 * initialises them and then fixes their time, which makes the output predictable. The storage
 * tests write an item, read it into a fresh one and compare the values. The failure tests feed
 * tables of broken input and check that the reported message names the part that could not be
 * read.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_StringStor.h"
#include "libhbkl/LogTestSupport.h"
#include "logs/TRV_ProcessOp.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"
#include "text/TRV_Time.h"

namespace {

// 5 March 2024, 09:08:07 local time.
uint64_t OpSampleTime()
{
    tagTRV_DATE date{2024, 3, 5, 0};
    tagTRV_TIME time{9, 8, 7, 0};
    return TRV_MakeAbsTime(&date, &time);
}

std::unique_ptr<TRV_ProcessOp> MakeItem(uint32_t type, const char* description, const char* name)
{
    auto item = std::make_unique<TRV_ProcessOp>();
    // EXPECT is needed here, since ASSERT returns without a value and would not compile in a
    // function that returns one.
    EXPECT_EQ(item->Init(type, 100113, description, name), 1);
    // Must come after Init, which stamps the item with the current time.
    item->SetAbsTime(OpSampleTime());
    return item;
}

}  // namespace

TEST(ProcessOp, TypeTags)
{
    // The position in this array is the type number, so the order matters.
    const char* tags[] = {"CLS",  "SIZE", "DUP",  "HASH", "SIG",  "COPY", "MOVE",  "DEL",
                          "HSM",  "ERR",  "SYNC", "SCAN", "UCMD", "ATTR", "CMP", "SEARCH"};
    for (uint32_t type = 0; type < 16; ++type)
        EXPECT_STREQ(TRV_ProcessOp::GetTypeDescr(type), tags[type]) << type;
    // 16 is the first number past the table. Unknown types share the tag "ERR" with type 9, so a
    // tag cannot always be turned back into its type.
    EXPECT_STREQ(TRV_ProcessOp::GetTypeDescr(16), "ERR");
    EXPECT_STREQ(TRV_ProcessOp::GetTypeDescr(0xFFFFFFFFu), "ERR");
}

TEST(ProcessOp, InitStampsTimeAndCopiesTexts)
{
    uint64_t before = TRV_GetAbsTime();
    TRV_ProcessOp item;
    EXPECT_EQ(item.IsObjectValid(), 1u);
    std::string name = "/data/file.txt";
    ASSERT_EQ(item.Init(TRV_PROCESS_OP_DEL, 100109, "Cannot Delete File", name.c_str()), 1);
    // Changes the caller's buffer after Init. The item must still read "/data/file.txt", which
    // proves that it holds its own copy.
    name[1] = 'X';
    // The time is bracketed by two clock readings, with equality allowed because all three can
    // fall on the same tick.
    EXPECT_GE(item.GetAbsTime(), before);
    EXPECT_LE(item.GetAbsTime(), TRV_GetAbsTime());
    EXPECT_EQ(item.GetType(), TRV_PROCESS_OP_DEL);
    EXPECT_EQ(item.GetStatusCode(), 100109u);
    EXPECT_STREQ(item.GetName(), "/data/file.txt");
    EXPECT_STREQ(item.GetDescription(), "Cannot Delete File");
    EXPECT_STREQ(item.GetTypeDescr(), "DEL");

    // Empty and null texts read back as "".
    ASSERT_EQ(item.Init(TRV_PROCESS_OP_SCAN, 1, "", nullptr), 1);
    // The item still had texts from the first Init, so this also shows that a repeated Init
    // replaces them.
    EXPECT_STREQ(item.GetName(), "");
    EXPECT_STREQ(item.GetDescription(), "");
}

TEST(ProcessOp, CopiesOwnTheirTexts)
{
    auto original = MakeItem(TRV_PROCESS_OP_COPY, "Copy failed", "/a/b");
    TRV_ProcessOp copy(*original);
    TRV_ProcessOp assigned;
    assigned = *original;
    // The original is destroyed before the checks. A copy that merely shared its text pointers
    // would now read freed memory.
    original.reset();
    for (const TRV_ProcessOp* item : {&copy, &assigned}) {
        EXPECT_EQ(item->IsObjectValid(), 1u);
        EXPECT_EQ(item->GetType(), TRV_PROCESS_OP_COPY);
        EXPECT_EQ(item->GetStatusCode(), 100113u);
        EXPECT_EQ(item->GetAbsTime(), OpSampleTime());
        EXPECT_STREQ(item->GetName(), "/a/b");
        EXPECT_STREQ(item->GetDescription(), "Copy failed");
    }
}

TEST(ProcessOp, TextLines)
{
    auto item = MakeItem(TRV_PROCESS_OP_SEARCH, "Cannot read", "/x y/z");
    char buffer[256];
    // The last argument decides whether a line break ends the line. The returned length counts
    // that break but not the terminator.
    uint32_t written = item->Serialize(buffer, sizeof(buffer), 1);
    EXPECT_STREQ(buffer, "SEARCH 05-Mar-2024 09:08:07 Cannot read /x y/z\n");
    EXPECT_EQ(written, strlen(buffer));
    item->Serialize(buffer, sizeof(buffer), 0);
    EXPECT_STREQ(buffer, "SEARCH 05-Mar-2024 09:08:07 Cannot read /x y/z");
    item->SerializeCsv(buffer, sizeof(buffer), 1);
    EXPECT_STREQ(buffer, "SEARCH,05-Mar-2024,09:08:07,Cannot read,/x y/z\n");

    // A short buffer takes the start of the line, terminated.
    EXPECT_EQ(item->Serialize(buffer, 10, 1), 9u);
    // Of the 10 bytes, 9 hold text and the last the terminator. The result is the length actually
    // written, so it does not tell how much room the full line needs, and the line break is lost.
    EXPECT_STREQ(buffer, "SEARCH 05");
}

TEST(ProcessOp, CsvLineQuotesFieldsThatNeedIt)
{
    // A comma, a quote, a line feed or a carriage return puts a field in quotes, and quotes inside
    // it are doubled: say "hi" becomes "say ""hi""". Line breaks stay as they are within the
    // quotes. The space in "Cannot read" in the test above does not cause quoting.
    struct Case {
        const char* description;
        const char* name;
        const char* line;
    } cases[] = {
        {"plain", "/a", "DEL,05-Mar-2024,09:08:07,plain,/a"},
        {"a, b", "/a,b", "DEL,05-Mar-2024,09:08:07,\"a, b\",\"/a,b\""},
        {"say \"hi\"", "/q\"", "DEL,05-Mar-2024,09:08:07,\"say \"\"hi\"\"\",\"/q\"\"\""},
        {"two\nlines", "/cr\rname", "DEL,05-Mar-2024,09:08:07,\"two\nlines\",\"/cr\rname\""},
    };
    for (const Case& c : cases) {
        auto item = MakeItem(TRV_PROCESS_OP_DEL, c.description, c.name);
        // FormatCsvLine returns the line without a final line break, which SerializeCsv adds on
        // request.
        EXPECT_EQ(item->FormatCsvLine(), c.line) << c.description;
    }
}

TEST(ProcessOp, ConfigurationFormRoundTrip)
{
    auto item = MakeItem(TRV_PROCESS_OP_HASH, "Hash failed", "/h");
    TRV_ConfigObj object("0", nullptr);
    ASSERT_EQ(item->Serialize(&object), 1);
    // Numbers are stored as decimal text, and the type as its number, not as its tag.
    EXPECT_STREQ(object.GetField("Type"), "3");
    EXPECT_STREQ(object.GetField("StatusCode"), "100113");
    EXPECT_STREQ(object.GetField("Name"), "/h");
    EXPECT_STREQ(object.GetField("Descr"), "Hash failed");
    TRV_ProcessOp read;
    ASSERT_EQ(read.Deserialize(&object), 1);
    EXPECT_EQ(read.GetType(), 3u);
    EXPECT_EQ(read.GetAbsTime(), OpSampleTime());
    EXPECT_EQ(read.GetStatusCode(), 100113u);
    EXPECT_STREQ(read.GetName(), "/h");
    EXPECT_STREQ(read.GetDescription(), "Hash failed");

    // Empty texts are left out.
    TRV_ProcessOp empty;
    TRV_ConfigObj bare("1", nullptr);
    // An item that was never initialised can still be written, and only its text fields are
    // absent.
    ASSERT_EQ(empty.Serialize(&bare), 1);
    EXPECT_FALSE(bare.IsFieldExists("Name"));
    EXPECT_FALSE(bare.IsFieldExists("Descr"));
}

TEST(ProcessOp, ConfigurationFormFailures)
{
    // Each case lists up to four name and value pairs, the expected result and the field named in
    // the message. With AbsTime present, a status code is required too. Without it, Date and Time
    // must both exist, and the last case succeeds with no status code.
    struct Case {
        const char* fields[4][2];
        int result;
        const char* missing;
    } cases[] = {
        {{{"AbsTime", "5"}, {"StatusCode", "1"}}, 0, "Type"},
        {{{"Type", "2"}, {"AbsTime", "5"}}, 0, "StatusCode"},
        {{{"Type", "2"}, {"AbsTime", "x"}, {"StatusCode", "1"}}, 0, "AbsTime"},
        // The first form: no time, but its date and time texts are required.
        {{{"Type", "2"}, {"Time", "10:00"}}, 0, "Date"},
        {{{"Type", "2"}, {"Date", "01-01-2000"}}, 0, "Time"},
        {{{"Type", "2"}, {"Date", "01-01-2000"}, {"Time", "10:00"}, {"Name", "/old"}}, 1, nullptr},
    };
    for (const Case& c : cases) {
        TRV_ConfigObj object("0", nullptr);
        for (const auto& field : c.fields) {
            // Pairs that a case does not fill are null and have to be skipped.
            if (field[0])
                object.AddField(field[0], field[1], 0);
        }
        ReportCapture capture;
        TRV_ProcessOp item;
        EXPECT_EQ(item.Deserialize(&object), c.result);
        if (c.missing) {
            EXPECT_TRUE(capture.Contains(std::string("TRV_ProcessOp::Deserialize: missing or invalid field - ") +
                                         c.missing));
        } else {
            // The date and time texts are required but not converted, so "01-01-2000" and "10:00"
            // leave the time at 0.
            EXPECT_EQ(item.GetAbsTime(), 0u);
            EXPECT_STREQ(item.GetName(), "/old");
        }
    }
}

TEST(ProcessOp, StringStoreKeepsLineBreaksAndEmptyTexts)
{
    TempDir dir;
    std::string path = dir / "items.txt";
    // Mixes real line breaks with a backslash followed by the letter n. Escaping has to keep the
    // two apart, or the second would come back as a line break.
    auto tricky = MakeItem(TRV_PROCESS_OP_MOVE, "line one\nline two \\n", "/dir/new\nline\\name");
    auto empty = MakeItem(TRV_PROCESS_OP_SIZE, "", "");
    TRV_StringStor store;
    uint32_t error = 0;
    ASSERT_EQ(store.Create(path.c_str(), &error), 1);
    ASSERT_EQ(tricky->Serialize(&store), 1);
    ASSERT_EQ(empty->Serialize(&store), 1);
    // The store is closed before the same file is opened for reading.
    ASSERT_EQ(store.Close(&error), 1);

    TRV_StringStor reader;
    ASSERT_EQ(reader.Open(path.c_str(), &error), 1);
    TRV_ProcessOp first;
    TRV_ProcessOp second;
    ASSERT_EQ(first.Deserialize(&reader), 1);
    // Works only if the first read consumed exactly its own lines, as the items follow each other
    // without a separator.
    ASSERT_EQ(second.Deserialize(&reader), 1);
    EXPECT_STREQ(first.GetDescription(), "line one\nline two \\n");
    EXPECT_STREQ(first.GetName(), "/dir/new\nline\\name");
    EXPECT_EQ(first.GetAbsTime(), OpSampleTime());
    EXPECT_EQ(first.GetStatusCode(), 100113u);
    EXPECT_EQ(first.GetType(), TRV_PROCESS_OP_MOVE);
    // Empty texts travel as "NA" and come back as that text.
    EXPECT_STREQ(second.GetDescription(), "NA");
    EXPECT_STREQ(second.GetName(), "NA");
}

TEST(ProcessOp, StringStoreFailures)
{
    // An item takes two lines: type, time, status code and description on the first, the name on
    // the second. 4294967296 is one more than a uint32_t can hold and is refused rather than
    // wrapped to 0. A description of blanks counts as absent, which is why an empty one has to be
    // written as "NA".
    struct Case {
        const char* content;
        const char* message;
    } cases[] = {
        {"", "cannot get the log item descriptor"},
        {"x 1 2 text\nname\n", "cannot get the log item type"},
        {"4294967296 1 2 text\nname\n", "cannot get the log item type"},
        {"1\nname\n", "cannot get the log item time"},
        {"1 x 2 text\nname\n", "cannot get the log item time"},
        {"1 2 x text\nname\n", "cannot get the log item status code"},
        {"1 2 3\nname\n", "cannot get the log item description"},
        {"1 2 3 \t \nname\n", "cannot get the log item description"},
        {"1 2 3 text\n", "cannot get the log item name"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        // Every case rewrites the same file, and a new reader and item keep the cases independent.
        std::string path = dir.WriteFile("bad.txt", c.content);
        TRV_StringStor reader;
        uint32_t error = 0;
        ASSERT_EQ(reader.Open(path.c_str(), &error), 1);
        ReportCapture capture;
        TRV_ProcessOp item;
        EXPECT_EQ(item.Deserialize(&reader), 0) << c.content;
        EXPECT_TRUE(capture.Contains(std::string("TRV_ProcessOp::Deserialize: ") + c.message)) << c.content;
    }
}
