/*
 * Runs the command-line program with -classify on a small generated tree and judges it by exit
 * code, printed text and the files it leaves behind. MakeTree builds the input below the fixture's
 * m_Dir, Run starts the program, and saved documents are read back through TRV_ClsReport,
 * ReadCsvRows, Read or shell tools. The expected counts and class names follow from the files
 * MakeTree writes, so a change to that tree has to be carried into the tests. Some checks call
 * python3, unzip, grep and pdftotext, which must be installed where the tests run.
 */
#include "runners/TRV_HbkClsRunner.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "classify/TRV_ClsReport.h"
#include "cli/CliTestSupport.h"
#include "cli/ProgramRunner.h"
#include "support/CommandOutput.h"
#include "support/CsvRows.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Returns the whole file as bytes. A file that cannot be opened gives an empty string, so a report
// that was not written fails the caller's comparison.
std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Three documents, a picture and two files of an extension no class knows.
std::string MakeTree(const std::string& root)
{
    WriteFile(root + "/docs/a.txt", "alpha");
    WriteFile(root + "/docs/b.doc", "beta");
    // The XML check in ClassifyPrintsSavesAndStores looks for this name with its quotes written as
    // entities, so comma and quotes must stay.
    WriteFile(root + "/docs/c, \"q\".pdf", "gamma");
    WriteFile(root + "/pics/p.jpg", std::string(3000, 'p'));
    // Both files share one extension and so form a single unknown class, which is why
    // UnknownClassesAndFileSamples expects 1 exported class and not 2.
    WriteFile(root + "/odd/x.zzq", "x");
    WriteFile(root + "/odd/y.zzq", "y");
    return root;
}

class ClsProgramTest : public ProgramTest {};

}  // namespace

// The first loaded plug-in classifies; the results are printed, also when a
// report is saved; the report file and the database hold the run.
TEST_F(ClsProgramTest, ClassifyPrintsSavesAndStores)
{
    const std::string tree = MakeTree(m_Dir / "tree");
    ProgramResult plain = Run({"-classify", "-dir", tree, "-streams", "3"});
    ASSERT_EQ(plain.ExitCode, 0) << plain.Output;
    EXPECT_TRUE(Has(plain.Output, "Total Files 6, ")) << plain.Output;
    EXPECT_TRUE(Has(plain.Output, "Documents, Books and Help Files")) << plain.Output;
    // One class gathers three extensions here: a.txt, b.doc and the .pdf file give the 3.
    EXPECT_TRUE(Has(plain.Output, " - 3 Files, ")) << plain.Output;
    EXPECT_TRUE(Has(plain.Output, "Unknown Files")) << plain.Output;

    const std::string qrp = m_Dir / "cls.qrp";
    // The title carries characters that are special in XML; it has to come back from Load below
    // exactly as given here.
    ProgramResult saved = Run({"-classify", "-dir", tree, "-save_report", qrp, "-save_to_database", "-title",
                               "Nightly <&>"});
    ASSERT_EQ(saved.ExitCode, 0) << saved.Output;
    EXPECT_TRUE(Has(saved.Output, "Documents, Books and Help Files")) << saved.Output;
    EXPECT_TRUE(Has(saved.Output, "\nSaving File Classification Report ...\n\nFile Classification Report Saved To:\n\n" +
                                      qrp))
        << saved.Output;
    EXPECT_TRUE(Has(saved.Output, "\nExport Successfully Completed.\n\n")) << saved.Output;
    TRV_ClsReport report(nullptr, nullptr, nullptr);
    uint32_t error = 0;
    ASSERT_EQ(report.Load(qrp.c_str(), 1, nullptr, &error), 1);
    EXPECT_EQ(report.GetTotalFiles(), 6u);
    EXPECT_STREQ(report.GetReportTitle(), "Nightly <&>");
    EXPECT_STREQ(report.GetPluginName(), "Default File Classification Plugin");
    // The path goes to python as sys.argv[1]. One row with 6 files is expected although two runs
    // came before: the first had no -save_to_database and must leave nothing in the table.
    const std::string rows = CommandOutput("python3 -c \"import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); "
                                           "print(c.execute('select type, files from reports').fetchall())\" '" +
                                           (m_Dir / "state/harbrook_reports.db") + "'");
    EXPECT_EQ(rows, "[(203, 6)]\n");

    // -no_results silences the printed classes, but the report file must still be written in full.
    ProgramResult quiet = Run({"-classify", "-dir", tree, "-no_results", "-save_xml_report", m_Dir / "cls.xml"});
    ASSERT_EQ(quiet.ExitCode, 0) << quiet.Output;
    EXPECT_FALSE(Has(quiet.Output, "Documents, Books and Help Files")) << quiet.Output;
    EXPECT_TRUE(Has(Read(m_Dir / "cls.xml"), "<plugin>Default File Classification Plugin</plugin>"));
    EXPECT_TRUE(Has(Read(m_Dir / "cls.xml"), "c, &quot;q&quot;.pdf"));

    // An .xlsx file is a zip archive, so listing its entries is enough to show that a third
    // worksheet exists.
    ProgramResult xlsx = Run({"-classify", "-dir", tree, "-save_xlsx_report", m_Dir / "cls.xlsx"});
    ASSERT_EQ(xlsx.ExitCode, 0) << xlsx.Output;
    EXPECT_TRUE(Has(CommandOutput("unzip -l '" + (m_Dir / "cls.xlsx") + "'"), "xl/worksheets/sheet3.xml"));
}

// A plug-in named in another letter case, no inputs: exit code 1.
TEST_F(ClsProgramTest, FailuresBeforeTheRunExitWithOne)
{
    const std::string tree = MakeTree(m_Dir / "tree");
    // Differs from the name the report gave in the test above by its letter case alone, so plug-in
    // names are matched case-sensitively.
    ProgramResult wrongCase = Run({"-classify", "-dir", tree, "-plugin", "default file classification plugin"});
    EXPECT_EQ(wrongCase.ExitCode, 1) << wrongCase.Output;
    EXPECT_TRUE(Has(wrongCase.Output, "Invalid classification plugin name - default file classification plugin\n"))
        << wrongCase.Output;
    // Another valid name succeeds on the same tree, which ties the failure above to the name and
    // not to the -plugin option.
    ProgramResult named = Run({"-classify", "-dir", tree, "-plugin", "Extension-Based Classification Plugin"});
    EXPECT_EQ(named.ExitCode, 0) << named.Output;
    ProgramResult missing = Run({"-classify", "-dir", m_Dir / "no such dir"});
    EXPECT_EQ(missing.ExitCode, 1) << missing.Output;
}

// The unknown classes as class definitions; with both options only those.
// File samples: one directory per class (its name one path component),
// up to five samples, nothing replaced.
TEST_F(ClsProgramTest, UnknownClassesAndFileSamples)
{
    const std::string tree = MakeTree(m_Dir / "tree");
    const std::string defs = m_Dir / "unknown.xml";
    ProgramResult unknown = Run({"-classify", "-dir", tree, "-exp_uns", defs, "-efs", m_Dir / "samples"});
    ASSERT_EQ(unknown.ExitCode, 0) << unknown.Output;
    EXPECT_TRUE(Has(unknown.Output, "\nExporting 1 unknown classes...\n\n")) << unknown.Output;
    const std::string text = Read(defs);
    // The class is named after one of its two files, x.zzq or y.zzq, and either is accepted. The
    // rule holds the extension in upper case.
    EXPECT_TRUE(text == "<class name='x'>\n\t<rule>EXTENSION = ZZQ</rule>\n</class>\n\n" ||
                text == "<class name='y'>\n\t<rule>EXTENSION = ZZQ</rule>\n</class>\n\n")
        << text;
    // With -exp_uns given, -efs has no effect: even its directory is not created.
    EXPECT_FALSE(fs::exists(m_Dir / "samples"));

    const std::string samples = m_Dir / "samples";
    fs::create_directories(samples);
    // Occupies the place of the tree's a.txt, which holds "alpha". Still reading "kept" after the
    // run shows that an existing sample is not overwritten, while b.doc shows that samples were
    // copied at all.
    WriteFile(samples + "/Text Files/a.txt", "kept");
    ProgramResult copied = Run({"-classify", "-dir", tree, "-efs", samples});
    ASSERT_EQ(copied.ExitCode, 0) << copied.Output;
    EXPECT_TRUE(Has(copied.Output, "\nExporting File Samples:\n\n")) << copied.Output;
    EXPECT_TRUE(Has(copied.Output, "Total Classes           - ")) << copied.Output;
    EXPECT_EQ(Read(samples + "/Text Files/a.txt"), "kept");
    EXPECT_EQ(Read(samples + "/Word Processor Documents/b.doc"), "beta");
}

// Each document option writes a file its reader takes, holding the class
// whose name carries a comma.
TEST_F(ClsProgramTest, EverySaveOptionWritesItsDocument)
{
    // Check is used as a printf format and must hold exactly one %s; any other percent sign would
    // have to be doubled. An entry sets either Check or Read.
    struct Case {
        const char* Option;
        const char* File;
        const char* Check;  // a shell command given the file; prints "True" when it holds the class
        std::string (*Read)(const std::string& file) = nullptr;  // in place of the command
    };
    const Case cases[] = {
        {"-save_html_report", "c.html",
         "python3 -c \"import html,html.parser,sys; t=open(sys.argv[1]).read(); html.parser.HTMLParser().feed(t); "
         "print('Documents, Books and Help Files' in html.unescape(t))\" '%s'"},
        {"-save_csv_report", "c.csv", nullptr,
         [](const std::string& file) {
             // The class name contains a comma, so it is found in one field only if the writer
             // quoted it; split at the comma, no field would match.
             for (const std::vector<std::string>& row : ReadCsvRows(file)) {
                 for (const std::string& field : row) {
                     if (field.find("Documents, Books and Help Files") != std::string::npos)
                         return std::string("True\n");
                 }
             }
             return std::string("False\n");
         }},
        {"-save_text_report", "c.txt", "grep -q 'Documents, Books and Help Files' '%s' && echo True"},
        {"-save_json_report", "c.json",
         "python3 -c \"import json,sys; print('Documents, Books and Help Files' in "
         "json.dumps(json.load(open(sys.argv[1])), ensure_ascii=False))\" '%s'"},
        {"-save_pdf_report", "c.pdf", "pdftotext '%s' - 2>/dev/null | grep -q 'Documents' && echo True"},
    };
    const std::string tree = MakeTree(m_Dir / "tree");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Option);
        const std::string target = m_Dir / c.File;
        ProgramResult result = Run({"-classify", "-dir", tree, c.Option, target, "-no_results"});
        // A failure here leaves the test function, so the options after it in the table are not
        // tried.
        ASSERT_EQ(result.ExitCode, 0) << result.Output;
        EXPECT_TRUE(Has(result.Output, "File Classification Report Saved To:\n\n" + target)) << result.Output;
        // Stays empty for an entry without Check, so the failure message below is then blank. A
        // command over 1023 characters would be cut off.
        char command[1024] = {};
        if (c.Check)
            snprintf(command, sizeof(command), c.Check, target.c_str());
        // Both ways end in the same text, newline included. A grep without a match prints nothing
        // and so fails the comparison.
        EXPECT_EQ(c.Read ? c.Read(target) : CommandOutput(command), "True\n") << command;
    }
}
