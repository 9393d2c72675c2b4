/*
 * Checks the table that gives each directory path a number, so that file entries can store the
 * number instead of the path. New paths get the next free id, while paths read back keep the id
 * they were stored with, as other stored data refers to it. The table is then written and read as
 * text lines, as a configuration object and as database rows, each time with paths holding blanks,
 * quotes, line breaks and other awkward characters. Reading replaces the old content, which the
 * tests show by putting a stale path in first.
 */
#include "reports/TRV_HbkPathHash.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_StringStor.h"
#include "libhbkl/ReportTestSupport.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

namespace {

// Paths that a text form must carry unchanged.
const std::vector<std::string> kOddPaths = {
    "/data/My Files",        "/data/a, b",        "/data/\"quoted\" 'single'", "/data/new\nline",
    "/data/cr\rreturn",      "/data/back\\slash", "/data/ lead and trail ",    "/Data",
    "/data",                 "/",                 "/data/ünïcödé",
};

// Writes the lines exactly as given, without going through Serialize, so the reading tests can use
// malformed input. The file name is fixed, so a second call on the same directory replaces the
// first file.
std::string WriteLines(const TempDir& dir, const std::vector<std::string>& lines)
{
    std::string path = dir / "hash.txt";
    TRV_StringStor store;
    uint32_t error = 0;
    store.Create(path.c_str(), &error);
    for (const std::string& line : lines)
        store.WriteString("%s", line.c_str());
    store.Close(&error);
    return path;
}

// Every id with its path.
std::vector<std::pair<uint32_t, std::string>> Contents(const TRV_HbkPathHash& hash)
{
    std::vector<std::pair<uint32_t, std::string>> contents;
    // Ids can have gaps after AddPath, so every number below the next id is tried and those
    // without a path are skipped.
    for (uint32_t id = 0; id < hash.GetNextPathId(); ++id) {
        if (hash.GetPath(id))
            contents.emplace_back(id, hash.GetPath(id));
    }
    return contents;
}

}  // namespace

TEST(TRV_HbkPathHash, IdsAreGivenOncePerPathAndCaseMatters)
{
    TRV_HbkPathHash hash;
    EXPECT_EQ(hash.GetPathId("/data/a"), 0u);
    EXPECT_EQ(hash.GetPathId("/data/b"), 1u);
    EXPECT_EQ(hash.GetPathId("/data/a"), 0u);
    EXPECT_EQ(hash.GetPathCount(), 2u);
    EXPECT_EQ(hash.GetPathId("/Data/a"), 2u);
    // "ab" and "ba" have the same byte sum: one bucket, two ids.
    EXPECT_EQ(hash.GetPathId("/ab"), 3u);
    EXPECT_EQ(hash.GetPathId("/ba"), 4u);
    EXPECT_STREQ(hash.GetPath(3), "/ab");
    EXPECT_STREQ(hash.GetPath(4), "/ba");
    // Ids 0 to 4 are in use. Asking for the next one returns null and does not create it.
    EXPECT_EQ(hash.GetPath(5), nullptr);
    EXPECT_EQ(hash.GetPathId(nullptr), TRV_NO_ID);

    // The same path twice in a row, from another buffer of the same text.
    std::string again = "/ba";
    EXPECT_EQ(hash.GetPathId(again.c_str()), 4u);
    // The buffer now holds another text, most likely at the same address. The lookup must compare
    // the characters: one that remembered the last pointer would answer 4 here.
    again = "/ab";
    EXPECT_EQ(hash.GetPathId(again.c_str()), 3u);

    // Clearing also restarts the numbering, so "/ab", which was 3 before, becomes 0.
    ASSERT_EQ(hash.ClearAll(), 1);
    EXPECT_EQ(hash.GetPathCount(), 0u);
    EXPECT_EQ(hash.GetPathId("/ab"), 0u);
    EXPECT_EQ(hash.GetPathId("/x"), 1u);
    // A path read back under its stored id is found under it.
    ASSERT_EQ(hash.AddPath(7, "/stored"), 1);
    EXPECT_EQ(hash.GetPathId("/x"), 1u);
    EXPECT_EQ(hash.GetPathId("/stored"), 7u);
    EXPECT_EQ(hash.GetPathId("/new"), 8u);
}

TEST(TRV_HbkPathHash, AddPathKeepsTheIdAndRaisesTheNextOne)
{
    TRV_HbkPathHash hash;
    // The ids arrive out of order. The next id is one above the highest seen, 2 + 1 = 3, and must
    // not fall back when the lower ids 0 and 1 follow.
    ASSERT_EQ(hash.AddPath(2, "/c"), 1);
    ASSERT_EQ(hash.AddPath(0, "/a"), 1);
    ASSERT_EQ(hash.AddPath(1, "/b"), 1);
    EXPECT_EQ(hash.GetNextPathId(), 3u);
    EXPECT_EQ(hash.GetPathId("/d"), 3u);
    EXPECT_EQ(hash.AddPath(4, nullptr), 0);
}

TEST(TRV_HbkPathHash, BuildFullNameJoinsWithOneSeparator)
{
    TRV_HbkPathHash hash;
    uint32_t root = hash.GetPathId("/");
    uint32_t dir = hash.GetPathId("/data/My Files");
    uint32_t slash = hash.GetPathId("/data/");
    // The empty path is given an id like any other, but BuildFullName refuses to build a name from
    // it below.
    uint32_t empty = hash.GetPathId("");
    char buffer[64];
    struct Case {
        uint32_t Id;
        const char* Name;
        const char* Expected;
    };
    // A separator is added only where the directory does not already end in one: "/" and "/data/"
    // take none, "/data/My Files" takes one.
    const Case cases[] = {{root, "a.txt", "/a.txt"}, {dir, "b c.txt", "/data/My Files/b c.txt"},
                          {slash, "d.txt", "/data/d.txt"}};
    for (const Case& c : cases) {
        ASSERT_EQ(hash.BuildFullName(c.Id, c.Name, buffer, sizeof(buffer)), 1);
        EXPECT_STREQ(buffer, c.Expected);
    }
    ReportCapture capture;
    EXPECT_EQ(hash.BuildFullName(77, "a", buffer, sizeof(buffer)), 0);
    EXPECT_TRUE(capture.Contains("VKD_PathHash::BuildFullName: invalid path id - 77"));
    EXPECT_EQ(hash.BuildFullName(empty, "a", buffer, sizeof(buffer)), 0);
    // With 20 bytes the joined name does not fit. The call fails and leaves an empty string, so a
    // caller that ignores the result does not go on with a cut name that could point to another
    // file.
    EXPECT_EQ(hash.BuildFullName(dir, "a-much-longer-name-than-the-buffer-holds.txt", buffer, 20), 0);
    EXPECT_STREQ(buffer, "");
}

TEST(TRV_HbkPathHash, TextFormRoundTripsOddPaths)
{
    TempDir dir;
    TRV_HbkPathHash hash;
    for (const std::string& path : kOddPaths)
        hash.GetPathId(path.c_str());
    std::string file = dir / "hash.txt";
    TRV_StringStor out;
    uint32_t error = 0;
    ASSERT_EQ(out.Create(file.c_str(), &error), 1);
    ASSERT_EQ(hash.Serialize(&out), 1);
    ASSERT_EQ(out.Close(&error), 1);

    std::vector<std::string> lines = StoredLines(file);
    // One line for each path plus the start and end marks, 11 + 2 = 13. Paths with a line feed or
    // carriage return must therefore be written in a form that stays on one line.
    ASSERT_EQ(lines.size(), kOddPaths.size() + 2);
    EXPECT_EQ(lines.front(), "SOH");
    EXPECT_EQ(lines.back(), "EOH");

    TRV_HbkPathHash back;
    // Takes id 0 before reading. If Deserialize kept old content, this path would appear in the
    // comparison or clash with the stored id 0.
    back.GetPathId("/stale");
    TRV_StringStor in;
    ASSERT_EQ(in.Open(file.c_str(), &error), 1);
    ASSERT_EQ(back.Deserialize(&in), 1);
    EXPECT_EQ(Contents(back), Contents(hash));
    EXPECT_EQ(back.GetNextPathId(), hash.GetNextPathId());
}

TEST(TRV_HbkPathHash, TextFormReadsStoredLines)
{
    TempDir dir;
    TRV_HbkPathHash hash;
    TRV_StringStor in;
    uint32_t error = 0;
    // Plain lines of an id, one blank and the path. The ids neither start at 0 nor follow each
    // other, and a backslash followed by an ordinary letter stays as it is.
    ASSERT_EQ(in.Open(WriteLines(dir, {"SOH", "7 C:\\My Files", "9  two blanks", "EOH"}).c_str(), &error), 1);
    ASSERT_EQ(hash.Deserialize(&in), 1);
    EXPECT_STREQ(hash.GetPath(7), "C:\\My Files");
    // One blank ends the id; the rest of the line is the path.
    EXPECT_STREQ(hash.GetPath(9), " two blanks");
    // One above the highest stored id, 9 + 1, so a new path cannot take over an id that is in use.
    EXPECT_EQ(hash.GetNextPathId(), 10u);
    EXPECT_EQ(hash.GetPathId("/new"), 10u);

    struct Case {
        std::vector<std::string> Lines;
        const char* Message;
    };
    // The start mark must match exactly, so a trailing blank already spoils it. Without the end
    // mark the data counts as cut off, and a line that does not start with a number, even an empty
    // one, is a format error.
    const Case cases[] = {
        {{}, "TRV_HbkPathHash::Deserialize: cannot find start-of-hash"},
        {{"SOH ", "EOH"}, "TRV_HbkPathHash::Deserialize: cannot find start-of-hash"},
        {{"SOH", "1 /a"}, "TRV_HbkPathHash::Deserialize: unexpected end-of-data"},
        {{"SOH", "x /a", "EOH"}, "TRV_HbkPathHash::Deserialize: invalid data format"},
        {{"SOH", "", "EOH"}, "TRV_HbkPathHash::Deserialize: invalid data format"},
    };
    for (const Case& c : cases) {
        TRV_StringStor bad;
        ASSERT_EQ(bad.Open(WriteLines(dir, c.Lines).c_str(), &error), 1);
        ReportCapture capture;
        EXPECT_EQ(hash.Deserialize(&bad), 0) << c.Message;
        EXPECT_TRUE(capture.Contains(c.Message)) << c.Message;
    }
}

TEST(TRV_HbkPathHash, StubAndConfigurationForms)
{
    TempDir dir;
    std::string file = dir / "stub.txt";
    TRV_StringStor out;
    uint32_t error = 0;
    TRV_HbkPathHash hash;
    ASSERT_EQ(out.Create(file.c_str(), &error), 1);
    // The hash is still empty here. The stub is just the two marks, the smallest text that keeps
    // the form Deserialize expects.
    ASSERT_EQ(hash.SerializeStub(&out), 1);
    ASSERT_EQ(out.Close(&error), 1);
    EXPECT_EQ(StoredLines(file), (std::vector<std::string>{"SOH", "EOH"}));

    for (const std::string& path : kOddPaths)
        hash.GetPathId(path.c_str());
    TRV_ConfigObj object("PathHash", nullptr);
    ASSERT_EQ(hash.Serialize(&object), 1);
    // Each field is named by the id and holds the path itself. Id 3 is the path with a line feed,
    // kept unchanged in the object.
    EXPECT_STREQ(object.GetField("3"), kOddPaths[3].c_str());
    // Through the configuration file form as well.
    std::string saved = dir / "hash.qly";
    ASSERT_EQ(object.Save(saved.c_str(), nullptr, &error), 1);
    TRV_ConfigObj loaded("PathHash", nullptr);
    ASSERT_EQ(loaded.Load(saved.c_str(), nullptr, &error), 1);
    TRV_HbkPathHash back;
    ASSERT_EQ(back.Deserialize(&loaded), 1);
    EXPECT_EQ(Contents(back), Contents(hash));

    TRV_HbkPathHash copy;
    // SetContent must drop this path and take over the ids of the source rather than assign new
    // ones.
    copy.GetPathId("/stale");
    ASSERT_EQ(copy.SetContent(&hash), 1);
    EXPECT_EQ(Contents(copy), Contents(hash));
    TRV_HbkPathHash empty;
    // Copying an empty table also resets the next id to 0, not just the paths.
    ASSERT_EQ(copy.SetContent(&empty), 1);
    EXPECT_EQ(copy.GetPathCount(), 0u);
    EXPECT_EQ(copy.GetNextPathId(), 0u);

    TRV_ConfigObj bad("PathHash", nullptr);
    // Field names have to be numbers, as they become the ids. A word in their place makes the
    // whole read fail.
    bad.AddField("seven", "/a", 0);
    ReportCapture capture;
    EXPECT_EQ(back.Deserialize(&bad), 0);
    EXPECT_TRUE(capture.Contains("TRV_HbkPathHash::Deserialize: invalid data format"));
}

// Adds nothing to SqlReportTest, but gives these tests a suite name of their own to be
// instantiated under at the end.
class PathHashSqlTest : public SqlReportTest {};

TEST_P(PathHashSqlTest, RowsRoundTripOddPaths)
{
    TRV_HbkPathHash hash;
    for (const std::string& path : kOddPaths)
        hash.GetPathId(path.c_str());
    // A path of 4001 characters, to show that neither the table column nor the buffers on the way
    // shorten it.
    std::string longPath = "/" + std::string(4000, 'p');
    hash.GetPathId(longPath.c_str());
    // The quote and the SQL text must come back as plain characters. Paths are bound to the ?
    // marks of the INSERT and do not become part of the statement.
    hash.GetPathId("/x'); DROP TABLE reports; --");
    ASSERT_EQ(m_Sql->CreateTable("rp_1_dirs", "PathHash"), 1);
    ASSERT_EQ(hash.Serialize(m_Sql.get(), "rp_1_dirs"), 1);
    TRV_HbkPathHash back;
    back.GetPathId("/stale");
    ASSERT_EQ(back.Deserialize(m_Sql.get(), "rp_1_dirs"), 1);
    EXPECT_EQ(Contents(back), Contents(hash));
    EXPECT_EQ(back.GetNextPathId(), hash.GetNextPathId());

    // A second row with a stored id breaks the primary key: nothing of
    // this write stays.
    TRV_HbkPathHash clash;
    // Id 100 is free but id 0 is already stored, so one of the two rows could go in alone. The
    // unchanged row count below shows that it did not stay.
    clash.AddPath(100, "/new");
    clash.AddPath(0, "/again");
    ReportCapture capture;
    EXPECT_EQ(clash.Serialize(m_Sql.get(), "rp_1_dirs"), 0);
    EXPECT_TRUE(capture.Contains("Error executing SQL statement: INSERT INTO rp_1_dirs ( id, path ) VALUES ( ?, ? )"));
    EXPECT_EQ(Count("SELECT COUNT(*) FROM rp_1_dirs"), static_cast<int64_t>(hash.GetPathCount()));

    // There is no such table, so the read returns 0 and reports the statement that failed.
    EXPECT_EQ(back.Deserialize(m_Sql.get(), "rp_9_dirs"), 0);
    EXPECT_TRUE(capture.Contains("Cannot execute SQL statement - SELECT id, path FROM rp_9_dirs;"));
    // A table name cannot be bound like a value and becomes part of the statement text, so a name
    // with other characters is refused before any SQL is run.
    EXPECT_EQ(back.Serialize(m_Sql.get(), "rp_1_dirs; DROP TABLE reports"), 0);
    EXPECT_TRUE(capture.Contains("TRV_HbkPathHash::Serialize: Invalid table name - rp_1_dirs; DROP TABLE reports"));
}

INSTANTIATE_TEST_SUITE_P(Servers, PathHashSqlTest, ::testing::ValuesIn(SqlServers()), ParamName);
