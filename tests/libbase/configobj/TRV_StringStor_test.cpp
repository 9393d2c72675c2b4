/*
 * Writes strings through a TRV_StringStor and checks what comes back, either as strings read by a
 * second store or as the raw bytes of the file. A write runs Create, then WriteString or
 * WriteLine, then Close; a read runs Open, then GetNextString until it returns 0, then Close. The
 * target path keeps its old content until Close, so the tests close the writer before they look at
 * the result. Failures show as a return of 0, with the number in an out parameter or from
 * GetLastError.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "configobj/TRV_StringStor.h"
#include "core/TRV_Errors.h"
#include "support/TempDir.h"

TEST(StringStor, EveryWrittenStringComesBackAsOne)
{
    TempDir dir;
    std::string path = dir / "lines.txt";
    // The file holds one string per line, so line ends, carriage returns and backslashes inside a
    // string must be escaped. The pair "two\nlines" and "\\n literally" shows why the backslash
    // needs it too: the second holds a backslash and the letter n, and must not come back as a
    // line end.
    const std::vector<std::string> strings = {
        "plain", "", "two\nlines", "cr\r", "trailing\\", "\\n literally", "C:\\new\\dir",
        std::string(5000, 'L'), "UTF-8 \xc3\xa9", "last",
    };
    TRV_StringStor out;
    ASSERT_EQ(out.Create(path.c_str(), nullptr), 1);
    for (const std::string& s : strings)
        ASSERT_EQ(out.WriteString("%s", s.c_str()), 1);
    // The largest 64-bit value, so a conversion that narrowed its argument would show in the text
    // read back.
    ASSERT_EQ(out.WriteString("%u %s %llu", 7u, "x", 18446744073709551615ull), 1);
    EXPECT_EQ(out.GetStringCount(), strings.size() + 1);
    ASSERT_EQ(out.Close(nullptr), 1);

    TRV_StringStor in;
    ASSERT_EQ(in.Open(path.c_str(), nullptr), 1);
    std::string line;
    for (const std::string& s : strings) {
        ASSERT_EQ(in.GetNextString(line), 1);
        EXPECT_EQ(line, s);
    }
    const char* text = nullptr;
    ASSERT_EQ(in.GetNextString(&text), 1);
    EXPECT_STREQ(text, "7 x 18446744073709551615");
    // The end of the file also returns 0, and only the last error of 0 tells it from a failed
    // read.
    EXPECT_EQ(in.GetNextString(&text), 0);
    EXPECT_EQ(in.GetLastError(), 0u);
    EXPECT_EQ(in.Close(nullptr), 1);
    EXPECT_EQ(in.GetNextString(&text), 0);
}

// WriteLine is the unformatted form of WriteString("%s", ...): the files
// the two write are the same byte for byte, escapes included.
TEST(StringStor, WriteLineWritesWhatWriteStringWould)
{
    TempDir dir;
    // Here "\\" is a lone backslash, and the last string ends in one after 5000 letters, so an
    // escape is also needed at the very end of a long string.
    const std::vector<std::string> strings = {
        "plain", "", "\\", "\n", "a\rb\nc\\d", "two\nlines\n", std::string(5000, 'L') + "\\",
    };
    std::string paths[2] = {dir / "formatted.txt", dir / "plain.txt"};
    // Form 0 writes through WriteString and form 1 through WriteLine, each to the path of its own
    // index.
    for (int form = 0; form < 2; ++form) {
        TRV_StringStor out;
        ASSERT_EQ(out.Create(paths[form].c_str(), nullptr), 1);
        for (const std::string& s : strings)
            ASSERT_EQ(form ? out.WriteLine(s.data(), s.size()) : out.WriteString("%s", s.c_str()), 1);
        EXPECT_EQ(out.GetStringCount(), strings.size());
        ASSERT_EQ(out.Close(nullptr), 1);
    }
    // Binary mode and stream buffer iterators give the bytes as they are, with no white space
    // skipped.
    auto content = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    EXPECT_EQ(content(paths[1]), content(paths[0]));
    // The expected bytes rest on no reader: the empty string is a bare line end, the lone
    // backslash becomes two, and the lone line end becomes a backslash and an n. It stops after
    // "two", just before that string's first escape.
    const std::string start = "plain\n\n\\\\\n\\n\na\\rb\\nc\\\\d\ntwo";
    EXPECT_EQ(content(paths[1]).substr(0, start.size()), start);

    TRV_StringStor closed;
    EXPECT_EQ(closed.WriteLine("x", 1), 0);
    EXPECT_EQ(closed.GetLastError(), TRV_ERR_INVALID);
}

TEST(StringStor, ReadsCrLfAndAnUnendedLastLine)
{
    TempDir dir;
    std::string path = dir / "crlf.txt";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before Open reads it.
    std::ofstream(path, std::ios::binary) << "one\r\ntwo\r\nthree";
    TRV_StringStor in;
    ASSERT_EQ(in.Open(path.c_str(), nullptr), 1);
    std::string line;
    // The carriage return before a line end belongs to the line end and is dropped, and "three"
    // counts as a line without one.
    for (const char* expected : {"one", "two", "three"}) {
        ASSERT_EQ(in.GetNextString(line), 1);
        EXPECT_EQ(line, expected);
    }
    EXPECT_EQ(in.GetNextString(line), 0);
}

TEST(StringStor, TheTargetChangesOnlyAtClose)
{
    TempDir dir;
    std::string path = dir / "report.qrp";
    std::ofstream(path) << "old\n";
    chmod(path.c_str(), 0640);

    {
        // The inner block ends this store's life while it is still open, which is the case under
        // test.
        TRV_StringStor abandoned;
        ASSERT_EQ(abandoned.Create(path.c_str(), nullptr), 1);
        abandoned.WriteString("new");
        EXPECT_EQ(ReadWholeFile(path), "old\n");
        // Two entries, because the new text waits in a temporary file in the same directory as the
        // target.
        EXPECT_EQ(dir.Entries().size(), 2u);
    }
    // Destroyed without Close: the old content stays, no temporary is left.
    EXPECT_EQ(ReadWholeFile(path), "old\n");
    EXPECT_EQ(dir.Entries().size(), 1u);

    TRV_StringStor store;
    ASSERT_EQ(store.Create(path.c_str(), nullptr), 1);
    store.WriteString("new");
    ASSERT_EQ(store.Close(nullptr), 1);
    EXPECT_EQ(ReadWholeFile(path), "new\n");
    EXPECT_EQ(dir.Entries().size(), 1u);
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);  // a replaced file keeps its permissions
}

TEST(StringStor, ErrorsComeBackWithTheirNumber)
{
    TempDir dir;
    // One store serves all the calls below, so a failed Open or Create must leave it fit for the
    // next.
    TRV_StringStor store;
    uint32_t error = 0;
    EXPECT_EQ(store.Open((dir / "missing").c_str(), &error), 0);
    EXPECT_EQ(error, TRV_ERR_NOT_FOUND);
    EXPECT_EQ(store.Open(dir.Path().c_str(), &error), 0);
    EXPECT_NE(error, 0u);
    EXPECT_EQ(store.Create((dir / "no/dir/file").c_str(), &error), 0);
    EXPECT_EQ(error, TRV_ERR_NOT_FOUND);
    EXPECT_EQ(store.Create(nullptr, &error), 0);
    EXPECT_EQ(store.WriteString("not open"), 0);
    const char* text = nullptr;
    EXPECT_EQ(store.GetNextString(&text), 0);
    // Closing a store that holds no open file counts as success.
    EXPECT_EQ(store.Close(&error), 1);
}

TEST(StringStor, FileFlagsAreKeptForCallers)
{
    // Made with new because the test ends it through Destroy.
    TRV_StringStor* store = new TRV_StringStor;
    EXPECT_EQ(store->GetWriteFileFlags(), 1556u);
    EXPECT_EQ(store->GetReadFileFlags(), 1546u);
    store->SetWriteFileFlags(20);
    store->SetReadFileFlags(18);
    EXPECT_EQ(store->GetWriteFileFlags(), 20u);
    EXPECT_EQ(store->GetReadFileFlags(), 18u);
    store->Destroy();
}
