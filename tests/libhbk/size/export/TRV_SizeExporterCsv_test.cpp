/*
 * Exports a sample report as CSV, reads the file back with a CSV parser and compares the fields,
 * going to the raw text where blank lines, quoting or the column line matter. ExportFile chooses
 * the tree or the flat writer from the report mode, and EntryRows and Names cut the parsed rows
 * down to directories and files. Layout, limits, filter and categories are set on the shared
 * reporter and stay set from one export to the next within a test. Other tests write to a string
 * list, go through RunExport, or call the plain and ZIP writers directly.
 */
#include "size/export/TRV_SizeExporterCsv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "containers/TRV_NameHashTable.h"
#include "containers/TRV_StringList.h"
#include "fs/TRV_FileTask.h"
#include "libhbk/SizeTestSupport.h"
#include "records/TRV_Categories.h"
#include "settings/TRV_SizeOperation.h"
#include "size/export/TRV_SizeReporter.h"
#include "size/TRV_SizeReport.h"
#include "support/CommandOutput.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

namespace {

using Rows = std::vector<std::vector<std::string>>;

// The rows whose first field is DIR or FILE.
Rows EntryRows(const Rows& rows)
{
    Rows entries;
    for (const auto& row : rows) {
        if (!row.empty() && (row[0] == "DIR" || row[0] == "FILE"))
            entries.push_back(row);
    }
    return entries;
}

// The last field of each entry row (the name or path).
std::vector<std::string> Names(const Rows& rows)
{
    std::vector<std::string> names;
    for (const auto& row : EntryRows(rows))
        names.push_back(row.back());
    return names;
}

class SizeExporterCsvTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The two added files have 7 and 8 bytes, which makes them the smallest entries of
        // /srv/share. Lists run from the smallest up, so they lead its rows in the tests below.
        TRV_SizeOperation operation(nullptr);
        TRV_FileTask task;
        // A name with a formula start and one with the other delimiter.
        FillFileTask(&task, "/srv/share", "=cmd|' /C calc'!A0", 7);
        ASSERT_EQ(Report().AddFile(&operation, &task), 1);
        FillFileTask(&task, "/srv/share", "semi;colon", 8);
        ASSERT_EQ(Report().AddFile(&operation, &task), 1);
        Report().SetReportTitle("Disk Space Analysis Report");
        Report().GetResults()->AddField("Date", "2024/03/05", 0);
        // The comma and the quotes in this value check that summary fields are quoted like names.
        Report().GetResults()->AddField("Command", "Analyse, \"shares\"", 0);
    }

    TRV_SizeReport& Report() { return m_Setup.Report; }

    // Exports into a file through the writer; the parsed rows.
    Rows ExportFile(uint32_t mode, const std::string& name, int* result = nullptr)
    {
        m_Reporter.SetReportMode(mode);
        TRV_SizeExporterCsv writer(&m_Reporter);
        std::string path = m_Setup.Dir / name;
        // Modes 6 and 7 are the flat layouts with full paths; other modes go to the writer with a
        // section per directory.
        int ok = (mode == 6 || mode == 7) ? writer.DoExportFlat(&Report(), path.c_str())
                                          : writer.DoExport(&Report(), path.c_str());
        if (result)
            *result = ok;
        // The file is parsed with the delimiter it was written with, taken from the low byte of
        // the setting.
        const char delimiter = static_cast<char>(m_Reporter.GetUserConfig()->GetCsvReportsDelimiter() & 0xFF);
        Rows rows = ReadCsvRows(path, {.Delimiter = delimiter});
        // Blank separator lines parse as empty rows. Dropping them gives the remaining rows fixed
        // positions, so tests can index the heading and summary rows directly, and the first field
        // of any returned row can be read without a check.
        rows.erase(std::remove_if(rows.begin(), rows.end(), [](const auto& row) { return row.empty(); }), rows.end());
        return rows;
    }

    // The reporter is built from pointers into m_Setup, so m_Setup has to be declared before it.
    SizeExportSetup m_Setup;
    TRV_SizeReporter m_Reporter{&m_Setup.Product, &m_Setup.User, &m_Setup.Params};
};

TEST_F(SizeExporterCsvTest, EveryLayoutKeepsOddNamesInTheirFields)
{
    // Mode 7 has one column fewer than mode 5, 9 against 10, because the flat column line has no
    // "Size (%)". Paths tells whether the last field holds a full path or a bare name.
    struct Case {
        uint32_t Mode;
        size_t Columns;
        bool Paths;
    } cases[] = {{1, 7, false}, {5, 10, false}, {6, 6, true}, {7, 9, true}};
    Report().SetShowUsers(1);
    for (const Case& c : cases) {
        int result = 0;
        Rows rows = ExportFile(c.Mode, "layout" + std::to_string(c.Mode) + ".csv", &result);
        ASSERT_EQ(result, 1);
        ASSERT_GE(rows.size(), 8u);
        EXPECT_EQ(rows[0], std::vector<std::string>{"GENERATOR: Harbrook v16.8.24 - " +
                                                    std::string(m_Setup.Product.GetProductUrl())});
        EXPECT_EQ(rows[1], std::vector<std::string>{"Disk Space Analysis Report"});
        EXPECT_EQ(rows[2], std::vector<std::string>{"Summary:"});
        EXPECT_EQ(rows[3], (std::vector<std::string>{"Date", "2024/03/05"}));
        EXPECT_EQ(rows[4], (std::vector<std::string>{"Command", "Analyse, \"shares\""}));
        EXPECT_EQ(rows[5], (std::vector<std::string>{"File Filter", "Off"}));
        Rows entries = EntryRows(rows);
        // The entries of the two inputs, /srv/share and /srv/other (the
        // directories above them are no entries): 2 directories and 8 files.
        ASSERT_EQ(entries.size(), 10u) << c.Mode;
        // The field count shows whether quoting held: a bare comma in a name would add a field,
        // and a bare line break would split the row in two.
        for (const auto& row : entries)
            EXPECT_EQ(row.size(), c.Columns) << c.Mode << " " << row.back();
        std::vector<std::string> names = Names(rows);
        std::string dir = c.Paths ? "/srv/share/a b/" : "";
        for (const std::string& name : {dir + "quote\"'s, comma", dir + "x", dir + "with blank"})
            EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << c.Mode << " " << name;
        std::string nl = c.Paths ? "/srv/share/a b/x/new\nline" : "new\nline";
        EXPECT_NE(std::find(names.begin(), names.end(), nl), names.end()) << c.Mode;
        // A name starting with '=' is defused; a path starts with '/'.
        std::string formula = c.Paths ? "/srv/share/=cmd|' /C calc'!A0" : "'=cmd|' /C calc'!A0";
        EXPECT_NE(std::find(names.begin(), names.end(), formula), names.end()) << c.Mode;
        // Modes 5 and 7 have an owner column, just before the name.
        if (c.Columns >= 9) {
            // The owner column: known owners by name, the rest "NA".
            std::map<std::string, std::string> owners;
            for (const auto& row : entries)
                owners[row.back()] = row[row.size() - 2];
            EXPECT_EQ(owners[dir + "quote\"'s, comma"], "alice");
            EXPECT_EQ(owners[dir + "with blank"], "bob");
            EXPECT_EQ(owners[nl], "NA");
        }
    }
}

TEST_F(SizeExporterCsvTest, FlatLayoutHasTheFixedColumnLineAndFullPaths)
{
    // The delimiter applies to the summary and entry rows, while the column line keeps its commas.
    // Read with ';' that line is a single field, which EntryRows passes over.
    m_Setup.User.SetCsvReportsDelimiter(';');
    Rows rows = ExportFile(7, "flat.csv");
    std::string text = ReadText(m_Setup.Dir / "flat.csv");
    EXPECT_NE(text.find("\nFile Filter;Off\n"), std::string::npos);
    EXPECT_NE(text.find("\nDisk Space Usage: /srv/share, /srv/other\n\nType,Dirs,Files,Size,Created,Modified,Last "
                        "Accessed,Owner,Name\n"),
              std::string::npos)
        << text;
    // The name holds the delimiter now in use, so it has to be quoted; otherwise "colon" would
    // land in a field of its own.
    EXPECT_NE(text.find("\"/srv/share/semi;colon\""), std::string::npos);
    std::vector<std::string> names = Names(rows);
    // Input after input, directory after directory, each directory's
    // entries by size, smallest first.
    std::vector<std::string> expected = {"/srv/share/=cmd|' /C calc'!A0",
                                         "/srv/share/semi;colon",
                                         "/srv/share/a b",
                                         "/srv/share/report.pdf",
                                         "/srv/share/a b/with blank",
                                         "/srv/share/a b/quote\"'s, comma",
                                         "/srv/share/a b/x",
                                         "/srv/share/a b/x/empty",
                                         "/srv/share/a b/x/new\nline",
                                         "/srv/other/ lead"};
    EXPECT_EQ(names, expected);
    for (const auto& row : EntryRows(rows)) {
        if (row.back() == "/srv/share/a b") {
            EXPECT_EQ(row[0], "DIR");
            // The figures of a directory include everything below it: "with blank" 10, the quote
            // file 20, and the two files in x with 30 and 0 make 4 files and 60 bytes.
            EXPECT_EQ(row[2], "4");
            EXPECT_EQ(row[3], "60");
        }
    }
}

TEST_F(SizeExporterCsvTest, TreeLayoutWritesASectionPerDirectory)
{
    Rows rows = ExportFile(1, "tree.csv");
    std::string text = ReadText(m_Setup.Dir / "tree.csv");
    // A section per directory of each input, none above them.
    for (const char* heading : {"\n/srv/share\n\n", "\n/srv/share/a b\n\n", "\n/srv/share/a b/x\n\n",
                                "\n/srv/other\n\n"})
        EXPECT_NE(text.find(std::string("\n") + heading), std::string::npos) << heading;
    // The added line break asks for a blank line before the heading as well as after it, so "/srv"
    // cannot match as the start of a longer path.
    for (const char* heading : {"\nDisk Space Usage\n\n", "\n/\n\n", "\n/srv\n\n"})
        EXPECT_EQ(text.find(std::string("\n") + heading), std::string::npos) << heading;
    // Each section's rows under the names of their columns.
    EXPECT_NE(text.find("\n/srv/share\n\nType,Dirs,Files,Size,Size (%),"), std::string::npos) << text;
    EXPECT_NE(text.find("\n/srv/other\n\nType,Dirs,Files,Size,Size (%),"), std::string::npos) << text;
    for (const auto& row : EntryRows(rows)) {
        if (row.back() == "a b") {
            // The total of 4171 is made of the 7 and 8 bytes added in SetUp, the 60 of "a b" and
            // 4096 for report.pdf; 60 / 4171 gives 1.44%.
            EXPECT_EQ(row[3], "60");
            EXPECT_EQ(row[4], "1.44%");  // 60 of the 4171 bytes of /srv/share
        }
    }
}

// Levels and files per directory limit what is written, never which
// directories below get their own sections.
TEST_F(SizeExporterCsvTest, LevelsAndFilesPerDirectory)
{
    TRV_SizeTree* share = nullptr;
    ASSERT_EQ(Report().GetDirectory("/srv/share", &share), 1);
    // With /srv/share as the export tree, /srv/other drops out of the expected names.
    Report().SetExportTree(share);
    // With 2 levels and 2 files, "a b" is cut from its parent's rows but still gets its own
    // section, while x on the third level gets none. With the filter on, the one match leaves a
    // single row in each directory on the way down to it. A limit of 0 files still writes one row
    // per directory, whereas 0 levels write none.
    struct Case {
        uint32_t Levels;
        uint32_t FilesPerDir;
        int Filter;
        std::vector<std::string> Names;
    } cases[] = {
        {1, TRV_INFINITE, 0, {"'=cmd|' /C calc'!A0", "semi;colon", "a b", "report.pdf"}},
        {0, TRV_INFINITE, 0, {}},
        {2, 2, 0, {"'=cmd|' /C calc'!A0", "semi;colon", "with blank", "quote\"'s, comma"}},
        {TRV_INFINITE, 1, 1, {"a b", "x", "new\nline"}},
        {TRV_INFINITE, 0, 0, {"'=cmd|' /C calc'!A0", "with blank", "empty"}},
    };
    for (const Case& c : cases) {
        // The reporter keeps its settings between exports, so each case sets all three. The
        // matches are marked every time too, but they show only in the case that turns the filter
        // on.
        m_Reporter.SetExportLevels(c.Levels);
        m_Reporter.SetFilesPerDir(c.FilesPerDir);
        m_Reporter.SetFilterActive(c.Filter);
        MarkMatches(Report().GetSizeTree(), [](const std::string& name) { return name.find("line") != std::string::npos; });
        EXPECT_EQ(Names(ExportFile(5, "levels.csv")), c.Names) << c.Levels << " " << c.FilesPerDir;
    }
}

// Only matching files and the directories that hold them, with filtered
// figures.
TEST_F(SizeExporterCsvTest, FilterActiveExportsMatchesOnly)
{
    MarkMatches(Report().GetSizeTree(), [](const std::string& name) { return name == "with blank" || name == "report.pdf"; });
    m_Reporter.SetFilterActive(1);
    m_Reporter.SetFilesPerDir(3);
    Rows rows = ExportFile(6, "filter.csv");
    EXPECT_EQ(Names(rows), (std::vector<std::string>{"/srv/share/a b", "/srv/share/report.pdf",
                                                      "/srv/share/a b/with blank"}));
    for (const auto& row : EntryRows(rows)) {
        if (row.back() == "/srv/share/a b") {
            // Unfiltered, this directory has 4 files and 60 bytes. With the filter on, "with
            // blank" alone counts, so the row gives 1 and 10; x has no match and is left out.
            EXPECT_EQ(row[2], "1");
            EXPECT_EQ(row[3], "10");
        }
    }
}

TEST_F(SizeExporterCsvTest, AnEmptyRootWritesHeadingsOnly)
{
    // This report has neither files nor inputs, so what remains is the heading and the column
    // line. In the flat layout the heading ends at the colon, where the inputs would follow.
    TRV_SizeReport empty(&m_Setup.Product, &m_Setup.User, &m_Setup.Params);
    for (uint32_t mode : {5u, 7u}) {
        m_Reporter.SetReportMode(mode);
        m_Reporter.SetProgress(0);
        TRV_StringList list;
        TRV_SizeExporterCsv writer(&m_Reporter);
        ASSERT_EQ(mode == 5 ? writer.DoExport(&empty, &list) : writer.DoExportFlat(&empty, &list), 1);
        std::vector<std::string> lines;
        for (auto* node = list.GetHead(); node; node = node->m_Next)
            lines.push_back(node->m_Item);
        // At least five lines are needed before the last four are taken, since stepping back past
        // the start of the vector would be undefined.
        ASSERT_GE(lines.size(), 5u);
        std::vector<std::string> tail(lines.end() - 4, lines.end());
        if (mode == 5)
            EXPECT_EQ(tail, (std::vector<std::string>{"", "Disk Space Usage", "",
                                                      "Type,Dirs,Files,Size,Size (%),Created,Modified,Last "
                                                      "Accessed,Owner,Name"}));
        else
            EXPECT_EQ(tail, (std::vector<std::string>{"", "Disk Space Usage:", "",
                                                      "Type,Dirs,Files,Size,Created,Modified,Last Accessed,Owner,Name"}));
        // No entries means no share of work done, so the progress stays at the 0 set before the
        // export.
        EXPECT_EQ(m_Reporter.GetProgress(), 0u);
    }
}

TEST_F(SizeExporterCsvTest, ZipHoldsOneMemberNamedByThePath)
{
    m_Setup.User.InitDefaultAdvancedOptions();
    // The option is set after the defaults are loaded, so it holds whatever the defaults are.
    m_Setup.User.SetAdvancedOption(TRV_CSV_UTF8_OPTION, 1);
    for (uint32_t mode : {5u, 6u}) {
        std::string plain = m_Setup.Dir / ("plain" + std::to_string(mode) + ".csv");
        std::string zipped = m_Setup.Dir / ("Disk Report " + std::to_string(mode) + ".csv");
        m_Reporter.SetCompress(0);
        ASSERT_EQ(RunExport(&m_Reporter, &Report(), 2, mode, plain), TRV_SIZE_REPORTER_DONE);
        m_Reporter.SetCompress(1);
        ASSERT_EQ(RunExport(&m_Reporter, &Report(), 2, mode, zipped), TRV_SIZE_REPORTER_DONE);
        // The option -Z1 prints the member names alone, one per line, and -p prints the contents.
        // The path is in quotes because the file name has blanks in it. The member is named after
        // the archive file without ".csv".
        std::string listing = CommandOutput("unzip -Z1 '" + zipped + "'");
        EXPECT_EQ(listing, "Disk Report " + std::to_string(mode) + "\n");
        std::string member = CommandOutput("unzip -p '" + zipped + "'");
        std::string text = ReadText(plain);
        // The plain file has to start with the three bytes of the UTF-8 byte-order mark before
        // they are cut off for the comparison.
        ASSERT_EQ(text.compare(0, 3, "\xEF\xBB\xBF"), 0);
        EXPECT_EQ(member, text.substr(3));  // no byte-order mark inside the archive
    }
}

TEST_F(SizeExporterCsvTest, OutputThatCannotBeCreatedFails)
{
    ReportCapture capture;
    TRV_SizeExporterCsv writer(&m_Reporter);
    // The parent directories do not exist, so opening the output fails. The plain writers report
    // the path; for the ZIP writers the check stops at "(ERR:", ahead of the error details.
    std::string missing = m_Setup.Dir / "no/such/dir/r.csv";
    EXPECT_EQ(writer.DoExportPlain(&Report(), missing.c_str()), 0);
    EXPECT_EQ(writer.DoExportZip(&Report(), missing.c_str()), 0);
    EXPECT_EQ(writer.DoExportFlatPlain(&Report(), missing.c_str()), 0);
    EXPECT_EQ(writer.DoExportFlatZip(&Report(), missing.c_str()), 0);
    EXPECT_TRUE(capture.Contains("TRV_SizeExporterCsv::DoExportPlain: Cannot create report file - " + missing));
    EXPECT_TRUE(capture.Contains("TRV_SizeExporterCsv::DoExportFlatPlain: Cannot create report file - " + missing));
    EXPECT_TRUE(capture.Contains("TRV_SizeExporterCsv::DoExportZip: Cannot create report file (ERR:"));
    EXPECT_TRUE(capture.Contains("TRV_SizeExporterCsv::DoExportFlatZip: Cannot create report file (ERR:"));
    // A failed export leaves nothing behind, neither a partial file nor the missing directories.
    EXPECT_TRUE(m_Setup.Dir.Entries().empty());
}

TEST_F(SizeExporterCsvTest, CategoryBlockLeadsTheTreeLayout)
{
    std::vector<tagTRV_CLS_CATEGORY> records(12);
    std::vector<std::string> names;
    // The records point at the characters of these strings. Without the reserve, a growing vector
    // would move the strings, and short ones keep their characters inside the object, so earlier
    // Name pointers would be left dangling.
    names.reserve(records.size());
    TRV_NameHashTable<tagTRV_CLS_CATEGORY*> table;
    for (size_t i = 0; i < records.size(); ++i) {
        names.push_back(i == 0 ? "Text, \"docs\"" : "cat" + std::to_string(i));
        records[i].Name = names[i].data();
        records[i].Files = static_cast<uint32_t>(i);
        // The sizes run from 1000 to 12000 and add up to 78000, the total given to SetCatSpace
        // below.
        records[i].Space = 1000 * (i + 1);
    }
    for (auto& record : records)
        table.AddItem(&record, record.Name);
    m_Reporter.SetCategories(&table);
    m_Reporter.SetCatSpace(78000);
    Rows rows = ExportFile(5, "cats.csv");
    ASSERT_GE(rows.size(), 19u);
    EXPECT_EQ(rows[6], std::vector<std::string>{"Top 10 File Categories"});
    EXPECT_EQ(rows[7], (std::vector<std::string>{"Category", "Files", "Size", "Size (%)"}));
    // The largest of the 12 categories comes first: 12000 bytes are 11.72 KB and 12000 / 78000 is
    // 15.38%. Ten rows are written, from cat11 down to cat2 in row 17, and the first directory
    // section follows at once.
    EXPECT_EQ(rows[8], (std::vector<std::string>{"cat11", "11 Files", "11.72 KB", "15.38%"}));
    EXPECT_EQ(rows[17], (std::vector<std::string>{"cat2", "2 Files", "2.93 KB", "3.85%"}));
    EXPECT_EQ(rows[18], std::vector<std::string>{"/srv/share"});

    // Sorted by size, the first category is last and cut off; one file is singular.
    m_Reporter.SetCatSpace(0);
    // The table holds pointers to the records, so the new size takes effect without adding the
    // record again. It moves to the top, and cat2 drops out of the ten.
    records[0].Space = 999999;
    rows = ExportFile(5, "cats2.csv");
    // A count of 0 takes the singular form as well: "0 File".
    EXPECT_EQ(rows[8], (std::vector<std::string>{"Text, \"docs\"", "0 File", "976.56 KB", "0.00%"}));
    EXPECT_EQ(rows[17], (std::vector<std::string>{"cat3", "3 Files", "3.91 KB", "0.00%"}));

    // An empty table writes no block.
    TRV_NameHashTable<tagTRV_CLS_CATEGORY*> empty;
    m_Reporter.SetCategories(&empty);
    rows = ExportFile(5, "cats3.csv");
    EXPECT_EQ(rows[6], std::vector<std::string>{"/srv/share"});
    // Both tables are locals and the reporter is a fixture member that outlives them, so the
    // pointer is taken back before they are destroyed.
    m_Reporter.SetCategories(nullptr);
}

}  // namespace

// A section cut by the files per directory ends with a row that says how
// many entries and files it left out: the shown rows' files and those add
// up to the directory's files.
TEST_F(SizeExporterCsvTest, ACutSectionSaysWhatItLeftOut)
{
    m_Reporter.SetFilesPerDir(2);
    const Rows rows = ExportFile(5, "cut.csv");
    struct Section {
        uint64_t ShownFiles = 0;
        std::string Note;
    };
    std::map<std::string, Section> sections;
    // Rows carry no directory name in this layout, so the loop remembers the last heading, a
    // single field starting with "/", and books the rows after it to that section.
    std::string current;
    for (const auto& row : rows) {
        if (row.size() == 1 && row[0].rfind("/", 0) == 0)
            current = row[0];
        else if (!current.empty() && (row[0] == "DIR" || row[0] == "FILE"))
            sections[current].ShownFiles += std::stoull(row[2]);
        else if (!current.empty() && row.size() == 1 && row[0].rfind("\xE2\x80\xA6 ", 0) == 0)
            sections[current].Note = row[0];
    }
    struct Case {
        const char* Directory;
        uint64_t Files;
        const char* Entries;
    } cases[] = {
        {"/srv/share", 7, "2 more entries"},
        {"/srv/share/a b", 4, "1 more entry"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Directory);
        const Section& section = sections[c.Directory];
        // /srv/share has 7 files and shows two of them, so 5 are left: 4 inside "a b" and
        // report.pdf. In "a b" two of 4 are shown, and the one entry left out, x, holds the other
        // 2.
        const std::string left = std::to_string(c.Files - section.ShownFiles);
        EXPECT_EQ(section.Note, std::string("\xE2\x80\xA6 ") + c.Entries + ", " + left + (left == "1" ? " file" : " files"));
    }
    // x has exactly two entries, so a limit of 2 cuts nothing.
    EXPECT_EQ(sections["/srv/share/a b/x"].Note, "") << "a section within the limit says nothing";
}
