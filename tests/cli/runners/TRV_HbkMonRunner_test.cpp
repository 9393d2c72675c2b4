// The change monitor as a user runs it: "-monitor -dir DIR" until Ctrl-C,
// with the change list, a saved report, or a saved command's actions.
#include "runners/TRV_HbkMonRunner.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cli/CliTestSupport.h"
#include "cli/ProgramRunner.h"
#include "support/CommandOutput.h"
#include "support/Eventually.h"
#include "support/TempDir.h"

using test_support::Eventually;

namespace {

namespace fs = std::filesystem;

// Handed to Run by each run here that goes on watching; the run without directories and the config
// import end on their own and leave it out.
constexpr const char* kWatching = "Please Wait, Operation In Progress ...";

class MonProgramTest : public ProgramTest {
protected:
    // The tree is there before any test body starts, so a monitor can be given it while it is
    // still empty and the changes made later are the ones it reports.
    MonProgramTest() { fs::create_directories(m_Dir / "tree"); }
};

// The lines of the change list, each without its date and time.
std::vector<std::string> ChangeLines(const std::string& output)
{
    std::vector<std::string> lines;
    const std::string head = "Change List:\n\n";
    // Output without the heading gives an empty vector, so a comparison with expected rows fails
    // with the output shown instead of reading from a bad position.
    const size_t list = output.find(head);
    if (list == std::string::npos)
        return lines;
    std::istringstream in(output.substr(list + head.size()));
    std::string line;
    // The first empty line ends the list, which keeps whatever is printed after it out of the
    // result.
    while (std::getline(in, line) && !line.empty()) {
        // "31-Dec-2026 22:34:21 Created      /path"
        const size_t date = line.find(' ');
        // For the line above, the spaces are found at 11 and 20, and the text from 21 on, "Created
        // /path", is kept. A line with fewer than two spaces is kept whole, so it shows up as a
        // mismatch rather than vanishing.
        const size_t time = date == std::string::npos ? date : line.find(' ', date + 1);
        lines.push_back(time == std::string::npos ? line : line.substr(time + 1));
    }
    return lines;
}

}  // namespace

TEST_F(MonProgramTest, WatchesUntilCtrlCAndListsTheChanges)
{
    const std::string tree = m_Dir / "tree";
    ProgramResult result = Run({"-monitor"});
    EXPECT_EQ(result.ExitCode, 1);
    EXPECT_TRUE(Has(result.Output, "No input directories specified.\n")) << result.Output;

    // Three operations make four changes, because a rename is listed as two rows, one for the old
    // name and one for the new.
    result = Run({"-monitor", "-dir", tree}, kWatching, [&] {
        WriteFile(tree + "/a.txt", "alpha");
        fs::rename(tree + "/a.txt", tree + "/b.txt");
        fs::create_directories(tree + "/sub");
    });
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_TRUE(Has(result.Output, "Changes: 4, Change Rate: ")) << result.Output;
    EXPECT_TRUE(Has(result.Output, "Change List:\n\n")) << result.Output;
    // Exactly what was done, in order, however busy the machine: the file
    // renamed at once after its writing was not deleted.
    const std::vector<std::string> expected = {
        "Created      " + tree + "/a.txt",
        "Renamed      " + tree + "/a.txt",
        "Renamed To   " + tree + "/b.txt",
        "Created      " + tree + "/sub",
    };
    // The whole vectors are compared, so an extra, missing or reordered row fails. The kind of
    // change is padded to 13 characters, and that spacing is part of the comparison.
    EXPECT_EQ(ChangeLines(result.Output), expected) << result.Output;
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
    // The native report is searched as raw bytes: this asks only that the file name is stored in
    // it as plain text, not how the report is laid out.
    EXPECT_TRUE(Has(text, "x.txt")) << text;
}

// The document formats of the report options, each file whole.
TEST_F(MonProgramTest, SavesEveryDocumentFormat)
{
    const std::string tree = m_Dir / "tree";
    const std::string out = m_Dir / "out";
    fs::create_directories(out);
    // The name written during this run holds a slash inside its closing tag, so it makes a
    // directory and a file in it. Its comma, ampersand and angle brackets are characters that CSV
    // or HTML must quote or escape.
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
    // The comma in the path is what calls for the quotes, and the newline right after them shows
    // that the path is the last field of its row.
    EXPECT_TRUE(Has(csv, "\"" + tree + "/<script>x</script>, &.txt\"\n")) << csv;
    std::ifstream page(out + "/m.html");
    const std::string html((std::istreambuf_iterator<char>(page)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(Has(html, "&lt;script&gt;x&lt;/script&gt;, &amp;.txt")) << html;
    // The page is searched as a whole, so one unescaped copy of the name in any row or heading is
    // enough to fail.
    EXPECT_FALSE(Has(html, "<script>"));
}

TEST_F(MonProgramTest, SavedCommandRunsItsActionsAndGoesOn)
{
    const std::string tree = m_Dir / "tree";
    const std::string reports = m_Dir / "reports";
    const std::string touched = m_Dir / "touched";
    fs::create_directories(reports);
    const std::string xml = m_Dir / "watch.xml";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the program reads it.
    std::ofstream(xml) << "<monitor name='Watch'>\n<inputs mode='SAVED-LIST'><dir>" << tree
                       << "</dir></inputs>\n<detect>FNAME DNAME ATTR SIZE MTIME CTIME SECURITY</detect>\n"
                       << "<actions changes='2'>\n<report format='3'>" << reports << "</report>\n"
                       << "<custom-command>/usr/bin/touch " << touched << "</custom-command>\n"
                       << "</actions>\n</monitor>\n";
    // Two files reach the trigger of changes='2'. The wait for the touched file keeps the run from
    // being ended before the actions have run; if it times out, the check of that file below
    // fails.
    ProgramResult result = Run({"-execute", xml}, kWatching, [&] {
        WriteFile(tree + "/one.txt", "1");
        WriteFile(tree + "/two.txt", "2");
        Eventually([&] { return fs::exists(touched); });
    });
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_TRUE(Has(result.Output, "Executing Disk Monitor Actions ...\n\n")) << result.Output;
    EXPECT_TRUE(Has(result.Output, "Disk Monitor Restarted ...\n\n")) << result.Output;
    EXPECT_TRUE(fs::exists(touched));
    // Each report whose name begins with the prefix adds one, since rfind with position 0 matches
    // only at the start. A second report would fail the test as surely as none.
    int saved = 0;
    for (const auto& entry : fs::directory_iterator(reports))
        saved += entry.path().filename().string().rfind("Harbrook Disk Monitor Report ", 0) == 0;
    EXPECT_EQ(saved, 1);
}

// The action that writes the changes into the user's own table: imported
// with its command, loaded and run at its trigger, the rows in the table
// of the configured database.
TEST_F(MonProgramTest, SavedCommandWritesTheChangesIntoTheUsersTable)
{
    const std::string tree = m_Dir / "tree";
    const std::string database = m_Dir / "changes.db";
    const std::string config = m_Dir / "config.xml";
    std::ofstream(config) << "<config>\n  <database>\n    <enable>yes</enable>\n    <datasource>Driver=SQLite3;Database="
                          << database << "</datasource>\n  </database>\n</config>\n";
    // The import and the monitor are separate runs, so the database setting has to be stored by
    // the first for the second to find it.
    ProgramResult imported = Run({"-import_config", "-xml", config});
    ASSERT_EQ(imported.ExitCode, 0) << imported.Output;
    const std::string xml = m_Dir / "watch.xml";
    std::ofstream(xml) << "<monitor name='Rows'>\n<inputs mode='SAVED-LIST'><dir>" << tree
                       << "</dir></inputs>\n<detect>FNAME DNAME SIZE MTIME</detect>\n"
                       << "<actions changes='2'>\n<report format='9'>Mon_Rows</report>\n</actions>\n</monitor>\n";
    // Reads the table from outside the program. Errors are discarded, so a table that does not
    // exist yet reads as empty output and the polling goes on. Sorting makes the result
    // independent of insertion order, and SQLite ignores case in table names, so mon_rows finds
    // Mon_Rows.
    auto rows = [&] {
        return CommandOutput("python3 -c \"import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); "
                             "print(sorted(r[0] for r in c.execute('select fname from mon_rows')))\" '" +
                             database + "' 2>/dev/null");
    };
    ProgramResult result = Run({"-execute", xml}, kWatching, [&] {
        WriteFile(tree + "/one.txt", "1");
        WriteFile(tree + "/two.txt", "2");
        test_support::Eventually([&] { return Has(rows(), "two.txt"); }, test_support::kEventuallyBoundMs, 50);
    });
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    EXPECT_FALSE(Has(result.Output, "Invalid report type")) << result.Output;
    EXPECT_TRUE(Has(result.Output, "Executing Disk Monitor Actions ...")) << result.Output;
    // The exact list is expected, so a file entered twice fails too.
    EXPECT_EQ(rows(), "['" + tree + "/one.txt', '" + tree + "/two.txt']\n") << result.Output;
}

// A file written just after its creation (its creation shown at once,
// before the write) ends with a row of the size written into it, not as a
// created file of no bytes.
TEST_F(MonProgramTest, AFileWrittenRightAfterItsCreationEndsWithItsSize)
{
    const std::string tree = m_Dir / "tree";
    const std::string csv = m_Dir / "changes.csv";
    ProgramResult result = Run({"-monitor", "-dir", tree, "-save_csv_report", csv}, kWatching, [&] {
        for (int i = 0; i < 5; ++i) {
            const std::string path = tree + "/f" + std::to_string(i) + ".txt";
            std::ofstream out(path);
            // Opening the stream has already created the file; nothing is buffered yet, so it
            // stays at zero bytes during the pause that follows.
            out.flush();
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            // These bytes reach the file at the latest when the stream is closed at the end of
            // this loop pass.
            out << std::string(1000, 'x');
        }
        // Leaves time for the last file's write to be noticed before the watching ends.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    });
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    std::ifstream in(csv);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (int i = 0; i < 5; ++i) {
        const std::string name = tree + "/f" + std::to_string(i) + ".txt";
        // A file can have several rows; the search from the end finds its last one, which must
        // carry the final size.
        size_t at = text.rfind(name);
        ASSERT_NE(at, std::string::npos) << text;
        // Start of the row: one past the previous newline, or 0 when there is none, as npos + 1
        // wraps to 0.
        const size_t line = text.rfind('\n', at) + 1;
        // Only the part of the row before the path is searched, so digits in the directory's name
        // cannot pass for the size.
        EXPECT_NE(text.substr(line, at - line).find("1000"), std::string::npos) << text.substr(line, at - line + name.size());
    }
}

namespace {

// A directory whose path is longer than a path may be, below the tree:
// nothing can watch it. Made level by level from open directories.
bool MakeUnwatchableDirectory(const std::string& tree)
{
    int fd = open(tree.c_str(), O_RDONLY | O_DIRECTORY);
    // 200 characters are a valid single name, under the usual limit of 255; only the joined path
    // becomes too long.
    const std::string level(200, 'd');
    size_t length = tree.size();
    bool made = fd >= 0;
    // Each level adds 201, the name and its slash. From a tree path of 20 characters, 20 levels
    // give 4040, still under Linux's 4096, and the 21st gives 4241, which ends the loop.
    while (made && length < 4200) {
        // The call gets one name relative to the open parent; a full path would be refused with
        // the very error this directory is meant to cause.
        made = mkdirat(fd, level.c_str(), 0755) == 0;
        const int next = made ? openat(fd, level.c_str(), O_RDONLY | O_DIRECTORY) : -1;
        // The parent is closed whether or not the child could be opened, so no descriptor is left
        // behind on failure and at most two are open at a time.
        close(fd);
        fd = next;
        made = made && fd >= 0;
        length += 1 + level.size();
    }
    // Holds the deepest directory after success; after a failure it is -1 and there is nothing to
    // close.
    if (fd >= 0)
        close(fd);
    return made;
}

}  // namespace

// A monitor that cannot watch every directory says so in its last status
// line, after the watches were removed, not only while it ran.
TEST_F(MonProgramTest, TheFinalStatusSaysWhatWasNotWatched)
{
    const std::string tree = m_Dir / "tree";
    ASSERT_TRUE(MakeUnwatchableDirectory(tree));
    ProgramResult result = Run({"-monitor", "-dir", tree}, kWatching);
    // A directory that cannot be watched makes the result incomplete but does not fail the run.
    EXPECT_EQ(result.ExitCode, 0) << result.Output;
    // The status can be printed more than once, so the text is cut at its last occurrence; an
    // earlier status that names the gap does not satisfy the check.
    const size_t last = result.Output.rfind("Changes: ");
    ASSERT_NE(last, std::string::npos) << result.Output;
    EXPECT_TRUE(Has(result.Output.substr(last), "Incomplete: 1 Directory Not Watched")) << result.Output;
    EXPECT_TRUE(Has(result.Output, "Cannot watch directory (File name too long)")) << result.Output;
}
