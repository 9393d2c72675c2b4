// The duplicates command's document options: each -save_*_report writes the
// duplicate report in its format through the duplicate writers.
#include "runners/TRV_HbkDupRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "cli/CliTestSupport.h"
#include "cli/ProgramRunner.h"
#include "support/CommandOutput.h"
#include "support/CsvRows.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Two files with the same 3000 bytes, in different directories, give exactly one duplicate set of
// two files, and the counts expected below rest on that. The names carry characters that markup
// and CSV treat specially (<, &, >, quotes, a semicolon), so a writer has to escape them for its
// document to read back.
class DupExportProgramTest : public ProgramTest {
protected:
    DupExportProgramTest()
    {
        const std::string copy(3000, 'c');
        WriteFile(m_Dir / "tree/a/=one<&>.dat", copy);
        WriteFile(m_Dir / "tree/b/two; \"x\".dat", copy);
    }
};

}  // namespace

TEST_F(DupExportProgramTest, EverySaveOptionWritesItsDocument)
{
    struct Case {
        const char* Option;
        const char* File;
        // Also serves as the snprintf format: its one %s takes the target path, and any other
        // percent sign would have to be doubled. Null where Read is set.
        const char* Check;  // a shell command given the file; prints what is expected
        const char* Expected;
        std::string (*Read)(const std::string& file) = nullptr;  // in place of the command
    };
    const Case cases[] = {
        {"-save_html_report", "d.html", "xmllint --html --xpath 'count(//table[@class=\"dir\"])' '%s' 2>/dev/null",
         "2\n"},
        {"-save_xml_report", "d.xml", "xmllint --xpath 'count(//set/file)' '%s'", "2\n"},
        {"-save_csv_report", "d.csv", nullptr, "2\n",
         [](const std::string& file) {
             int count = 0;
             // Title and header rows do not end in .dat and add nothing; the empty test must come
             // first, as row[0] needs a field.
             for (const std::vector<std::string>& row : ReadCsvRows(file))
                 count += !row.empty() && row[0].ends_with(".dat");
             // The newline matches the way the shell commands end their output, so both kinds of
             // case compare with Expected alike.
             return std::to_string(count) + "\n";
         }},
        {"-save_text_report", "d.txt", "grep -c '^Set 1 - 2 Files' '%s'", "1\n"},
        {"-save_pdf_report", "d.pdf", "pdftotext '%s' - 2>/dev/null | grep -c 'Duplicate File Set'", "1\n"},
        {"-save_xlsx_report", "d.xlsx", "unzip -Z1 '%s' | grep -c '^xl/worksheets/sheet'", "3\n"},
    };
    const std::string tree = m_Dir / "tree";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Option);
        // Reports go beside the tree, not into it, so a later case does not search an earlier
        // one's report.
        const std::string target = m_Dir / c.File;
        ProgramResult result = Run({"-duplicates", "-dir", tree, c.Option, target, "-quiet"});
        ASSERT_EQ(result.ExitCode, 0) << result.Output;
        EXPECT_NE(result.Output.find("Duplicate Files Report Saved To:\n\n" + target), std::string::npos)
            << result.Output;
        // Stays an empty string for a case with Read, as the failure message prints it either way.
        char command[1024] = {};
        if (c.Check)
            snprintf(command, sizeof(command), c.Check, target.c_str());
        EXPECT_EQ(c.Read ? c.Read(target) : CommandOutput(command), c.Expected) << command;
    }
    // Compressed: one member named after the file.
    const std::string zip = m_Dir / "z.csv";
    // The option appends .zip to the given name: z.csv becomes z.csv.zip.
    ProgramResult result = Run({"-duplicates", "-dir", tree, "-save_csv_report", zip, "-compress", "-quiet"});
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    // unzip -Z1 prints one member name per line, so the exact match rules out a second member or a
    // stored directory path.
    EXPECT_EQ(CommandOutput("unzip -Z1 '" + zip + ".zip'"), "z.csv\n");
}
