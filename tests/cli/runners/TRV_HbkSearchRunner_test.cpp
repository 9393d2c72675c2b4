/*
 * Runs the utility's search command on small trees written into a temporary directory and checks
 * what a user would see. Each test prepares its files under m_Dir, hands an argument list or a
 * command file to Run, and compares the exit code and printed text of the result. Where a run
 * saves something, the test then reads it back: a report through TRV_SearchReport, CSV rows, an
 * input list, or the reports table through sqlite3.
 */
#include "runners/TRV_HbkSearchRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/CliTestSupport.h"
#include "cli/ProgramRunner.h"
#include "search/TRV_SearchReport.h"
#include "support/CommandOutput.h"
#include "support/CsvRows.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// The five files differ in what the rules look at: extension, case, size and first letter. The
// root is returned unchanged, so a caller can build the tree and keep its path in one statement.
// Callers create no directories first, so WriteFile has to.
std::string MakeTree(const std::string& root)
{
    WriteFile(root + "/a/one.txt", "one");
    // At 5000 bytes this is the one file above the 1000 byte limit of the size rule; the others
    // hold a few bytes each.
    WriteFile(root + "/a/two.log", std::string(5000, 'x'));
    // The space, comma and quotes must come through a listing unchanged, and must not split the
    // file's row in a CSV report.
    WriteFile(root + "/b c/three, \"x\".txt", "three");
    WriteFile(root + "/b c/Four.TXT", "four");
    WriteFile(root + "/img/photo.jpg", "jpg");
    return root;
}

class SearchProgramTest : public ProgramTest {};

}  // namespace

// The utility lists what the rule source finds and exits with 0.
TEST_F(SearchProgramTest, RuleSourcesListTheMatchingFiles)
{
    const std::string tree = MakeTree(m_Dir / "tree");
    // With OR one matching rule is enough: photo.jpg has 3 bytes and matches by extension, two.log
    // matches by size.
    WriteFile(m_Dir / "rules.xml", "<rules logic='OR'><extension>jpg</extension><size op='GT'>Bytes(1000)</size></rules>");
    struct Case {
        std::vector<std::string> Options;
        // Paths relative to the tree; the check puts the tree in front and a newline behind, so
        // the line has to end with the file name.
        std::vector<std::string> Found;
        // Bare fragments that may not occur anywhere in the output, so none may be part of a path
        // or message the run prints for another reason.
        std::vector<std::string> NotFound;
    };
    // "*.txt" is expected to find Four.TXT too, so the pattern ignores case. "^t.*" is expected to
    // find two.log inside /a, so the expression is held against the file name, not the full path.
    const Case cases[] = {
        {{"-search", "*.txt"}, {"/a/one.txt", "/b c/three, \"x\".txt", "/b c/Four.TXT"}, {"two.log", "photo"}},
        {{"-regex", "^t.*"}, {"/a/two.log", "/b c/three, \"x\".txt"}, {"one.txt", "Four"}},
        {{"-rules", m_Dir / "rules.xml"}, {"/a/two.log", "/img/photo.jpg"}, {"one.txt"}},
        // The rules file wins over a pattern.
        {{"-search", "*.txt", "-rules", m_Dir / "rules.xml"}, {"/img/photo.jpg"}, {"one.txt"}},
    };
    for (const Case& c : cases) {
        // The leading "-search" selects the command; a second one, coming from the case's options,
        // carries the pattern.
        std::vector<std::string> args = {"-search", "-dir", tree, "-streams", "2"};
        args.insert(args.end(), c.Options.begin(), c.Options.end());
        ProgramResult result = Run(args);
        ASSERT_EQ(result.ExitCode, 0) << result.Output;
        EXPECT_TRUE(Has(result.Output, "\nSearch Results:\n\n")) << result.Output;
        for (const std::string& found : c.Found)
            EXPECT_TRUE(Has(result.Output, tree + found + "\n")) << found << "\n" << result.Output;
        for (const std::string& absent : c.NotFound)
            EXPECT_FALSE(Has(result.Output, absent)) << absent << "\n" << result.Output;
    }
}

// A text search that cannot look inside documents (no text extraction)
// still reads their raw bytes, and says in its summary and log how many
// documents it could not search for text; a search without a text rule, or
// of plain files only, says nothing of it.
TEST_F(SearchProgramTest, ATextSearchSaysWhichDocumentsItCouldNotLookInside)
{
    const std::string tree = m_Dir / "docs";
    // The word stands in the raw bytes, but the file still counts as a document that was not
    // searched for text.
    WriteFile(tree + "/report.pdf", "%PDF-1.4 needle");
    // The upper case extension has its counterpart in the "DOCX 1" of the expected line.
    WriteFile(tree + "/letter.DOCX", "PK zipped");
    WriteFile(tree + "/minutes.odt", "PK zipped");
    // The second case searches this directory alone, where there is no document to report.
    WriteFile(tree + "/plain/notes.txt", "needle");
    WriteFile(m_Dir / "text.xml", "<rules><text>needle</text></rules>");
    // The utility has no text extraction: it says so, and where the search
    // that reads documents is.
    const std::string line =
        "Text Search        - 3 documents not searched for text (DOCX 1, ODT 1, PDF 1): the utility searches the "
        "bytes of files; run the search as a server task to read documents (docs/server.md, Text extraction)\n";
    struct Case {
        std::vector<std::string> Options;
        bool Said;
    } cases[] = {
        {{"-dir", tree, "-rules", m_Dir / "text.xml"}, true},
        {{"-dir", tree + "/plain", "-rules", m_Dir / "text.xml"}, false},
        {{"-dir", tree, "-search", "*"}, false},
    };
    for (const Case& c : cases) {
        // Names the directory and the rules file or pattern of a failing case, so each case needs
        // at least four options in this order.
        SCOPED_TRACE(c.Options[1] + " " + c.Options[3]);
        std::vector<std::string> args = {"-search"};
        args.insert(args.end(), c.Options.begin(), c.Options.end());
        ProgramResult result = Run(args);
        ASSERT_EQ(result.ExitCode, 0) << result.Output;
        EXPECT_EQ(Has(result.Output, line), c.Said) << result.Output;
        // The full line is also absent when only its counts or wording differ. Looking for the
        // short phrase as well makes the silent cases prove that no variant of the note was
        // printed.
        EXPECT_EQ(Has(result.Output, "not searched for text"), c.Said) << result.Output;
    }
}

// The limit of search results cuts what the report keeps, never the
// search: every match is counted, and the run says how many of them are
// shown. A search the limit did not cut says nothing of it.
TEST_F(SearchProgramTest, AResultLimitKeepsResultsButCountsEveryMatch)
{
    // Forty matching files, ten in each of d0 to d3, since i % 4 picks the directory.
    const std::string tree = m_Dir / "many";
    for (int i = 0; i < 40; ++i)
        WriteFile(tree + "/d" + std::to_string(i % 4) + "/f" + std::to_string(i) + ".txt", "x");
    // The 41st file is searched but does not match, which keeps the total of 41 apart from the 40
    // results.
    WriteFile(tree + "/d0/other.log", "x");
    struct Case {
        int Limit;
        int Kept;
    };
    // The limits lie below, exactly at and above the 40 matches; a limit equal to the number of
    // matches cuts nothing and must not be reported.
    for (const Case c : {Case{3, 3}, Case{40, 40}, Case{100, 40}}) {
        SCOPED_TRACE(c.Limit);
        // Each limit gets a CSV file of its own, so rows of an earlier run cannot be counted.
        const std::string csv = m_Dir / ("found" + std::to_string(c.Limit) + ".csv");
        const std::string command = m_Dir.WriteFile(
            "search.xml", "<search name='Text Files'>\n  <inputs mode='SAVED-LIST'><dir>" + tree +
                              "</dir></inputs>\n  <max-search-result>" + std::to_string(c.Limit) +
                              "</max-search-result>\n  <report format='2' mode='1' title='Text Files'>" + csv +
                              "</report>\n  <rules logic='OR'><extension>txt</extension></rules>\n</search>\n");
        ProgramResult run = Run({"-execute", command});
        ASSERT_EQ(run.ExitCode, 0) << run.Output;
        // The search went through every file and counted every match.
        EXPECT_TRUE(Has(run.Output, "Search Completed: 41 Total Files, 40 Results\n")) << run.Output;
        EXPECT_TRUE(Has(run.Output, "\nResults            - 40\n")) << run.Output;
        int rows = 0;
        // Only rows with "File" in the first column stand for results. The test for an empty row
        // comes first because row[0] would not exist there.
        for (const std::vector<std::string>& row : ReadCsvRows(csv))
            rows += !row.empty() && row[0] == "File";
        EXPECT_EQ(rows, c.Kept);
        // Limits 40 and 100 both keep all 40 results, so these runs end here, after proving the
        // limit is not mentioned.
        if (c.Kept == 40) {
            EXPECT_FALSE(Has(run.Output, "limit of search results")) << run.Output;
            continue;
        }
        EXPECT_TRUE(Has(run.Output, "\nResults Shown      - 3 of 40, the limit of search results\n")) << run.Output;
        EXPECT_TRUE(Has(run.Output, "3 of 40 results shown: the limit of search results is 3.\n")) << run.Output;
    }
}

TEST_F(SearchProgramTest, ReportsAreSavedAndStored)
{
    const std::string tree = MakeTree(m_Dir / "tree");
    const std::string qrp = m_Dir / "found.qrp";
    // One run both saves the report file and stores the report in the database.
    ProgramResult saved = Run({"-search", "-dir", tree, "-search", "*.txt", "-save_report", qrp, "-save_to_database"});
    ASSERT_EQ(saved.ExitCode, 0) << saved.Output;
    EXPECT_TRUE(Has(saved.Output, "\nSaving File Search Report ...\n\nFile Search Report Saved To:\n\n" + qrp))
        << saved.Output;
    EXPECT_TRUE(Has(saved.Output, "\nExport Successfully Completed.\n\n")) << saved.Output;
    // A run that saves its results does not list them as well.
    EXPECT_FALSE(Has(saved.Output, "Search Results:")) << saved.Output;
    // Loading the saved file back proves it is a readable report, not just that a message was
    // printed.
    TRV_SearchReport report(nullptr, nullptr, nullptr);
    uint32_t error = 0;
    ASSERT_EQ(report.Load(qrp.c_str(), 1, nullptr, &error), 1);
    EXPECT_EQ(report.GetResultCount(), 3u);
    // The path is put between single quotes for the shell, so the temporary directory's name may
    // not contain one. The command needs python3 with its sqlite3 module.
    const std::string rows = CommandOutput("python3 -c \"import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); "
                                           "print(c.execute('select type, files from reports').fetchall())\" '" +
                                           (m_Dir / "state/harbrook_reports.db") + "'");
    // This is how Python prints a list of tuples. Comparing the whole text also proves that
    // exactly one report was stored, with its 3 files.
    EXPECT_EQ(rows, "[(208, 3)]\n");

    const std::string csv = m_Dir / "found.csv";
    ProgramResult exported = Run({"-search", "-dir", tree, "-search", "*.txt", "-save_csv_report", csv});
    ASSERT_EQ(exported.ExitCode, 0) << exported.Output;
    // Three again, so the name with the comma and quotes was read back as one row.
    int files = 0;
    for (const std::vector<std::string>& row : ReadCsvRows(csv))
        files += !row.empty() && row[0] == "File";
    EXPECT_EQ(files, 3);

    const std::string list = m_Dir / "list.txt";
    ProgramResult listed = Run({"-search", "-dir", tree, "-search", "*.jpg", "-save_input_list", list});
    ASSERT_EQ(listed.ExitCode, 0) << listed.Output;
    std::ifstream in(list);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The list is bare paths, one to a line, with no heading; the whole content is compared so
    // that anything extra fails.
    EXPECT_EQ(text, tree + "/img/photo.jpg\n");
}

TEST_F(SearchProgramTest, BadCommandLinesExitWithOne)
{
    const std::string tree = MakeTree(m_Dir / "tree");
    // Well-formed XML without a rules element, as opposed to the next file, whose elements are
    // never closed and which cannot be parsed.
    WriteFile(m_Dir / "norules.xml", "<other/>");
    WriteFile(m_Dir / "broken.xml", "<rules><extension>");
    struct Case {
        std::vector<std::string> Args;
        // Null where only the exit code is checked.
        const char* Message;
    };
    // The first case has a directory but neither pattern nor rules, the last a pattern but no
    // directory; each gets a message of its own.
    const Case cases[] = {
        {{"-search", "-dir", tree}, "Invalid command line.\n"},
        {{"-search", "-dir", tree, "-rules", m_Dir / "norules.xml"}, "Search rules are missing."},
        {{"-search", "-dir", tree, "-rules", m_Dir / "broken.xml"}, "Error loading XML Rules file - "},
        {{"-search", "-dir", m_Dir / "no such dir", "-search", "*"}, nullptr},
        {{"-search", "-search", "*"}, "No input directories or files specified.\n"},
    };
    for (const Case& c : cases) {
        ProgramResult result = Run(c.Args);
        EXPECT_EQ(result.ExitCode, 1) << result.Output;
        if (c.Message) {
            EXPECT_TRUE(Has(result.Output, c.Message)) << result.Output;
        }
    }
}
