// Opening report files: a duplicates report file opens its window with its
// sets; an unreadable file, a type without a window and a report without
// duplicates are said and open nothing. Every report type's row: an empty
// report opens its window, with or without its parent as the caller asked,
// or is said with the row's message; opened by another window over what it
// holds, a row's window runs beside that window and says nothing.
#include <QApplication>
#include <QDialog>
#include <QAbstractButton>
#include <QTimer>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "classify/TRV_ClsResultsModel.h"
#include "classify/TRV_HbkClsDlg.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "dup/TRV_DupReport.h"
#include "dup/TRV_DupSetModel.h"
#include "dup/TRV_HbkDupDlg.h"
#include "guiviews/ViewsTestSupport.h"
#include "guiwidgets/GuiTest.h"
#include "results/TRV_StoredReportWindows.h"
#include "reports/TRV_HbkReport.h"
#include "reports/TRV_HbkReportInfo.h"
#include "reportstore/TRV_HbkReportFiles.h"
#include "reportstore/TRV_HbkReportRegistry.h"
#include "results/TRV_ResultWindowOpener.h"

namespace {

TEST(TRV_ResultWindowOpener, DuplicatesReportFileOpensItsWindow)
{
    TempDir dir;
    std::string tree = MakeFiveSetTree(dir);
    ProgramResult result = RunDuplicates(tree, dir / "d.qrp", dir / "d.txt");
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    TRV_HbkConfig config(0);
    TRV_HbkConfigUser user(nullptr, nullptr);
    int rows = -1;
    std::string title;
    ModalDriver driver([&](QWidget* modal) {
        if (auto* window = qobject_cast<TRV_HbkDupDlg*>(modal)) {
            if (window->GetModel()->rowCount() == 5) {
                rows = 5;
                title = window->windowTitle().toStdString();
                window->accept();
            }
        }
    });
    EXPECT_EQ(TRV_ResultWindowOpener::OpenReportFile(nullptr, &config, &user, nullptr, nullptr, (dir / "d.qrp").c_str()),
              1);
    EXPECT_EQ(rows, 5);
    EXPECT_EQ(title, "Duplicate Files");
}

TEST(TRV_ResultWindowOpener, ClassificationReportFileOpensItsWindow)
{
    TempDir dir;
    std::string tree = MakeFiveSetTree(dir);
    ProgramRun run;
    run.Args = {"-classify", "-dir", tree, "-save_report", dir / "c.qrp", "-quiet"};
    ProgramResult result = RunProgram(HBK_CLI_PROGRAM, run);
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    TRV_HbkConfig config(0);
    TRV_HbkConfigUser user(nullptr, nullptr);
    int rows = -1;
    ModalDriver driver([&](QWidget* modal) {
        if (auto* window = qobject_cast<TRV_HbkClsDlg*>(modal)) {
            rows = window->GetModel()->rowCount();
            window->accept();
        }
    });
    EXPECT_EQ(TRV_ResultWindowOpener::OpenReportFile(nullptr, &config, &user, nullptr, nullptr, (dir / "c.qrp").c_str()),
              1);
    EXPECT_EQ(rows, 2);
}

TEST(TRV_ResultWindowOpener, FilesWithoutAWindowAreSaid)
{
    TempDir dir;
    TRV_HbkConfig config(0);
    TRV_HbkConfigUser user(nullptr, nullptr);
    TRV_DupReport empty(&config, &user, nullptr);
    uint32_t error = 0;
    ASSERT_EQ(empty.Save((dir / "empty.qrp").c_str(), nullptr, nullptr, &error), 1);
    dir.WriteFile("junk.qrp", "not a report\n");
    struct Case {
        std::string Path;
        const char* Title;
        const char* Starts;
    } cases[] = {
        {dir / "missing.qrp", "Error", "Cannot read report file - "},
        {dir / "junk.qrp", "Error", "Cannot read report file - "},
        {dir / "empty.qrp", "Message", "The report holds no duplicate files."},
    };
    for (const Case& c : cases) {
        FakePrompt prompt;
        EXPECT_EQ(TRV_ResultWindowOpener::OpenReportFile(nullptr, &config, &user, nullptr, nullptr, c.Path.c_str()), 0);
        ASSERT_EQ(prompt.Messages.size(), 1u) << c.Path;
        EXPECT_EQ(prompt.Messages[0].Title, c.Title);
        EXPECT_EQ(prompt.Messages[0].Text.rfind(c.Starts, 0), 0u) << prompt.Messages[0].Text;
    }
}

// An empty report of each type with a window over a parent, attached and
// detached: the window the row builds (its class, held by the parent unless
// detached, no Execute offered) or the row's message and no window. A type
// the cases do not name (a kind added after them) builds a window or says
// something, and nothing else.
TEST(TRV_ResultWindowOpener, EveryTypeBuildsItsWindowOrSaysItIsEmpty)
{
    TRV_HbkConfig config(0);
    TRV_HbkConfigUser user(nullptr, nullptr);
    struct Case {
        uint32_t Type;
        const char* Window;
        const char* Message;
    } cases[] = {
        {TRV_REPORT_TYPE_DUPLICATES, nullptr, "The report holds no duplicate files."},
        {TRV_REPORT_TYPE_CLASSIFICATION, nullptr, "The report holds no classified files."},
        {TRV_REPORT_TYPE_DISK_SPACE, "TRV_HbkSizeDlg", nullptr},
        {TRV_REPORT_TYPE_SEARCH, "TRV_SearchResultsDlg", nullptr},
        {TRV_REPORT_TYPE_COMPARE, "TRV_CmpReportDlg", nullptr},
        {TRV_REPORT_TYPE_INTEGRITY, "TRV_FimChangeListDlg", nullptr},
        {TRV_REPORT_TYPE_HASH, "TRV_HbkHashDlg", nullptr},
        {TRV_REPORT_TYPE_DELETE, "TRV_DelReportDlg", nullptr},
        {TRV_REPORT_TYPE_COMPRESSION_PREVIEW, nullptr, "The report holds no previewed files."},
        {TRV_REPORT_TYPE_ORGANIZING, "TRV_HsmPreviewDlg", nullptr},
        {TRV_REPORT_TYPE_CHANGE_MONITOR, "TRV_MonProcessDlg", nullptr},
    };
    std::vector<Case> walked(std::begin(cases), std::end(cases));
    for (uint32_t type : TRV_ResultWindowOpener::WindowTypes()) {
        bool named = false;
        for (const Case& c : cases)
            named = named || c.Type == type;
        if (!named)
            walked.push_back({type, "", ""});
    }
    EXPECT_EQ(TRV_ResultWindowOpener::WindowTypes().size(), walked.size());
    QWidget owner;
    for (const Case& c : walked) {
        for (int detached : {0, 1}) {
            SCOPED_TRACE(std::to_string(c.Type) + (detached ? " detached" : ""));
            ASSERT_EQ(TRV_ResultWindowOpener::HasWindow(c.Type), 1);
            TRV_HbkReportCreator create = TRV_HbkFindReportCreator(c.Type);
            ASSERT_NE(create, nullptr);
            std::unique_ptr<TRV_HbkReport> report(create(&config, &user, nullptr));
            std::string shown;
            bool parented = false;
            bool executes = false;
            FakePrompt prompt;
            tagTRV_STORED_REPORT_WINDOW window{&owner, &config, &user, nullptr, nullptr, detached};
            int opened = TRV_ResultWindowOpener::ShowReport(window, c.Type, report.get(), [&](QWidget* built) {
                shown = built->metaObject()->className();
                parented = built->parentWidget() == &owner;
                QTimer::singleShot(0, built, [&, built] {
                    for (QAbstractButton* button : built->findChildren<QAbstractButton*>()) {
                        if (button->text() == "Execute" && button->isVisible())
                            executes = true;
                    }
                    static_cast<QDialog*>(built)->reject();
                });
            });
            if (c.Window && !*c.Window) {
                // A window, or its row's message instead.
                EXPECT_EQ(opened == 1, !shown.empty());
                EXPECT_EQ(prompt.Messages.size(), opened == 1 ? 0u : 1u);
                EXPECT_FALSE(executes);
            } else if (c.Window) {
                EXPECT_EQ(opened, 1);
                EXPECT_EQ(shown, c.Window);
                EXPECT_EQ(parented, !detached);
                EXPECT_FALSE(executes);
                EXPECT_TRUE(prompt.Messages.empty());
            } else {
                EXPECT_EQ(opened, 0);
                EXPECT_EQ(shown, "");
                EXPECT_EQ(prompt.Messages.size(), 1u);
                if (!prompt.Messages.empty()) {
                    EXPECT_EQ(prompt.Messages[0].Text, c.Message);
                }
            }
        }
    }
}

// Every row opened by another window over an empty report of its type (as
// a window hands over what its run made): the window runs modally beside the
// caller, or its own fill refuses the report; nothing is said either way.
// The windows that the report-file path refuses before they are built
// (duplicates, classification, compression preview) run here, as the runs
// started from a result window show whatever they made.
TEST(TRV_ResultWindowOpener, EveryRowOpensOverWhatAnotherWindowHolds)
{
    TRV_HbkConfig config(0);
    TRV_HbkConfigUser user(nullptr, nullptr);
    const uint32_t runs[] = {TRV_REPORT_TYPE_DUPLICATES, TRV_REPORT_TYPE_CLASSIFICATION, TRV_REPORT_TYPE_DISK_SPACE,
                             TRV_REPORT_TYPE_COMPRESSION_PREVIEW};
    QWidget owner;
    for (uint32_t type : TRV_ResultWindowOpener::WindowTypes()) {
        SCOPED_TRACE(std::to_string(type));
        TRV_HbkReportCreator create = TRV_HbkFindReportCreator(type);
        ASSERT_NE(create, nullptr);
        std::unique_ptr<TRV_HbkReport> report(create(&config, &user, nullptr));
        FakePrompt prompt;
        QWidget* shown = nullptr;
        QWidget* parent = nullptr;
        // The row's window, beside the caller or, wrongly, on its own; a
        // window it opens itself (its wait window) runs on.
        ModalDriver driver([&](QWidget* modal) {
            if (modal->parentWidget() && modal->parentWidget() != &owner)
                return;
            shown = modal;
            parent = modal->parentWidget();
            static_cast<QDialog*>(modal)->reject();
        });
        TRV_ResultWindowCall call{&owner, &config, &user, nullptr, nullptr};
        call.Report = report.get();
        const int opened = TRV_ResultWindowOpener::OpenWindow(type, call);
        EXPECT_EQ(opened == 1, shown != nullptr);
        if (shown)
            EXPECT_EQ(parent, &owner);
        EXPECT_TRUE(prompt.Messages.empty());
        if (std::find(std::begin(runs), std::end(runs), type) != std::end(runs))
            EXPECT_EQ(opened, 1);
    }
    FakePrompt prompt;
    TRV_ResultWindowCall call{&owner, &config, &user, nullptr, nullptr};
    EXPECT_EQ(TRV_ResultWindowOpener::OpenWindow(0, call), 0);
}

// The engine a window hands over comes back only as the class it was handed
// as: a row that reads another class finds none (and the hash window's row,
// handed another engine, opens nothing) instead of misreading memory.
TEST(TRV_ResultWindowOpener, AnEngineComesBackOnlyAsItsOwnClass)
{
    struct OneEngine {
        int Value = 7;
    };
    struct OtherEngine {
        double Value = 0;
    };
    OneEngine one;
    const TRV_ResultWindowEngine handed(&one);
    EXPECT_FALSE(handed.IsEmpty());
    EXPECT_EQ(handed.As<OneEngine>(), &one);
    EXPECT_EQ(handed.As<OtherEngine>(), nullptr);
    EXPECT_EQ(handed.As<const OneEngine>(), nullptr);
    const TRV_ResultWindowEngine none;
    EXPECT_TRUE(none.IsEmpty());
    EXPECT_EQ(none.As<OneEngine>(), nullptr);

    TRV_HbkConfig config(0);
    TRV_HbkConfigUser user(nullptr, nullptr);
    QWidget owner;
    FakePrompt prompt;
    TRV_ResultWindowCall call{&owner, &config, &user, nullptr, nullptr};
    call.Engine = TRV_ResultWindowEngine(&one);
    EXPECT_EQ(TRV_ResultWindowOpener::OpenWindow(TRV_REPORT_TYPE_HASH, call), 0);
}

}  // namespace
