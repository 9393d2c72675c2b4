// The launch dialogs of the operations at their default size show every
// caption, label, closed box, list cell and list heading whole in this
// system's font: nothing is elided ("Advanced...ions ...") or clipped, but
// for paths that are cut in the middle on purpose and shown whole in their
// tool tips.
#include <QApplication>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "guiwidgets/GuiConfigs.h"
#include "guiwidgets/GuiTest.h"
#include "guiwidgets/GuiTextFit.h"
#include "opdialogs/compare/TRV_CmpOperationDlg.h"
#include "opdialogs/sync/TRV_CopyDlg.h"
#include "opdialogs/sync/TRV_SyncOperationDlg.h"
#include "settings/TRV_CmpOperation.h"
#include "settings/TRV_CopyOperation.h"
#include "settings/TRV_DelOperation.h"
#include "settings/TRV_HsmCommand.h"
#include "settings/TRV_HsmOperation.h"
#include "settings/TRV_PZipOperation.h"
#include "settings/TRV_RtsOperation.h"
#include "settings/TRV_SyncOperation.h"
#include "settings/TRV_ZipOperation.h"
#include "opdialogs/delete/TRV_DeleteDlg.h"
#include "opdialogs/organize/TRV_HsmOperationDlg.h"
#include "opdialogs/zip/TRV_PZipOperationDlg.h"
#include "opdialogs/rts/TRV_RtsOperationDlg.h"
#include "opdialogs/zip/TRV_ZipOperationDlg.h"

namespace {

// Builds the launch dialog of each listed operation from freshly constructed settings, shows it
// and collects the texts its controls cut. The fixture owns the configurations, the lists and the
// settings objects, and the dialogs get plain pointers to them, so they have to outlive each
// dialog. The test walks a table of names and factories: a dialog is made when its row is reached,
// must be on screen before its texts are measured, and is destroyed at the end of its pass.
struct WholeTextsFixture : ::testing::Test {
    GuiConfigs Configs;
    TRV_List<unsigned long> Dirs;
    TRV_List<unsigned long> Files;
    TRV_SyncOperation Sync{nullptr};
    TRV_CopyOperation Copy{nullptr};
    TRV_CmpOperation Cmp{nullptr};
    // Members are constructed in the order of declaration, so Configs has to stay above this one,
    // which takes the address of its user configuration.
    TRV_RtsOperation Rts{&Configs.User};
    TRV_PZipOperation PZip{nullptr};
    TRV_DelOperation Del{nullptr};
    TRV_HsmOperation Hsm{nullptr};
    // Kept apart from Hsm, so that the commands added for the full list never appear in the plain
    // organizing row.
    TRV_HsmOperation HsmActions{nullptr};
    TRV_ZipOperation Zip{nullptr};

    // An organizing operation with a command of each action, each named
    // after it, the copies and moves into a directory with a long path.
    void AddEveryAction()
    {
        // The action code is the index into this array, so the names must stand in the order of
        // the codes, and a code added to the range needs a name here too.
        const char* const names[] = {"Copy Files To",    "Move Files To", "Delete Files",         "Execute Command",
                                     "Move and Link To", "Compress",      "Compress and Copy To", "Compress and Move To"};
        for (uint32_t action = TRV_HSM_ACTION_COPY_TO; action <= TRV_HSM_ACTION_COMPRESSED_MOVE; ++action) {
            TRV_HsmCommand* command = nullptr;
            // ASSERT_EQ leaves only this function: after a failure the test still builds the
            // dialog, with the commands added so far.
            ASSERT_EQ(HsmActions.AddCommand(names[action], &command), 1);
            command->SetActionType(action);
            // Only the execute action takes a command line; the others, deleting included, get the
            // long directory.
            command->SetActionValue(action == TRV_HSM_ACTION_EXECUTE ? "/usr/bin/gzip -9"
                                                                     : "/srv/archive/organized/by-year/2026/documents");
        }
    }
};

}  // namespace

TEST_F(WholeTextsFixture, LaunchDialogsShowTheirTextsWhole)
{
    // Each row holds a factory and not a finished dialog, so one dialog exists at a time and a row
    // can prepare its settings first.
    const struct {
        const char* Name;
        std::function<std::unique_ptr<QWidget>()> Make;
    } dialogs[] = {
        {"sync", [&] { return std::make_unique<TRV_SyncOperationDlg>(nullptr, &Configs.Config, nullptr, nullptr, &Sync, nullptr, 0); }},
        {"copy",
         [&] {
             return std::make_unique<TRV_CopyDlg>(nullptr, &Configs.Config, nullptr, nullptr, &Copy, &Dirs, &Files, "Copy",
                                                  51, 0);
         }},
        {"compare", [&] { return std::make_unique<TRV_CmpOperationDlg>(nullptr, &Configs.Config, nullptr, nullptr, &Cmp, nullptr, 1); }},
        {"real-time sync",
         [&] {
             return std::make_unique<TRV_RtsOperationDlg>(nullptr, &Configs.Config, &Configs.User, &Configs.Params, &Rts,
                                                          nullptr, 1);
         }},
        {"compression preview",
         [&] {
             auto d = std::make_unique<TRV_PZipOperationDlg>(nullptr, &Configs.Config, &Configs.User, &Configs.Params,
                                                             &PZip, &Dirs, &Files, "Compression Preview", 14, 0);
             // Called on the concrete type, because the table passes the dialog on as a plain
             // QWidget, which has no such method.
             d->FillDialog();
             return d;
         }},
        {"delete",
         [&] {
             auto d = std::make_unique<TRV_DeleteDlg>(nullptr, &Configs.Config, &Configs.User, &Configs.Params, &Del,
                                                      &Dirs, &Files, "Delete", 15, 0);
             d->FillDialog();
             return d;
         }},
        {"organizing",
         [&] {
             return std::make_unique<TRV_HsmOperationDlg>(nullptr, &Configs.Config, &Configs.User, &Configs.Params, &Hsm,
                                                          "Tidy Up", 1);
         }},
        {"organizing with every action",
         [&] {
             // Runs as part of the factory, which must therefore be called once: a second call
             // would add the same eight names again.
             AddEveryAction();
             return std::make_unique<TRV_HsmOperationDlg>(nullptr, &Configs.Config, &Configs.User, &Configs.Params,
                                                          &HsmActions, "Tidy Up", 1);
         }},
        {"compression",
         [&] {
             auto d = std::make_unique<TRV_ZipOperationDlg>(nullptr, &Configs.Config, &Configs.User, &Configs.Params,
                                                            &Zip, &Dirs, &Files, "File Compression", 14, 0);
             d->FillDialog();
             return d;
         }},
    };
    for (const auto& row : dialogs) {
        SCOPED_TRACE(row.Name);
        std::unique_ptr<QWidget> dialog = row.Make();
        dialog->show();
        // The native window is null until the dialog is first shown, hence the test before
        // isExposed. A timeout ends the whole test, while a cut text below fails just its own row.
        ASSERT_TRUE(WaitUntil([&] { return dialog->windowHandle() && dialog->windowHandle()->isExposed(); }));
        // Handles the events still queued after the exposure, so that pending layout work is done
        // before the texts are measured.
        QApplication::processEvents();
        // Comparing with an empty list, rather than checking for emptiness, makes a failure print
        // the texts that were cut.
        EXPECT_EQ(CutTexts(dialog.get()), std::vector<std::string>{});
        TakeScreenshot(dialog.get(), (std::string("whole_texts_") + row.Name).c_str());
    }
}
