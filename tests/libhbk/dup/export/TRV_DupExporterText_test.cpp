#include "dup/export/TRV_DupExporterText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "containers/TRV_StringList.h"
#include "engine/TRV_ExportHeader.h"
#include "libhbk/DupExportTestSupport.h"
#include "text/TRV_Utf8.h"

namespace {

class DupExporterTextTest : public ::testing::Test {
protected:
    std::vector<std::string> Export(uint32_t mode, const std::string& name)
    {
        const std::string path = m_Setup.Path(name);
        EXPECT_EQ(m_Setup.Run(1, mode, path), TRV_DUP_REPORTER_DONE);
        return SplitLines(ReadWholeFile(path));
    }

    static size_t Find(const std::vector<std::string>& lines, const std::string& line)
    {
        for (size_t i = 0; i < lines.size(); ++i) {
            if (lines[i] == line)
                return i;
        }
        return lines.size();
    }

    DupExportSetup m_Setup;
};

TEST_F(DupExporterTextTest, HostileNamesStayOnTheirLines)
{
    const std::vector<std::string> paths = AllDupPaths(m_Setup.Report);
    // Detailed: a heading per set, one line per file in the text escape.
    std::vector<std::string> lines = Export(5, "detailed.txt");
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[2], kDupTitle);
    EXPECT_EQ(lines[4], "Summary:");
    EXPECT_NE(Find(lines, std::string("Command          ") + kDupCommand), lines.size());
    EXPECT_NE(Find(lines, "File Filter      Off"), lines.size());
    size_t at = Find(lines, "4 Duplicate File Sets:");
    ASSERT_LT(at, lines.size());
    EXPECT_EQ(lines[at - 2], std::string(90, '-'));
    EXPECT_EQ(lines[at + 2], "Set 1 - 3 Files, 2.93 KB Disk Space");
    std::vector<std::string> written;
    for (size_t i = at + 1; i < lines.size(); ++i) {
        if (!lines[i].empty() && lines[i].rfind("Set ", 0) != 0)
            written.push_back(lines[i]);
    }
    std::vector<std::string> expected;
    for (const std::string& path : paths)
        expected.push_back(TRV_Utf8EscapeBytes(TRV_ExportHeader::Plain(path.c_str()).c_str()));
    EXPECT_EQ(written, expected);
    EXPECT_NE(Find(lines, "/srv/b/with blank/new\\nline\\\\back"), lines.size());
    // Bytes that are not UTF-8 are written with the reversible escape.
    EXPECT_NE(Find(lines, "/srv/a/bad\xef\x9f\xbf\xef\x9f\xbeutf8"), lines.size());

    // Compact: one line per set with the file that stands for it.
    lines = Export(1, "compact.txt");
    at = Find(lines, "4 Duplicate File Sets:");
    ASSERT_LT(at + 5, lines.size());
    EXPECT_EQ(lines[at + 2], "Set 1   - 3   Files, 2.93 KB    Disk Space, Original File - /srv/a/plain.txt");
    EXPECT_EQ(lines[at + 4], "Set 3   - 2   Files, 154 Bytes  Disk Space, Original File - /srv/a/bad\xef\x9f\xbf\xef\x9f\xbeutf8");
    EXPECT_EQ(lines.size(), at + 6);
}

TEST_F(DupExporterTextTest, CategoriesMarkSelectedOnesAndTopCaptions)
{
    DupCategoryTable categories(3);
    categories.Records[2].Selected = 1;
    categories.AttachTo(&m_Setup.Reporter);
    m_Setup.Reporter.SetMaxSet(3);
    std::vector<std::string> lines = Export(1, "cats.txt");
    const size_t at = Find(lines, "3 File Categories");
    ASSERT_LT(at + 4, lines.size());
    EXPECT_EQ(lines[at - 2], std::string(90, '-'));
    EXPECT_EQ(lines[at + 2].substr(0, 8), "* cat2  ");
    EXPECT_EQ(lines[at + 4].substr(0, 24), "  Text, <\"docs\"> & co   ");
    EXPECT_NE(Find(lines, "Top 3 of 4 Duplicate File Sets:"), lines.size());
}

TEST_F(DupExporterTextTest, ZipHoldsOneMemberAndAStringListTheSameLines)
{
    m_Setup.Reporter.SetCompress(1);
    const std::string zip = m_Setup.Path("r.zip");
    ASSERT_EQ(m_Setup.Run(1, 1, zip), TRV_DUP_REPORTER_DONE);
    EXPECT_EQ(ZipMembers(zip), std::vector<std::string>{"r"});
    TRV_StringList list;
    TRV_DupExporterText writer(&m_Setup.Reporter);
    ASSERT_EQ(writer.DoExport(&m_Setup.Report, &list), 1);
    std::vector<std::string> lines = SplitLines(ZipText(zip));
    // The generator line carries no time; both hold the same lines.
    EXPECT_EQ(ListLines(&list), lines);
}

}  // namespace

namespace {

// A file in the root directory is written with one separator, like every
// other path, and a file whose directory is unknown with its name alone.
TEST_F(DupExporterTextTest, RootAndUnknownDirectoriesGiveSoundPaths)
{
    TRV_DupSet* set = nullptr;
    m_Setup.Report.AddSet(&set);
    const uint32_t root = m_Setup.Report.GetPathHash()->GetPathId("/");
    for (uint32_t dir : {root, 999u}) {
        TRV_DupFile* file = nullptr;
        set->AddFile(TRV_NO_ID, &file);
        file->SetName("vmlinuz");
        file->SetPathId(dir);
    }
    set->InitManualSelect();
    const std::vector<std::string> lines = Export(5, "root.txt");
    EXPECT_NE(Find(lines, "/vmlinuz"), lines.size());
    EXPECT_NE(Find(lines, "vmlinuz"), lines.size());
    EXPECT_EQ(Find(lines, "//vmlinuz"), lines.size());
}

}  // namespace
