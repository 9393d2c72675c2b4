// The same report saved from a result window and by the utility: the
// utility analyses a small tree and writes its report in every format the
// save dialog offers as text (HTML, text, CSV, XML) beside its native file;
// the window opens the native file, saves it through its own save dialog
// (the format, the utility's report type and, for the disk space window,
// the utility's levels and items per level chosen, the rest left at the
// dialog's defaults) and each file equals the utility's, the moments of
// writing aside.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/ProgramRunner.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "controls/TRV_ToolButton.h"
#include "dup/TRV_DupReport.h"
#include "dup/TRV_HbkDupDlg.h"
#include "guiviews/ViewsTestSupport.h"
#include "integrity/TRV_HbkHashDlg.h"
#include "integrity/TRV_HashReport.h"
#include "guiwidgets/GuiTest.h"
#include "savereport/TRV_SaveReportDlgBase.h"
#include "savereport/TRV_SaveReportOptions.h"
#include "search/TRV_SearchReport.h"
#include "search/TRV_SearchResultsDlg.h"
#include "settings/actions/TRV_ReportAction.h"
#include "size/TRV_SizeReport.h"
#include "size/TRV_HbkSizeDlg.h"
#include "support/TempDir.h"

namespace {

std::string ReadReportFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The lines with every date and clock time masked: the moment a file was
// written is its own.
std::vector<std::string> Masked(const std::string& text)
{
    static const std::regex kDate("[0-9]{4}[-/][0-9]{2}[-/][0-9]{2}");
    static const std::regex kClock("[0-9]{1,2}:[0-9]{2}(:[0-9]{2})?( ?[AP]M)?");
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(std::regex_replace(std::regex_replace(line, kDate, "<date>"), kClock, "<time>"));
    return lines;
}

struct Format {
    uint32_t Code;
    const char* Option;  // the utility's option
    const char* Extension;
};

const Format kFormats[] = {
    {TRV_REPORT_FORMAT_HTML, "-save_html_report", "html"},
    {TRV_REPORT_FORMAT_TEXT, "-save_text_report", "txt"},
    {TRV_REPORT_FORMAT_CSV, "-save_csv_report", "csv"},
    {TRV_REPORT_FORMAT_XML, "-save_xml_report", "xml"},
};

// Answers the window's save dialog with the format, the type and the file;
// levels, when given, sets the levels and items per level of the advanced
// panel.
struct SaveDialogDriver {
    SaveDialogDriver(uint32_t format, uint32_t type, const std::string& path, int levels, int items)
        : Driver([=](QWidget* modal) {
              auto* dialog = qobject_cast<TRV_SaveReportDlgBase*>(modal);
              if (!dialog)
                  return;
              dialog->GetFormatBox()->setCurrentIndex(dialog->GetFormatBox()->findData(format));
              dialog->GetTypeBox()->setCurrentIndex(dialog->GetTypeBox()->findData(type));
              dialog->GetFileName()->setText(QString::fromStdString(path));
              if (levels) {
                  dialog->AdvancedOptions();
                  dialog->GetOptionsPanel()->GetLevels()->setValue(levels);
                  dialog->GetOptionsPanel()->GetItemsPerLevel()->setValue(items);
              }
              dialog->GetSaveButton()->click();
          })
    {
    }
    ModalDriver Driver;
};

struct SavedReportsFixture : ::testing::Test {
    TempDir Dir;
    TRV_HbkConfig Config{23};
    TRV_ConfigObj Params{"Params", nullptr};
    TRV_HbkConfigUser User{&Config, &Params};

    // Runs the utility with the arguments, its native report and every
    // format into Dir ("utility.<extension>").
    void RunUtility(std::vector<std::string> args, size_t formats = std::size(kFormats))
    {
        args.insert(args.end(), {"-save_report", Dir / "utility.qrp"});
        for (const Format& format : std::vector<Format>(kFormats, kFormats + formats))
            args.insert(args.end(), {format.Option, Dir / (std::string("utility.") + format.Extension)});
        args.push_back("-quiet");
        ProgramRun run;
        run.Args = args;
        run.Env = {{"HOME", Dir.Path()}, {"HARBROOK_STATE_DIR", Dir.Path()}};
        const ProgramResult result = RunProgram(HBK_CLI_PROGRAM, run);
        ASSERT_EQ(result.ExitCode, 0) << result.Output;
    }

    // Saves from the window in every format and compares with the utility.
    void CompareEveryFormat(const char* window, uint32_t type, const std::function<void(uint32_t)>& save,
                            int levels = 0, int items = 0, size_t formats = std::size(kFormats))
    {
        for (const Format& format : std::vector<Format>(kFormats, kFormats + formats)) {
            const std::string mine = Dir / (std::string("window.") + format.Extension);
            {
                FakePrompt prompt;
                prompt.FileName = QString::fromStdString(mine);
                SaveDialogDriver driver(format.Code, type, mine, levels, items);
                save(format.Code);
                EXPECT_TRUE(prompt.Messages.empty()) << window << ": " << prompt.Messages.front().Text;
            }
            const std::vector<std::string> a = Masked(ReadReportFile(mine));
            const std::vector<std::string> b = Masked(ReadReportFile(Dir / (std::string("utility.") + format.Extension)));
            EXPECT_FALSE(a.empty()) << window << " " << format.Extension;
            EXPECT_EQ(a.size(), b.size()) << window << " " << format.Extension;
            for (size_t i = 0; i < a.size() && i < b.size(); ++i) {
                if (a[i] != b[i]) {
                    ADD_FAILURE() << window << " " << format.Extension << " line " << i + 1 << ":\n  window:  " << a[i]
                                  << "\n  utility: " << b[i];
                    break;
                }
            }
        }
    }
};

// Two directory levels with a few files each, and copies for the duplicates.
std::string MakeTree(const TempDir& dir)
{
    const std::string root = dir / "tree";
    for (const char* sub : {"a/deep/deeper", "b", "c"})
        std::filesystem::create_directories(root + "/" + sub);
    auto write = [&](const std::string& name, size_t size, int seed) {
        std::string content(size, '\0');
        for (size_t k = 0; k < size; ++k)
            content[k] = static_cast<char>((k * 31 + static_cast<size_t>(seed) * 7) % 251);
        std::ofstream(root + "/" + name, std::ios::binary) << content;
    };
    write("a/one.dat", 1500, 1);
    write("b/one.dat", 1500, 1);
    write("c/two.dat", 2500, 2);
    write("a/deep/two.dat", 2500, 2);
    write("a/deep/deeper/three.txt", 700, 3);
    write("b/four.txt", 40, 4);
    write("top.log", 9000, 5);
    return root;
}

}  // namespace

TEST_F(SavedReportsFixture, DiskSpaceWindowSavesWhatTheUtilityWrites)
{
    RunUtility({"-analyze", "-dir", MakeTree(Dir)});
    TRV_SizeReport report(&Config, &User, &Params);
    uint32_t error = 0;
    ASSERT_EQ(report.Load((Dir / "utility.qrp").c_str(), 1, nullptr, &error), 1) << error;
    TRV_HbkSizeDlg window(nullptr, &Config, &User, &Params, nullptr, &report, 0);
    ASSERT_EQ(window.UpdateDialog(), 1);
    // The dialog's levels and items per level start at its own defaults by
    // format; the utility's are 3 and 20 for every format.
    CompareEveryFormat("disk space", 5, [&](uint32_t) { window.SaveReport(); }, 3, 20);
}

TEST_F(SavedReportsFixture, DuplicatesWindowSavesWhatTheUtilityWrites)
{
    RunUtility({"-duplicates", "-dir", MakeTree(Dir)});
    TRV_DupReport report(&Config, &User, &Params);
    uint32_t error = 0;
    ASSERT_EQ(report.Load((Dir / "utility.qrp").c_str(), 1, nullptr, &error), 1) << error;
    TRV_HbkDupDlg window(nullptr, &Config, &User, &Params, nullptr, &report, 0);
    ASSERT_EQ(window.UpdateDialog(), 1);
    CompareEveryFormat("duplicates", 5, [&](uint32_t) { window.SaveReport(); });
}

TEST_F(SavedReportsFixture, SearchWindowSavesWhatTheUtilityWrites)
{
    std::ofstream(Dir / "rules.xml") << "<rules logic='OR'><size op='GT'>Bytes(1000)</size></rules>";
    RunUtility({"-search", "-rules", Dir / "rules.xml", "-dir", MakeTree(Dir)});
    TRV_SearchReport report(&Config, &User, &Params);
    uint32_t error = 0;
    ASSERT_EQ(report.Load((Dir / "utility.qrp").c_str(), 1, nullptr, &error), 1) << error;
    TRV_SearchResultsDlg window(nullptr, &Config, &User, &Params, nullptr, &report);
    ASSERT_EQ(window.UpdateDialog(), 1);
    CompareEveryFormat("search", 5, [&](uint32_t) { window.SaveReport(); });
}

TEST_F(SavedReportsFixture, HashWindowSavesWhatTheUtilityWrites)
{
    RunUtility({"-hash", "-dir", MakeTree(Dir)}, 3);
    TRV_HashReport report(&Config, &User, &Params);
    uint32_t error = 0;
    ASSERT_EQ(report.Load((Dir / "utility.qrp").c_str(), 1, nullptr, &error), 1) << error;
    TRV_HbkHashDlg window(nullptr, &Config, &User, &Params, &report);
    // The window offers HTML, text and CSV, each asked for by its file name.
    CompareEveryFormat("hash", 5, [&](uint32_t format) { window.ExportFormat(format, 0); }, 0, 0, 3);
}
