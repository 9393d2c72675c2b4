/*
 * Checks the helpers that pick a report's file name and read a report's type from its file. Name
 * building takes a format, a title and a target: an existing directory or an empty target leads to
 * a generated name with the time in it, while another target is used as the file name itself, and
 * the generated flag tells which happened. Type reading looks for FileType in the object at the
 * start of the file. Temporary directories hold the files, and ReportCapture collects the messages
 * of refused calls.
 */
#include "reportstore/TRV_HbkReportFiles.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_StringStor.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"
#include "reports/TRV_ReportKinds.h"

namespace {

// A native report file whose first object is the given state object,
// followed by one more line as a report's sections would be.
void WriteStateFile(const std::string& path, const TRV_ConfigObj& state)
{
    TRV_StringStor store;
    uint32_t error = 0;
    ASSERT_EQ(store.Create(path.c_str(), &error), 1);
    ASSERT_EQ(state.Serialize(&store), 1);
    ASSERT_EQ(store.WriteString("SOU"), 1);
    ASSERT_EQ(store.Close(&error), 1);
}

}  // namespace

TEST(TRV_HbkReportFiles, FormatExtensionsDifferBetweenTheTwoTables)
{
    struct Case {
        // Formats 7, 8 and 21 give an empty extension in the lookup yet still get generated names,
        // so neither column can be derived from the other.
        uint32_t Format;
        const char* FileExt;   // TRV_HbkGetReportFileExt
        const char* NameExt;   // generated name; null: refused
    } cases[] = {
        {0, "html", "html"}, {1, "txt", "txt"},   {2, "csv", "csv"}, {3, "qrp", "qrp"},   {4, "", nullptr},
        {5, "xml", "xml"},   {6, "pdf", "pdf"},   {7, "", "txt"},    {8, "", "txt"},      {9, "", nullptr},
        {15, "", nullptr},   {16, "xlsx", "xlsx"}, {21, "", "json"}, {22, "", nullptr},
    };
    TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Format);
        EXPECT_STREQ(TRV_HbkGetReportFileExt(c.Format), c.FileExt);
        ReportCapture capture;
        char name[4096] = "x";
        // The 7 is neither of the two results expected below, so a call that leaves the flag
        // unwritten is noticed.
        int generated = 7;
        int ok = TRV_HbkBuildReportFileName(c.Format, "Disk Space", dir.Path().c_str(), &generated, name,
                                            sizeof(name));
        if (!c.NameExt) {
            EXPECT_EQ(ok, 0);
            EXPECT_EQ(generated, 0);
            EXPECT_TRUE(capture.Contains("TRV_HbkBuildReportFileName: Invalid report type - " +
                                         std::to_string(c.Format)));
            continue;
        }
        ASSERT_EQ(ok, 1);
        EXPECT_EQ(generated, 1);
        std::string text = name;
        EXPECT_EQ(text.substr(text.size() - strlen(c.NameExt) - 1), std::string(".") + c.NameExt);
    }
}

TEST(TRV_HbkReportFiles, GeneratedNameInADirectory)
{
    TempDir dir;
    char name[4096];
    int generated = 0;
    // The target ends in a slash, and the pattern below allows just one slash before the name, so
    // the trailing one must not be doubled.
    ASSERT_EQ(TRV_HbkBuildReportFileName(0, "Duplicate Files", (dir.Path() + "/").c_str(), &generated, name,
                                         sizeof(name)),
              1);
    EXPECT_EQ(generated, 1);
    // A temporary path may hold characters with a meaning in a pattern, such as a dot; each gets a
    // backslash so that the path matches literally.
    const std::regex form(std::regex_replace(dir.Path(), std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)") +
                          R"(/Harbrook Duplicate Files Report \d\d-[A-Z][a-z][a-z]-\d{4} \d{6}\.html)");
    EXPECT_TRUE(std::regex_match(std::string(name), form)) << name;
}

TEST(TRV_HbkReportFiles, TakenNamesGetSuffixesUpTo99)
{
    TempDir dir;
    // The name carries the time of day in seconds: a run that crosses a
    // second starts again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        char first[4096];
        int generated = 0;
        ASSERT_EQ(TRV_HbkBuildReportFileName(1, "Search", dir.Path().c_str(), &generated, first, sizeof(first)), 1);
        const std::string plain = first;
        // Cutting the four characters of ".txt" leaves the part that the suffixed names share.
        const std::string stem = plain.substr(0, plain.size() - 4);
        // WriteFile takes a name relative to the directory, so the path and its slash are cut off.
        dir.WriteFile(plain.substr(dir.Path().size() + 1), "");

        char second[4096];
        ASSERT_EQ(TRV_HbkBuildReportFileName(1, "Search", dir.Path().c_str(), &generated, second, sizeof(second)),
                  1);
        // A different stem means the second changed between the two calls, so the first name did
        // not stand in the way and nothing can be concluded.
        if (std::string(second).rfind(stem, 0) != 0)
            continue;
        EXPECT_EQ(std::string(second), stem + "_2.txt");  // never "_1"
        EXPECT_EQ(generated, 1);

        // Together with the plain name this occupies 99 names, the last ending in _99, which
        // leaves none for the next call.
        for (int suffix = 2; suffix <= 99; ++suffix)
            dir.WriteFile((stem + "_" + std::to_string(suffix) + ".txt").substr(dir.Path().size() + 1), "");
        ReportCapture capture;
        char third[4096];
        int ok = TRV_HbkBuildReportFileName(1, "Search", dir.Path().c_str(), &generated, third, sizeof(third));
        if (ok && std::string(third).rfind(stem, 0) != 0)
            continue;
        EXPECT_EQ(ok, 0);
        EXPECT_EQ(generated, 0);
        EXPECT_TRUE(capture.Contains(
            "TRV_HbkBuildReportFileName: Cannot generate report file name (too many existing files)"));
        return;
    }
    FAIL() << "the clock moved on in every attempt";
}

TEST(TRV_HbkReportFiles, TargetThatIsNoDirectoryIsTheFileItself)
{
    TempDir dir;
    const std::string target = dir.Path() + "//out\\export.csv";
    char name[4096];
    int generated = 5;
    ASSERT_EQ(TRV_HbkBuildReportFileName(2, "Disk Space", target.c_str(), &generated, name, sizeof(name)), 1);
    EXPECT_EQ(generated, 0);
    EXPECT_EQ(std::string(name), dir.Path() + "/out\\export.csv");  // a backslash is part of the name
}

TEST(TRV_HbkReportFiles, NoTargetGoesToTheHomeDirectory)
{
    TempDir home;
    const char* old = getenv("HOME");
    // The value is copied because setenv may invalidate the pointer that getenv returned.
    std::string saved = old ? old : "";
    setenv("HOME", home.Path().c_str(), 1);
    char name[4096];
    int generated = 0;
    int ok = TRV_HbkBuildReportFileName(6, "Disk Space", "", &generated, name, sizeof(name));
    // HOME is put back before the assertions, since a failed ASSERT leaves the test at once and
    // later tests would keep the temporary value.
    if (old)
        setenv("HOME", saved.c_str(), 1);
    else
        unsetenv("HOME");
    ASSERT_EQ(ok, 1);
    EXPECT_EQ(generated, 1);
    EXPECT_EQ(std::string(name).rfind(home.Path() + "/Harbrook Disk Space Report ", 0), 0u) << name;
}

TEST(TRV_HbkReportFiles, ReportTypeOfAFile)
{
    TempDir dir;
    TRV_ConfigObj good("SizeState", nullptr);
    good.AddField("FileType", static_cast<uint32_t>(TRV_REPORT_TYPE_DISK_SPACE), 0);
    good.AddField("Version", "3.0", 0);
    WriteStateFile(dir / "good.qrp", good);
    uint32_t type = 0;
    EXPECT_EQ(TRV_HbkGetReportType((dir / "good.qrp").c_str(), &type), 1);
    EXPECT_EQ(type, 202u);

    TRV_ConfigObj untyped("SizeState", nullptr);
    untyped.AddField("Version", "3.0", 0);
    WriteStateFile(dir / "untyped.qrp", untyped);
    {
        ReportCapture capture;
        // The 5 must survive the call, so a caller keeps its old value when the file has no type.
        type = 5;
        EXPECT_EQ(TRV_HbkGetReportType((dir / "untyped.qrp").c_str(), &type), 0);
        EXPECT_EQ(type, 5u);
        EXPECT_TRUE(capture.Contains("Error (File Type is Missing) loading report file - " + dir / "untyped.qrp"));
    }
    {
        ReportCapture capture;
        EXPECT_EQ(TRV_HbkGetReportType((dir / "missing.qrp").c_str(), &type), 0);
        EXPECT_TRUE(capture.Contains("TRV_HbkGetReportType: Cannot open (ERR:"));
    }
    // No content, bytes that form no object, and an object name without a body are all refused.
    for (const char* damaged : {"", "\x01\x02 garbage {{{\n", "SizeState\n"}) {
        SCOPED_TRACE(damaged);
        dir.WriteFile("damaged.qrp", damaged);
        EXPECT_EQ(TRV_HbkGetReportType((dir / "damaged.qrp").c_str(), &type), 0);
    }
}
