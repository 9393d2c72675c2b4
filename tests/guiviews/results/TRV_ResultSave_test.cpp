// "Save Report" of the result windows' frame: a save the user cancels on
// its progress (Cancel or Escape) stops the job and returns at once, and
// the target keeps what it held before; a finished save writes the file
// under the chosen or the window's title and says nothing; a failed one
// names the file.
#include <QApplication>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "config/TRV_HbkConfig.h"
#include "controls/TRV_ToolButton.h"
#include "dialogs/TRV_ProgressDlg.h"
#include "dup/TRV_DupReport.h"
#include "guiviews/ViewsTestSupport.h"
#include "guiwidgets/GateReporter.h"
#include "guiwidgets/GuiTest.h"
#include "results/TRV_ResultDlgFrame.h"
#include "support/TempDir.h"

namespace {

const tagTRV_RESULT_FRAME kFrame = {"TRV_TestDlg", 720, 500, 100, "Scanning ...", "Report Info", 0, 0};
// The second text is the title a save falls back to when its options carry none: an empty title
// writes "Test Report" even though the report has a title of its own.
const TRV_ResultSaveTexts kTexts = {"No data to save a report.", "Test Report"};

// Drives the frame's save directly, with no options dialog before it. The report is held by a
// plain pointer, so it has to outlive the window.
class SaveWindow : public TRV_ResultDlgFrame {
public:
    SaveWindow(TRV_HbkConfig* config, TRV_DupReport* report)
        : TRV_ResultDlgFrame(nullptr, config, nullptr, nullptr, nullptr, report, 0, kFrame), m_Report(report)
    {
    }
    // Returns 1 once the file is written and 0 when the save is canceled or fails. The call blocks
    // while the progress is up, so a test that has to act on the progress creates its ModalDriver
    // first.
    int Save(const std::string& path, const char* title = "", int compress = 0)
    {
        // The braces zero all the other options, so a save differs only by title and compression.
        tagTRV_HBK_REPORT_OPTIONS options{};
        snprintf(options.Title, sizeof(options.Title), "%s", title);
        options.Compress = compress;
        // GateReporter stands in as the class that writes the report, which lets a test keep the
        // job running through its Endless flag. The empty callback adds no settings to it.
        return SaveReportFile<GateReporter>(m_Report, TRV_REPORT_FORMAT_TEXT, 1, path.c_str(), options, kTexts,
                                            [](GateReporter&, const tagTRV_HBK_REPORT_OPTIONS&, uint32_t) {});
    }
    using TRV_ResultDlgFrame::ReportTarget;

protected:
    void UpdateTick() override {}

private:
    TRV_DupReport* m_Report;
};

// Counts the direct entries only, subdirectories included as one each; nothing below them is
// visited.
size_t FilesIn(const std::string& dir)
{
    size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir))
        ++count;
    return count;
}

// Config comes before Report because Report is built with its address. Endless is static and
// outlives a test, so TearDown resets it even after a failed ASSERT; otherwise the next save would
// inherit a job that does not end.
struct SaveFixture : ::testing::Test {
    TRV_HbkConfig Config{0};
    TRV_DupReport Report{&Config, nullptr, nullptr};
    TempDir Dir;
    void TearDown() override { GateReporter::Endless = 0; }
};

}  // namespace

TEST_F(SaveFixture, CancelOrEscapeStopsTheSaveAndKeepsTheOldFile)
{
    // Without this the short report could be finished before the driver gets to leave the
    // progress.
    GateReporter::Endless = 1;
    for (const ProgressLeave& c : kProgressLeaves) {
        const std::string target = Dir / (std::string(c.Name) + ".txt");
        std::ofstream(target) << "the report saved before\n";
        // Taken after the old file is written, and anew in each round, because the targets of
        // earlier rounds stay in the directory and raise the count.
        const size_t before = FilesIn(Dir.Path());
        FakePrompt prompt;
        ModalDriver driver([&](QWidget* modal) {
            if (auto* progress = qobject_cast<TRV_ProgressDlg*>(modal))
                c.Leave(progress);
        });
        SaveWindow window(&Config, &Report);
        EXPECT_EQ(window.Save(target), 0) << c.Name;
        ASSERT_EQ(prompt.Messages.size(), 1u) << c.Name;
        EXPECT_EQ(prompt.Messages[0].Text, "Operation Canceled") << c.Name;
        EXPECT_EQ(ReadWholeFile(target), "the report saved before\n") << c.Name;
        // No temporary file of the stopped job is left beside it.
        EXPECT_EQ(FilesIn(Dir.Path()), before) << c.Name;
    }
}

TEST_F(SaveFixture, FinishedSaveWritesTheFileUnderItsTitle)
{
    struct Case {
        const char* Title;
        const char* Written;
    } cases[] = {{"", "Test Report"}, {"Chosen Title", "Chosen Title"}};
    for (const Case& c : cases) {
        // A save changes the report's title, so each round starts again from one that neither case
        // expects.
        Report.SetReportTitle("Own Title");
        FakePrompt prompt;
        SaveWindow window(&Config, &Report);
        // Both rounds use the same path, so the second also replaces a finished file.
        const std::string target = Dir / "done.txt";
        ASSERT_EQ(window.Save(target, c.Title), 1) << c.Title;
        // The streamed text is evaluated only when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(prompt.Messages.empty()) << prompt.Messages.front().Text;
        EXPECT_EQ(ReadWholeFile(target), std::string(c.Written) + "\nline\nline\nline\n") << c.Title;
        // The report takes the title it was saved under.
        EXPECT_STREQ(Report.GetReportTitle(), c.Written);
    }
}

TEST_F(SaveFixture, FailedSaveNamesTheFile)
{
    FakePrompt prompt;
    // The progress stays up with the failure until it is closed.
    ModalDriver driver([](QWidget* modal) {
        auto* progress = qobject_cast<TRV_ProgressDlg*>(modal);
        // While the job still polls, the button is left alone, so the click closes a reported
        // failure and does not interrupt a running save.
        if (progress && !progress->IsPolling())
            progress->GetButton()->click();
    });
    SaveWindow window(&Config, &Report);
    EXPECT_EQ(window.Save("/no/such/directory/r.txt"), 0);
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Icon, QMessageBox::Critical);
    EXPECT_EQ(prompt.Messages[0].Text, "Cannot save report file - /no/such/directory/r.txt");
}

TEST(ResultSaveTarget, ZipArchivesEndInZip)
{
    struct Case {
        const char* Path;
        int Zipped;
        const char* Target;
    } cases[] = {{"/r/a.txt", 0, "/r/a.txt"}, {"/r/a.txt", 1, "/r/a.txt.zip"}, {"/r/a.ZIP", 1, "/r/a.ZIP"},
                 {"/r/a.zip", 0, "/r/a.zip"}};
    // The suffix is added only when zipping and only if missing, in any letter case: "/r/a.txt"
    // becomes "/r/a.txt.zip" while "/r/a.ZIP" stays. Without zipping, an existing ".zip" is not
    // removed.
    for (const Case& c : cases)
        EXPECT_EQ(SaveWindow::ReportTarget(c.Path, c.Zipped), c.Target) << c.Path;
}
