#include "runners/TRV_HbkClsRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "classify/TRV_ClsReport.h"
#include "cli/ProgramRunner.h"
#include "support/CommandOutput.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

void Write(const std::string& path, const std::string& content)
{
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

bool Has(const std::string& output, const std::string& text)
{
    return output.find(text) != std::string::npos;
}

std::string Read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Three documents, a picture and two files of an extension no class knows.
std::string MakeTree(const std::string& root)
{
    Write(root + "/docs/a.txt", "alpha");
    Write(root + "/docs/b.doc", "beta");
    Write(root + "/docs/c, \"q\".pdf", "gamma");
    Write(root + "/pics/p.jpg", std::string(3000, 'p'));
    Write(root + "/odd/x.zzq", "x");
    Write(root + "/odd/y.zzq", "y");
    return root;
}

class ClsProgramTest : public ::testing::Test {
protected:
    ClsProgramTest()
    {
        fs::create_directories(m_Dir / "conf");
        fs::create_directories(m_Dir / "home");
        m_Env = {{"XDG_CONFIG_HOME", m_Dir / "config"},
                 {"HOME", m_Dir / "home"},
                 {"HARBROOK_STATE_DIR", m_Dir / "state"},
                 {"HARBROOK_CONF_DIR", m_Dir / "conf"}};
    }

    ProgramResult Run(const std::vector<std::string>& args)
    {
        ProgramRun run;
        run.Args = args;
        run.Env = m_Env;
        return RunProgram(HBK_CLI_PROGRAM, run);
    }

    TempDir m_Dir;
    std::map<std::string, std::string> m_Env;
};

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
    EXPECT_TRUE(Has(plain.Output, " - 3 Files, ")) << plain.Output;
    EXPECT_TRUE(Has(plain.Output, "Unknown Files")) << plain.Output;

    const std::string qrp = m_Dir / "cls.qrp";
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
    const std::string rows = CommandOutput("python3 -c \"import sqlite3,sys; c=sqlite3.connect(sys.argv[1]); "
                                           "print(c.execute('select type, files from reports').fetchall())\" '" +
                                           (m_Dir / "state/harbrook_reports.db") + "'");
    EXPECT_EQ(rows, "[(203, 6)]\n");

    ProgramResult quiet = Run({"-classify", "-dir", tree, "-no_results", "-save_xml_report", m_Dir / "cls.xml"});
    ASSERT_EQ(quiet.ExitCode, 0) << quiet.Output;
    EXPECT_FALSE(Has(quiet.Output, "Documents, Books and Help Files")) << quiet.Output;
    EXPECT_TRUE(Has(Read(m_Dir / "cls.xml"), "<plugin>Default File Classification Plugin</plugin>"));
    EXPECT_TRUE(Has(Read(m_Dir / "cls.xml"), "c, &quot;q&quot;.pdf"));

    ProgramResult xlsx = Run({"-classify", "-dir", tree, "-save_xlsx_report", m_Dir / "cls.xlsx"});
    ASSERT_EQ(xlsx.ExitCode, 0) << xlsx.Output;
    EXPECT_TRUE(Has(CommandOutput("unzip -l '" + (m_Dir / "cls.xlsx") + "'"), "xl/worksheets/sheet3.xml"));
}

// A plug-in named in another letter case, no inputs: exit code 1.
TEST_F(ClsProgramTest, FailuresBeforeTheRunExitWithOne)
{
    const std::string tree = MakeTree(m_Dir / "tree");
    ProgramResult wrongCase = Run({"-classify", "-dir", tree, "-plugin", "default file classification plugin"});
    EXPECT_EQ(wrongCase.ExitCode, 1) << wrongCase.Output;
    EXPECT_TRUE(Has(wrongCase.Output, "Invalid classification plugin name - default file classification plugin\n"))
        << wrongCase.Output;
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
    EXPECT_TRUE(text == "<class name='x'>\n\t<rule>EXTENSION = ZZQ</rule>\n</class>\n\n" ||
                text == "<class name='y'>\n\t<rule>EXTENSION = ZZQ</rule>\n</class>\n\n")
        << text;
    EXPECT_FALSE(fs::exists(m_Dir / "samples"));

    const std::string samples = m_Dir / "samples";
    fs::create_directories(samples);
    Write(samples + "/Text Files/a.txt", "kept");
    ProgramResult copied = Run({"-classify", "-dir", tree, "-efs", samples});
    ASSERT_EQ(copied.ExitCode, 0) << copied.Output;
    EXPECT_TRUE(Has(copied.Output, "\nExporting File Samples:\n\n")) << copied.Output;
    EXPECT_TRUE(Has(copied.Output, "Total Classes           - ")) << copied.Output;
    EXPECT_EQ(Read(samples + "/Text Files/a.txt"), "kept");
    EXPECT_EQ(Read(samples + "/Word Processor Documents/b.doc"), "beta");
}
