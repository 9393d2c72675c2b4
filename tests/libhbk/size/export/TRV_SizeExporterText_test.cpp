#include "size/export/TRV_SizeExporterText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "common/TRV_HbkProduct.h"
#include "containers/TRV_NameHashTable.h"
#include "containers/TRV_StringList.h"
#include "libhbk/SizeTestSupport.h"
#include "records/TRV_Categories.h"
#include "size/export/TRV_SizeReporter.h"
#include "size/TRV_SizeReport.h"

namespace {

using LinesExporterText = std::vector<std::string>;

bool StartsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

bool EndsWith(const std::string& text, const std::string& suffix)
{
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// The entry lines ("Dir  - ..." and "File - ...").
LinesExporterText EntryLinesText(const LinesExporterText& lines)
{
    LinesExporterText entries;
    for (const std::string& line : lines) {
        if (StartsWith(line, "Dir  - ") || StartsWith(line, "File - "))
            entries.push_back(line);
    }
    return entries;
}

// Section headings of the tree layout: the line two after each separator.
LinesExporterText Sections(const LinesExporterText& lines)
{
    LinesExporterText sections;
    for (size_t i = 0; i + 2 < lines.size(); ++i) {
        if (lines[i] == std::string(90, '-'))
            sections.push_back(lines[i + 2]);
    }
    return sections;
}

class SizeExporterTextTest : public ::testing::Test {
protected:
    void SetUp() override { AddOddNames(&Report()); }

    TRV_SizeReport& Report() { return m_Setup.Report; }

    LinesExporterText Export(uint32_t mode, int* result = nullptr)
    {
        std::string path = m_Setup.Dir / ("report" + std::to_string(++m_Count) + ".txt");
        int ok = ExportWith<TRV_SizeExporterText>(&m_Reporter, &Report(), mode, path);
        if (result)
            *result = ok;
        return SplitLines(ReadText(path));
    }


    SizeExportSetup m_Setup;
    TRV_SizeReporter m_Reporter{&m_Setup.Product, &m_Setup.User, &m_Setup.Params};
    int m_Count = 0;
};

// Every layout writes the header and one line per entry with files (11 in
// the two inputs), each on its own line whatever its name holds.
TEST_F(SizeExporterTextTest, EveryLayoutWritesOneLinePerEntry)
{
    struct Case {
        uint32_t Mode;
        bool Detailed;
        bool Flat;
    } cases[] = {{1, false, false}, {5, true, false}, {6, false, true}, {7, true, true}};
    Report().SetShowUsers(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Mode);
        int result = 0;
        LinesExporterText lines = Export(c.Mode, &result);
        ASSERT_EQ(result, 1);
        ASSERT_GE(lines.size(), 8u);
        EXPECT_EQ(lines[0], std::string("GENERATOR: ") + TRV_HbkGetProductName(23) + " v16.8.24 - " +
                                m_Setup.Product.GetProductUrl());
        EXPECT_EQ(lines[4], "Summary:");
        EXPECT_NE(std::find(lines.begin(), lines.end(), "File Filter      Off"), lines.end());
        LinesExporterText entries = EntryLinesText(lines);
        EXPECT_EQ(entries.size(), 11u);
        for (const std::string& line : entries) {
            EXPECT_NE(line.find(" Modified: "), std::string::npos) << line;
            EXPECT_EQ(line.find(" Last Modified: ") != std::string::npos, c.Detailed) << line;
            EXPECT_EQ(line.find(" Created: ") != std::string::npos, c.Detailed) << line;
            EXPECT_EQ(line.find(" Last Accessed: ") != std::string::npos, c.Detailed) << line;
            EXPECT_EQ(line.find(" Owner: ") != std::string::npos, c.Detailed) << line;
        }
        const std::string prefix = c.Flat ? " - /srv/share/a b/x/" : " - ";
        EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                                [&](const std::string& l) { return EndsWith(l, prefix + "new\\nline"); }),
                  1);
        EXPECT_EQ(std::count_if(entries.begin(), entries.end(),
                                [&](const std::string& l) {
                                    return EndsWith(l, std::string(c.Flat ? " - /srv/share/" : " - ") +
                                                           "ctl\\x01\\x7F.bin");
                                }),
                  1);
        EXPECT_EQ(std::find(lines.begin(), lines.end(), "line"), lines.end());
        if (c.Flat) {
            EXPECT_NE(std::find(lines.begin(), lines.end(), "Disk Space Usage: /srv/share, /srv/other"), lines.end());
        } else {
            LinesExporterText sections = Sections(lines);
            // The inputs in their order, each headed by its path (no section
            // above them), its directories sorted by size.
            EXPECT_EQ(sections, (LinesExporterText{"/srv/share", "/srv/share/a b", "/srv/share/a b/x", "/srv/other"}));
        }
    }
}

// Fields are padded to their width and never cut; detailed lines name the
// owner only when the report shows owners.
TEST_F(SizeExporterTextTest, FieldsArePaddedAndOwnersShownOnRequest)
{
    SetExportRoot(&Report(), "/srv/share");
    TRV_SizeTree* node = nullptr;
    ASSERT_EQ(Report().GetDirectory("/srv/share/a b", &node), 1);
    node->SetTotalDirs(3);
    node->SetTotalFiles(120);
    LinesExporterText lines = EntryLinesText(Export(1));
    auto dir = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return EndsWith(l, " - a b"); });
    ASSERT_NE(dir, lines.end());
    // 3 subdirectories, 120 files, 60 bytes of the directory's 4165.
    EXPECT_TRUE(StartsWith(*dir, "Dir  - 3     120   Size: 60 Bytes    1.44%    Modified: ")) << *dir;
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return EndsWith(l, std::string(" - ") + kMarkupName);
    }));

    Report().SetShowUsers(0);
    for (const std::string& line : EntryLinesText(Export(5)))
        EXPECT_EQ(line.find(" Owner: "), std::string::npos) << line;
    Report().SetShowUsers(1);
    LinesExporterText detailed = EntryLinesText(Export(5));
    EXPECT_TRUE(std::any_of(detailed.begin(), detailed.end(), [](const std::string& l) {
        return l.find(" Owner: carol <c>        - ") != std::string::npos;
    }));
}

// Export levels limit the sections; the files-per-directory limit counts
// every entry examined, so directories beyond it still get their section.
TEST_F(SizeExporterTextTest, LevelsAndFilesPerDirectory)
{
    SetExportRoot(&Report(), "/srv/share");
    m_Reporter.SetExportLevels(1);
    LinesExporterText lines = Export(1);
    EXPECT_EQ(Sections(lines), LinesExporterText{"/srv/share"});
    EXPECT_EQ(EntryLinesText(lines).size(), 5u);

    m_Reporter.SetExportLevels(TRV_INFINITE);
    m_Reporter.SetFilesPerDir(2);
    lines = Export(1);
    EXPECT_EQ(Sections(lines), (LinesExporterText{"/srv/share", "/srv/share/a b", "/srv/share/a b/x"}));
    EXPECT_EQ(EntryLinesText(lines).size(), 6u);

    // With the filter on, two files that do not match come first and use
    // up the limit: /srv/share/a b shows its heading and no line, and its
    // subdirectory still gets its section.
    MarkMatches(Report().GetSizeTree(),
                [](const std::string& name) { return name != "with blank" && name != "quote\"'s, comma"; });
    m_Reporter.SetFilterActive(1);
    lines = Export(1);
    EXPECT_EQ(Sections(lines), (LinesExporterText{"/srv/share", "/srv/share/a b", "/srv/share/a b/x"}));
    auto heading = std::find(lines.begin(), lines.end(), "/srv/share/a b");
    auto next = std::find(heading, lines.end(), std::string(90, '-'));
    EXPECT_TRUE(EntryLinesText(LinesExporterText(heading, next)).empty());
}

// The category block lists the categories with their files, space and
// share, the selected ones marked "* "; with the filter on only those.
TEST_F(SizeExporterTextTest, CategoryBlock)
{
    char names[3][16] = {"Documents", "Images", "Other"};
    tagTRV_CLS_CATEGORY categories[3] = {{names[0], nullptr, 0, 1, 4096, 1},
                                         {names[1], nullptr, 0, 2, 1024, 0},
                                         {names[2], nullptr, 0, 0, 0, 1}};
    TRV_NameHashTable<tagTRV_CLS_CATEGORY*> table;
    for (tagTRV_CLS_CATEGORY& category : categories)
        table.AddItem(&category, category.Name);
    m_Reporter.SetCategories(&table);
    m_Reporter.SetCatSpace(8192);

    LinesExporterText lines = Export(1);
    auto caption = std::find(lines.begin(), lines.end(), "3 File Categories");
    ASSERT_NE(caption, lines.end());
    ASSERT_GE(lines.end() - caption, 5);
    EXPECT_EQ(caption[2], "* Documents                                    1 File             4.00 KB        50.00%");
    EXPECT_EQ(caption[3], "  Images                                       2 Files            1.00 KB        12.50%");
    EXPECT_EQ(caption[4], "* Other                                        0 File             0 Bytes        0.00%");

    MarkMatches(Report().GetSizeTree(), [](const std::string&) { return true; });
    m_Reporter.SetFilterActive(1);
    lines = Export(1);
    caption = std::find(lines.begin(), lines.end(), "2 Selected File Categories");
    ASSERT_NE(caption, lines.end());
    EXPECT_TRUE(StartsWith(caption[2], "* Documents"));
    EXPECT_TRUE(StartsWith(caption[3], "* Other"));
    EXPECT_EQ(caption[4], "");
}

// One export, three sinks: a string list holds the lines of the file; a ZIP
// archive holds them as one member named after the file, without the
// UTF-8 mark that the option puts in front of a plain file.
TEST_F(SizeExporterTextTest, FileZipAndStringListHoldTheSameLines)
{
    m_Setup.User.InitDefaultAdvancedOptions();
    ASSERT_EQ(m_Setup.User.SetAdvancedOption("Add UTF-8 Header to Text and CSV Reports", 1), 1);
    for (uint32_t mode : {1u, 7u}) {
        SCOPED_TRACE(mode);
        std::string plain = m_Setup.Dir / ("plain" + std::to_string(mode) + ".txt");
        ASSERT_EQ(ExportWith<TRV_SizeExporterText>(&m_Reporter, &Report(), mode, plain), 1);
        std::string text = ReadText(plain);
        ASSERT_EQ(text.compare(0, 3, "\xEF\xBB\xBF"), 0);
        text.erase(0, 3);

        TRV_StringList list;
        ASSERT_EQ(ExportWith<TRV_SizeExporterText>(&m_Reporter, &Report(), mode, &list), 1);
        EXPECT_EQ(ListLines(&list), SplitLines(text));

        m_Reporter.SetCompress(1);
        std::string zip = m_Setup.Dir / ("Packed " + std::to_string(mode) + ".report.txt");
        ASSERT_EQ(ExportWith<TRV_SizeExporterText>(&m_Reporter, &Report(), mode, zip), 1);
        m_Reporter.SetCompress(0);
        EXPECT_EQ(ZipMembers(zip), LinesExporterText{"Packed " + std::to_string(mode) + ".report"});
        EXPECT_EQ(ZipText(zip), text);
    }
}

TEST_F(SizeExporterTextTest, FailuresLeaveNoFile)
{
    ExpectCreateFailure<TRV_SizeExporterText>(&m_Reporter, &Report(), m_Setup.Dir, 1, 0,
                                        "TRV_SizeExporterText::DoExportPlainl: Cannot create report file - ");
    ExpectCreateFailure<TRV_SizeExporterText>(&m_Reporter, &Report(), m_Setup.Dir, 6, 0,
                                        "TRV_SizeExporterText::DoExportFlatPlain: Cannot create report file - ");
    ExpectCreateFailure<TRV_SizeExporterText>(&m_Reporter, &Report(), m_Setup.Dir, 5, 1,
                                        "TRV_SizeExporterText::DoExportZip: Cannot create report file (ERR:");
    ExpectFailedWriteKeepsTheOldFile<TRV_SizeExporterText>(&m_Reporter, &Report(), m_Setup.Dir, 5);
}

// The reporter exports text in both layouts, into a file and into a
// string list (an e-mail body).
TEST_F(SizeExporterTextTest, TheReporterExportsText)
{
    for (uint32_t mode : {5u, 6u}) {
        std::string path = m_Setup.Dir / ("run" + std::to_string(mode) + ".txt");
        ASSERT_EQ(RunExport(&m_Reporter, &Report(), TRV_REPORT_FORMAT_TEXT, mode, path), TRV_SIZE_REPORTER_DONE);
        EXPECT_EQ(EntryLinesText(SplitLines(ReadText(path))).size(), 11u);
        TRV_StringList list;
        ASSERT_EQ(RunExport(&m_Reporter, &Report(), TRV_REPORT_FORMAT_TEXT, mode, &list), TRV_SIZE_REPORTER_DONE);
        EXPECT_EQ(ListLines(&list), SplitLines(ReadText(path)));
    }
}

// Every name keeps its own written form: a line break and the two characters
// backslash and "n" differ, and a backslash is doubled.
TEST(SizeExporterTextPlain, EveryNameKeepsItsOwnForm)
{
    struct Case {
        const char* Name;
        const char* Written;
    } cases[] = {
        {"new\nline", "new\\nline"},
        {"new\\nline", "new\\\\nline"},
        {"a\\b", "a\\\\b"},
        {"tab\there\r", "tab\\there\\r"},
        {"ctl\x01\x7F", "ctl\\x01\\x7F"},
        {"\\x01", "\\\\x01"},
        {"plain name", "plain name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(TRV_SizeExporterText::Plain(c.Name), c.Written);
    }
    EXPECT_NE(TRV_SizeExporterText::Plain("a\nb"), TRV_SizeExporterText::Plain("a\\nb"));
    EXPECT_EQ(TRV_SizeExporterText::Plain(nullptr), "");
}

}  // namespace
