// The change monitor as a user runs it: "-monitor -dir DIR" until Ctrl-C,
// with the change list, a saved report, or a saved command's actions.
#include "runners/TRV_HbkMonRunner.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "cli/CliTestSupport.h"
#include "cli/ProgramRunner.h"
#include "support/Eventually.h"
#include "support/TempDir.h"

using test_support::Eventually;

namespace {

namespace fs = std::filesystem;

constexpr const char* kWatching = "Please Wait, Operation In Progress ...";

class MonProgramTest : public ProgramTest {
protected:
    MonProgramTest() { fs::create_directories(m_Dir / "tree"); }
};

}  // namespace

TEST_F(MonProgramTest, WatchesUntilCtrlCAndListsTheChanges)
{
    const std::string tree = m_Dir / "tree";
    ProgramResult result = Run({"-monitor"});
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_TRUE(Has(result.Output, "No input directories specified.\n")) << result.Output;

    result = Run({"-monitor", "-dir", tree}, kWatching, [&] {
        WriteFile(tree + "/a.txt", "alpha");
        fs::rename(tree + "/a.txt", tree + "/b.txt");
        fs::create_directories(tree + "/sub");
    });
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_TRUE(Has(result.Output, "Changes: 4, Change Rate: ")) << result.Output;
    EXPECT_TRUE(Has(result.Output, "Change List:\n\n")) << result.Output;
    EXPECT_TRUE(Has(result.Output, " Created      " + tree + "/a.txt\n")) << result.Output;
    EXPECT_TRUE(Has(result.Output, " Renamed      " + tree + "/a.txt\n")) << result.Output;
    EXPECT_TRUE(Has(result.Output, " Renamed To   " + tree + "/b.txt\n")) << result.Output;
    EXPECT_TRUE(Has(result.Output, " Created      " + tree + "/sub\n")) << result.Output;
}

TEST_F(MonProgramTest, SavesTheReportInsteadOfListing)
{
    const std::string tree = m_Dir / "tree";
    const std::string file = m_Dir / "changes.qrp";
    ProgramResult result =
        Run({"-monitor", "-dir", tree, "-save_report", file}, kWatching, [&] { WriteFile(tree + "/x.txt", "x"); });
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_TRUE(Has(result.Output, "\nDisk Monitor Report Saved To:\n\n" + file + "\n")) << result.Output;
    EXPECT_FALSE(Has(result.Output, "Change List:")) << result.Output;
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(Has(text, "x.txt")) << text;
}

// The document formats of the report options, each file whole.
TEST_F(MonProgramTest, SavesEveryDocumentFormat)
{
    const std::string tree = m_Dir / "tree";
    const std::string out = m_Dir / "out";
    fs::create_directories(out);
    ProgramResult result = Run({"-monitor", "-dir", tree, "-save_html_report", out + "/m.html", "-save_pdf_report",
                                out + "/m.pdf", "-save_xlsx_report", out + "/m.xlsx", "-save_csv_report",
                                out + "/m.csv"},
                               kWatching, [&] { WriteFile(tree + "/<script>x</script>, &.txt", "x"); });
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    for (const char* name : {"m.html", "m.pdf", "m.xlsx", "m.csv"})
        EXPECT_TRUE(Has(result.Output, "\nDisk Monitor Report Saved To:\n\n" + out + "/" + name + "\n"))
            << result.Output;
    std::ifstream in(out + "/m.csv");
    const std::string csv((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(Has(csv, ",Created,")) << csv;
    EXPECT_TRUE(Has(csv, "\"" + tree + "/<script>x</script>, &.txt\"\n")) << csv;
    std::ifstream page(out + "/m.html");
    const std::string html((std::istreambuf_iterator<char>(page)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(Has(html, "&lt;script&gt;x&lt;/script&gt;, &amp;.txt")) << html;
    EXPECT_FALSE(Has(html, "<script>"));
}

TEST_F(MonProgramTest, SavedCommandRunsItsActionsAndGoesOn)
{
    const std::string tree = m_Dir / "tree";
    const std::string reports = m_Dir / "reports";
    const std::string touched = m_Dir / "touched";
    fs::create_directories(reports);
    const std::string xml = m_Dir / "watch.xml";
    std::ofstream(xml) << "<monitor name='Watch'>\n<inputs mode='SAVED-LIST'><dir>" << tree
                       << "</dir></inputs>\n<detect>FNAME DNAME ATTR SIZE MTIME CTIME SECURITY</detect>\n"
                       << "<actions changes='2'>\n<report format='3'>" << reports << "</report>\n"
                       << "<custom-command>/usr/bin/touch " << touched << "</custom-command>\n"
                       << "</actions>\n</monitor>\n";
    ProgramResult result = Run({"-execute", xml}, kWatching, [&] {
        WriteFile(tree + "/one.txt", "1");
        WriteFile(tree + "/two.txt", "2");
        Eventually([&] { return fs::exists(touched); });
    });
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_TRUE(Has(result.Output, "Executing Disk Monitor Actions ...\n\n")) << result.Output;
    EXPECT_TRUE(Has(result.Output, "Disk Monitor Restarted ...\n\n")) << result.Output;
    EXPECT_TRUE(fs::exists(touched));
    int saved = 0;
    for (const auto& entry : fs::directory_iterator(reports))
        saved += entry.path().filename().string().rfind("Harbrook Disk Monitor Report ", 0) == 0;
    EXPECT_EQ(saved, 1);
}
