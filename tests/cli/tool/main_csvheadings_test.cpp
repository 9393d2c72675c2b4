// The CSV reports as a spreadsheet user opens them: every table of file rows
// starts with a row of its columns' names, read back with Python's csv
// module from the files the real harbrook program saves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/CliTestSupport.h"
#include "cli/ProgramRunner.h"
#include "support/CsvRows.h"

namespace {

using Row = std::vector<std::string>;

class CsvHeadingsProgramTest : public ProgramTest {
protected:
    CsvHeadingsProgramTest()
    {
        m_Tree = m_Dir / "tree";
        WriteFile(m_Tree + "/a.txt", "same");
        WriteFile(m_Tree + "/sub/b.txt", "same");
        WriteFile(m_Tree + "/sub/c.log", "other");
    }

    std::string m_Tree;
};

// The row that names the columns of the data row holding marker: the
// nearest row above it in the same block (no blank row between).
Row HeadingAbove(const CsvTable& rows, const std::string& marker)
{
    for (size_t i = 0; i < rows.size(); ++i) {
        bool found = false;
        for (const std::string& cell : rows[i])
            found = found || cell == marker;
        if (!found)
            continue;
        size_t top = i;
        while (top > 0 && !rows[top - 1].empty())
            --top;
        return top < i ? rows[top] : Row{};
    }
    return {"no row holds " + marker};
}

}  // namespace

TEST_F(CsvHeadingsProgramTest, EveryFileTableNamesItsColumns)
{
    const std::string a = m_Tree + "/a.txt";
    const std::string b = m_Tree + "/sub/b.txt";
    struct Case {
        std::vector<std::string> Args;
        std::string Marker;  // a cell of a data row
        Row Heading;
    } cases[] = {
        {{"-analyze"}, "a.txt",
         {"Type", "Dirs", "Files", "Size", "Size (%)", "Created", "Modified", "Last Accessed", "Owner", "Name"}},
        {{"-classify"}, a, {"Size", "Size (%)", "Created", "Modified", "Last Accessed", "Name"}},
        {{"-classify"}, "Text Files", {"File Type", "Files", "Size", "Size (%)"}},
        {{"-duplicates"}, b, {"Name", "Modified"}},
        {{"-hash"}, a, {"SHA256", "Name"}},
    };
    int run = 0;
    // A compare against a tree that lacks b.txt: its change rows.
    const std::string mirror = m_Dir / "mirror";
    WriteFile(mirror + "/a.txt", "same");
    WriteFile(mirror + "/sub/c.log", "other");
    {
        const std::string csv = m_Dir / "compare.csv";
        ProgramResult result =
            Run({"-compare", "-source", m_Tree, "-dest", mirror, "-save_csv_report", csv, "-quiet"});
        ASSERT_EQ(result.ExitCode, 0) << result.Output;
        bool ok = false;
        const CsvTable rows = ReadCsvRows(csv, {}, &ok);
        ASSERT_TRUE(ok) << csv;
        EXPECT_EQ(HeadingAbove(rows, mirror + "/sub/b.txt"),
                  (Row{"Id", "Change Type", "Object Type", "Description", "Name"}));
        // A description that holds a comma is one field.
        for (const Row& row : rows) {
            if (row.size() > 3 && row[3].rfind("File Last Modification Date is Different", 0) == 0) {
                EXPECT_EQ(row.size(), 5u) << row[3];
            }
        }
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Args[0] + " " + c.Marker);
        const std::string csv = m_Dir / ("report" + std::to_string(run++) + ".csv");
        std::vector<std::string> args = c.Args;
        args.insert(args.end(), {"-dir", m_Tree, "-save_csv_report", csv, "-quiet"});
        ProgramResult result = Run(args);
        ASSERT_EQ(result.ExitCode, 0) << result.Output;
        bool ok = false;
        const CsvTable rows = ReadCsvRows(csv, {}, &ok);
        ASSERT_TRUE(ok) << csv;
        EXPECT_EQ(HeadingAbove(rows, c.Marker), c.Heading);
    }
}
