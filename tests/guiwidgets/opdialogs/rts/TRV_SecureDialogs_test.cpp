// The secure copy and secure sync option dialogs: the page frame, the
// General pages' checks and write-back, the Advanced boxes, the Options
// flags, the Exclude list and the secure sync Misc page.
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <QTreeWidget>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/TRV_ToolButton.h"
#include "guiwidgets/GuiConfigs.h"
#include "guiwidgets/GuiTest.h"
#include "guiwidgets/opdialogs/OpDlgTest.h"
#include "inputs/TRV_InputDlg.h"
#include "opdialogs/TRV_LogOptionsDlg.h"
#include "options/TRV_ProcessOptions.h"
#include "settings/TRV_ScopyOperation.h"
#include "settings/TRV_SsyncOperation.h"
#include "opdialogs/rts/TRV_ScopyDlg.h"
#include "opdialogs/rts/TRV_ScopyTabA.h"
#include "opdialogs/rts/TRV_ScopyTabE.h"
#include "opdialogs/rts/TRV_ScopyTabG.h"
#include "opdialogs/rts/TRV_ScopyTabO.h"
#include "opdialogs/rts/TRV_SsyncDlg.h"
#include "opdialogs/rts/TRV_SsyncTabA.h"
#include "opdialogs/rts/TRV_SsyncTabG.h"
#include "opdialogs/rts/TRV_SsyncTabM.h"
#include "opdialogs/rts/TRV_SsyncTabO.h"

namespace {

// Drives the secure copy and secure sync option dialogs through their pages and compares the
// operation they edit. CopyDialog and SyncDialog build a dialog for the pages chosen by a flag
// mask and fill it at once, so a test sets the operation's values first, then calls the builder,
// changes controls, and ends with UpdateOperation or UpdatePages. The dialogs hold pointers into
// Configs, so it must outlive them. Prompt collects the messages that a refused accept or a
// refused entry raises, and tests that loop over cases clear it before they count.
struct SecureFixture : ::testing::Test {
    GuiConfigs Configs;
    FakePrompt Prompt;

    // The default 31 sets the five low bits, one for each page of the copy dialog. FillDialog has
    // already run when the dialog is returned, so a later change to the operation does not reach
    // the controls by itself. The caller keeps the operation and owns the returned dialog.
    std::unique_ptr<TRV_ScopyDlg> CopyDialog(TRV_ScopyOperation* operation, uint32_t flags = 31)
    {
        auto dialog = std::make_unique<TRV_ScopyDlg>(nullptr, &Configs.Config, &Configs.User, &Configs.Params,
                                                     operation, flags, "Save", ":/images/floppy_disk_16px.png");
        dialog->FillDialog(operation);
        return dialog;
    }
    // The default 63 sets six bits, one more than for the copy dialog, since this one also has a
    // Misc page. The tests below use 0x01 for General and 0x10 for Misc.
    std::unique_ptr<TRV_SsyncDlg> SyncDialog(TRV_SsyncOperation* operation, uint32_t flags = 63)
    {
        auto dialog = std::make_unique<TRV_SsyncDlg>(nullptr, &Configs.Config, &Configs.User, &Configs.Params,
                                                     operation, flags, "Save", ":/images/floppy_disk_16px.png");
        dialog->FillDialog(operation);
        return dialog;
    }
};

}  // namespace

// Both frames: the pages in creation order (Rules before Exclude), the
// first page shown, the fixed sizes, the lookup by exact name; flags 0 give
// an empty dialog that accepts at once.
TEST_F(SecureFixture, FramesAndPages)
{
    TRV_ScopyOperation copy(&Configs.User);
    auto copyDialog = CopyDialog(&copy);
    EXPECT_EQ(TabNames(*copyDialog), (std::vector<std::string>{"General", "Advanced", "Rules", "Exclude", "Options"}));
    EXPECT_EQ(copyDialog->windowTitle().toStdString(), "Secure File Copy");
    EXPECT_EQ(copyDialog->size(), QSize(520, 260));
    EXPECT_EQ(copyDialog->GetOkButton()->text().toStdString(), "Save");
    EXPECT_TRUE(copyDialog->GetTabList()->topLevelItem(0)->isSelected());
    EXPECT_EQ(copyDialog->GetPageStack()->currentWidget(), PageOf<TRV_ScopyTabG>(*copyDialog, "General"));
    TRV_ScopyTab* page = nullptr;
    EXPECT_EQ(copyDialog->GetTab("Exclude", &page), 1);
    EXPECT_NE(dynamic_cast<TRV_ScopyTabE*>(page), nullptr);
    // Reset so that the final null check proves something: neither the name in the wrong letter
    // case nor the null name may write to the pointer when the lookup returns 0.
    page = nullptr;
    EXPECT_EQ(copyDialog->GetTab("exclude", &page), 0);
    EXPECT_EQ(copyDialog->GetTab(static_cast<const char*>(nullptr), &page), 0);
    EXPECT_EQ(page, nullptr);

    TRV_SsyncOperation sync(&Configs.User);
    auto syncDialog = SyncDialog(&sync);
    EXPECT_EQ(TabNames(*syncDialog),
              (std::vector<std::string>{"General", "Advanced", "Rules", "Exclude", "Misc", "Options"}));
    EXPECT_EQ(syncDialog->windowTitle().toStdString(), "Secure File Synchronization");
    // The given size, wider or taller where this system's font needs it.
    EXPECT_EQ(syncDialog->size(), QSize(520, 268).expandedTo(syncDialog->minimumSizeHint()));
    EXPECT_NE(PageOf<TRV_SsyncTabM>(*syncDialog, "Misc"), nullptr);

    // With no page there is nothing to refuse, so Validate gives 1 and the OK button closes the
    // dialog as accepted.
    auto empty = CopyDialog(&copy, 0);
    EXPECT_EQ(empty->GetTabList()->topLevelItemCount(), 0);
    EXPECT_EQ(empty->Validate(), 1);
    empty->open();
    empty->GetOkButton()->click();
    EXPECT_EQ(empty->result(), QDialog::Accepted);
}

// The General pages' checks in row order; the first empty entry is told
// and the dialog stays open on the General page, whichever page was shown.
TEST_F(SecureFixture, GeneralChecks)
{
    // The length and meaning of Values depend on Sync. A copy row has four entries (host, user,
    // password, destination), a sync row five (source, destination, host, user, password). A null
    // Message means the dialog must accept.
    struct Case {
        bool Sync;
        std::vector<std::string> Values;  // in row order
        const char* Message;
    };
    // The rows with nothing filled in show the order of the checks, as just the first entry's
    // message may appear. The host of three spaces is accepted: the check asks for an empty text
    // and does not trim.
    const Case cases[] = {
        {false, {"", "", "", ""}, "Please, specify a Harbrook Server host name or an IP address."},
        {false, {"backup", "", "pw", "/d"}, "Please, specify a Harbrook Server user name."},
        {false, {"backup", "admin", "", "/d"}, "Please, specify a Harbrook Server password."},
        {false, {"backup", "admin", "pw", ""}, "Please, specify a destination directory."},
        {false, {"   ", "admin", "pw", "/d"}, nullptr},
        {true, {"", "", "", "", ""}, "Please, specify a source directory."},
        {true, {"/s", "", "h", "u", "p"}, "Please, specify a destination directory."},
        {true, {"/s", "/d", "", "u", "p"}, "Please, specify a Harbrook Server host name or an IP address."},
        {true, {"/s", "/d", "h", "", "p"}, "Please, specify a Harbrook Server user name."},
        {true, {"/s", "/d", "h", "u", ""}, "Please, specify a Harbrook Server password."},
        {true, {"/s", "/d", "h", "u", "p"}, nullptr},
    };
    for (const Case& c : cases) {
        Prompt.Messages.clear();
        TRV_ScopyOperation copy(&Configs.User);
        TRV_SsyncOperation sync(&Configs.User);
        // Held through the base class so that the steps after the branches serve both kinds. Each
        // branch needs the concrete type to find its page, then moves the dialog out here. The
        // move hands over ownership and leaves the widgets where they are, so the collected edit
        // pointers stay valid.
        std::unique_ptr<TRV_OptionsDlg> dialog;
        std::vector<QLineEdit*> edits;
        QWidget* general = nullptr;
        if (c.Sync) {
            auto d = SyncDialog(&sync);
            auto* page = PageOf<TRV_SsyncTabG>(*d, "General");
            using G = TRV_SsyncTabG;
            // The order must match the Values of the sync rows, since the loop below pairs the two
            // by index.
            edits = {page->GetEdit(G::kSource), page->GetEdit(G::kDestDir), page->GetEdit(G::kHost),
                     page->GetEdit(G::kUser), page->GetEdit(G::kPassword)};
            general = page;
            dialog = std::move(d);
        } else {
            auto d = CopyDialog(&copy);
            auto* page = PageOf<TRV_ScopyTabG>(*d, "General");
            using G = TRV_ScopyTabG;
            // The order must match the Values of the copy rows; here the destination comes last,
            // while for sync it is second.
            edits = {page->GetEdit(G::kHost), page->GetEdit(G::kUser), page->GetEdit(G::kPassword),
                     page->GetEdit(G::kDestDir)};
            general = page;
            dialog = std::move(d);
        }
        for (size_t i = 0; i < edits.size(); ++i)
            edits[i]->setText(QString::fromStdString(c.Values[i]));
        // Index 2 is the Rules page in both dialogs. Starting away from General makes the later
        // check meaningful: a refused accept has to bring General back to the front.
        dialog->GetPageStack()->setCurrentIndex(2);
        dialog->open();
        dialog->GetOkButton()->click();
        if (c.Message) {
            // Exactly one message, even where several entries are empty, because checking stops at
            // the first failure.
            ASSERT_EQ(Prompt.Messages.size(), 1u) << c.Message;
            EXPECT_EQ(Prompt.Messages[0].Title, "Message");
            EXPECT_EQ(Prompt.Messages[0].Text, c.Message);
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(dialog->GetPageStack()->currentWidget(), general);
        } else {
            EXPECT_TRUE(Prompt.Messages.empty());
            EXPECT_EQ(dialog->result(), QDialog::Accepted);
        }
    }
}

// Fill and write-back of the General pages: text as typed (spaces kept),
// the password masked, the port's range ends (from 1: a saved command with
// port 0 is refused when read back), stored texts shown whole,
// and text longer than a field cut at a character boundary.
TEST_F(SecureFixture, GeneralWriteBack)
{
    TRV_ScopyOperation copy(&Configs.User);
    // The named constant and the literal 8094 below pin the same default, once in the operation
    // and once in the port box.
    EXPECT_EQ(copy.GetDestPort(), TRV_REMOTE_DEFAULT_PORT);
    auto dialog = CopyDialog(&copy);
    auto* page = PageOf<TRV_ScopyTabG>(*dialog, "General");
    EXPECT_EQ(page->GetPortBox()->value(), 8094);
    EXPECT_EQ(page->GetPortBox()->maximum(), 65535);
    EXPECT_EQ(page->GetPortBox()->minimum(), 1);
    EXPECT_EQ(page->GetEdit(TRV_ScopyTabG::kPassword)->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(page->GetEdit(TRV_ScopyTabG::kHost)->text().isEmpty());

    struct Case {
        int Port;
        std::string Host;
        std::string StoredHost;
    };
    // 259 is the number of bytes the host field holds. With "yyy" added the text has 262 bytes,
    // and the last three are dropped.
    const std::string wide(259, 'x');
    // 130 characters of two bytes each. A plain cut at 259 bytes would split the last character,
    // so the stored text ends one byte earlier, at 258 bytes or 129 whole characters.
    std::string twoByte;
    for (int i = 0; i < 130; ++i)
        twoByte += "\xC3\xA9";  // 260 bytes: one more than the field holds
    const Case cases[] = {
        {1, " backup ", " backup "},
        {65535, wide + "yyy", wide},
        {8000, twoByte, twoByte.substr(0, 258)},
    };
    // The same page and operation are used for all three cases, so each write-back must also
    // replace the longer or shorter host left by the case before.
    for (const Case& c : cases) {
        page->GetEdit(TRV_ScopyTabG::kHost)->setText(QString::fromStdString(c.Host));
        page->GetEdit(TRV_ScopyTabG::kPassword)->setText("s3cret");
        page->GetEdit(TRV_ScopyTabG::kDestDir)->setText(QString::fromStdString(std::string(200, 'd')));
        page->GetPortBox()->setValue(c.Port);
        dialog->UpdateOperation(&copy);
        EXPECT_EQ(copy.GetDestPort(), static_cast<uint32_t>(c.Port));
        EXPECT_EQ(std::string(copy.GetDestHost()), c.StoredHost);
        EXPECT_STREQ(copy.GetDestPassword(), "s3cret");
        EXPECT_EQ(std::string(copy.GetDestDirectory()), std::string(200, 'd'));
    }

    // The other direction: values set on the operation first, then shown. Source and port are not
    // touched in the dialog and must come back unchanged, the 150-character source without a cut.
    TRV_SsyncOperation sync(&Configs.User);
    sync.SetSourceDirectory(std::string(150, 's').c_str());
    sync.SetDestHost("mirror");
    sync.SetDestPort(9000);
    auto syncDialog = SyncDialog(&sync);
    auto* syncPage = PageOf<TRV_SsyncTabG>(*syncDialog, "General");
    EXPECT_EQ(syncPage->GetEdit(TRV_SsyncTabG::kSource)->text().size(), 150);
    EXPECT_EQ(syncPage->GetEdit(TRV_SsyncTabG::kHost)->text().toStdString(), "mirror");
    EXPECT_EQ(syncPage->GetPortBox()->value(), 9000);
    syncPage->GetEdit(TRV_SsyncTabG::kDestDir)->setText("/srv/mirror");
    syncDialog->UpdateOperation(&sync);
    EXPECT_EQ(std::string(sync.GetSourceDirectory()), std::string(150, 's'));
    EXPECT_STREQ(sync.GetDestDirectory(), "/srv/mirror");
    EXPECT_EQ(sync.GetDestPort(), 9000u);
}

// The Advanced boxes: defaults, codes without a row, the index boxes and
// the thread counts bound to the process options (copy) or the workers
// (sync).
TEST_F(SecureFixture, AdvancedPages)
{
    TRV_ScopyOperation copy(&Configs.User);
    {
        auto dialog = CopyDialog(&copy);
        auto* page = PageOf<TRV_ScopyTabA>(*dialog, "Advanced");
        EXPECT_EQ(page->GetCompressionBox()->currentText().toStdString(), "Normal Compression");
        EXPECT_EQ(page->GetOverwriteBox()->currentText().toStdString(), "Overwrite File and Continue");
        EXPECT_EQ(page->GetPerfModeBox()->currentIndex(), 0);
        EXPECT_EQ(page->GetScanThreadsBox()->value(), 1);
    }
    // Input and stored values are kept apart because the boxes behave differently: a combo box
    // code without a row survives the write-back, while a thread count is forced into the range 1
    // to 128.
    struct Case {
        uint32_t Overwrite;
        uint32_t Level;
        uint32_t Threads;
        uint32_t StoredOverwrite;
        uint32_t StoredLevel;
        uint32_t StoredThreads;
    };
    const Case cases[] = {
        {3, 9, 4, 3, 9, 4},
        {2, 6, 0, 2, 6, 1},      // no row for mode 2: kept; threads clamped
        {1, 5, 500, 1, 5, 128},  // no row for level 5: kept
    };
    // The operation is shared between the cases, but the dialog is built anew each time, after the
    // values are set, because filling happens inside CopyDialog.
    for (const Case& c : cases) {
        copy.GetProcessOptions()->SetOverwriteMode(c.Overwrite);
        copy.SetCompressionLevel(c.Level);
        copy.GetProcessOptions()->SetStreamCount(c.Threads);
        copy.GetProcessOptions()->SetPerfMode(2);
        auto dialog = CopyDialog(&copy);
        auto* page = PageOf<TRV_ScopyTabA>(*dialog, "Advanced");
        EXPECT_EQ(page->GetPerfModeBox()->currentText().toStdString(), "Low Speed");
        dialog->UpdateOperation(&copy);
        EXPECT_EQ(copy.GetProcessOptions()->GetOverwriteMode(), c.StoredOverwrite);
        EXPECT_EQ(copy.GetCompressionLevel(), c.StoredLevel);
        EXPECT_EQ(copy.GetProcessOptions()->GetStreamCount(), c.StoredThreads);
        EXPECT_EQ(copy.GetProcessOptions()->GetPerfMode(), 2u);
    }

    TRV_SsyncOperation sync(&Configs.User);
    sync.SetScanWorkers(3);
    auto dialog = SyncDialog(&sync);
    auto* page = PageOf<TRV_SsyncTabA>(*dialog, "Advanced");
    EXPECT_EQ(page->GetSyncModeBox()->currentIndex(), 0);
    EXPECT_EQ(page->GetScanWorkersBox()->value(), 3);
    // Chosen by its text, so the test does not depend on the row's position. What reaches the
    // operation is the mode code 3.
    page->GetSyncModeBox()->setCurrentIndex(page->GetSyncModeBox()->findText("Two-Way File Synchronization"));
    // The first row stores level 1, not 0, so the row number is not the stored code.
    page->GetCompressionBox()->setCurrentIndex(0);
    page->GetSyncWorkersBox()->setValue(8);
    dialog->UpdateOperation(&sync);
    EXPECT_EQ(sync.GetSyncMode(), 3u);
    EXPECT_EQ(sync.GetCompressionLevel(), 1u);
    // Loaded as 3 and not changed on the page, so this shows the plain round trip next to the
    // edited sync workers count.
    EXPECT_EQ(sync.GetScanWorkers(), 3u);
    EXPECT_EQ(sync.GetSyncWorkers(), 8u);
}

// The Options pages: which rows are checked for a stored word; saving sets
// the rows' bits and keeps the others.
TEST_F(SecureFixture, OptionsFlags)
{
    // Checked lists the row texts expected after filling and is not looked at when CheckAll is
    // set. Saved is the whole word after the write-back, with the bits that have no row.
    struct Case {
        bool Sync;
        uint32_t Stored;
        bool CheckAll;
        std::vector<std::string> Checked;
        uint32_t Saved;
    };
    // 0x85 is 0x80, 0x04 and 0x01: two rows are checked, and 0x80, which has no row, is kept. 0x40
    // has a row in the copy dialog but none in the sync dialog, where nothing is checked and the
    // bit still survives. In the last row the stored 0x2 has no row either and stays beside the
    // five bits that checking everything sets.
    const Case cases[] = {
        {false, 0x40, false, {"Show Copy Progress"}, 0x40},
        {true, 0x40, false, {}, 0x40},
        {false, 0x85, false, {"Copy File Attributes", "Copy File Timestamps"}, 0x85},
        {true, 0x10080, false, {"Compress Transferred Data Blocks"}, 0x10080},
        {false, 0, true, {}, 0x1 | 0x4 | 0x40 | 0x8000 | 0x10000 | 0x20000},
        {true, 0x2, true, {}, 0x1 | 0x2 | 0x4 | 0x8000 | 0x10000 | 0x20000},
    };
    for (const Case& c : cases) {
        TRV_ScopyOperation copy(&Configs.User);
        TRV_SsyncOperation sync(&Configs.User);
        // The two operation types are unrelated pointers to the conditional operator. Casting one
        // to the base gives the expression a common type, and the other then converts by itself.
        TRV_Operation* operation = c.Sync ? static_cast<TRV_Operation*>(&sync) : &copy;
        // Has to come before the dialog is built, as the builder fills the rows from this word.
        operation->GetProcessOptions()->SetCopyMetaData(c.Stored);
        std::unique_ptr<TRV_OptionsDlg> dialog;
        TRV_FlagList* list = nullptr;
        if (c.Sync) {
            auto d = SyncDialog(&sync);
            list = PageOf<TRV_SsyncTabO>(*d, "Options")->GetFlagList();
            dialog = std::move(d);
        } else {
            auto d = CopyDialog(&copy);
            list = PageOf<TRV_ScopyTabO>(*d, "Options")->GetFlagList();
            dialog = std::move(d);
        }
        // The copy dialog has one row more, "Show Copy Progress" for bit 0x40.
        EXPECT_EQ(list->topLevelItemCount(), c.Sync ? 5 : 6);
        if (c.CheckAll) {
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                list->topLevelItem(i)->setCheckState(0, Qt::Checked);
        } else {
            EXPECT_EQ(CheckedRows(list), c.Checked) << c.Stored;
        }
        // Takes the operation through its base type, so one call serves both dialogs.
        dialog->UpdatePages(operation);
        EXPECT_EQ(operation->GetProcessOptions()->GetCopyMetaData(), c.Saved) << c.Stored;
    }

    // A double-click on the current row toggles it.
    TRV_ScopyOperation copy(&Configs.User);
    auto dialog = CopyDialog(&copy);
    auto* page = PageOf<TRV_ScopyTabO>(*dialog, "Options");
    // The last of the six copy rows. The check box sits in column 0 and the text in column 1,
    // which is why the two are read from different columns below.
    QTreeWidgetItem* row = page->GetFlagList()->topLevelItem(5);
    page->GetFlagList()->setCurrentItem(row);
    EXPECT_EQ(row->text(1).toStdString(), "Verify Transferred Data Blocks");
    page->FlagClicked(row, 1);
    EXPECT_EQ(row->checkState(0), Qt::Checked);
}

// The Exclude page: rows from and into the operation's list, and a path
// already listed refused with the message (another letter case is not the
// same path).
TEST_F(SecureFixture, ExcludeList)
{
    TRV_ScopyOperation copy(&Configs.User);
    // Put into the list before the dialog is built, so that it arrives on the page through filling
    // and can serve as the existing entry for the duplicate case.
    copy.GetExcludeDirs()->AddField("/data/cache", "", 1);
    auto dialog = CopyDialog(&copy);
    auto* page = PageOf<TRV_ScopyTabE>(*dialog, "Exclude");
    EXPECT_EQ(RowTexts(page->GetList()), (std::vector<std::string>{"/data/cache"}));

    struct Case {
        const char* Path;
        bool Duplicate;
    };
    // "/data/cache" is already listed and must be refused. "$TEMP" is kept as typed and is not
    // replaced by a directory.
    const Case cases[] = {{"/data/cache", true}, {"/data/Cache", false}, {"$TEMP", false}};
    for (const Case& c : cases) {
        Prompt.Messages.clear();
        const std::string path = c.Path;
        // AddExcludeDir does not return until its input dialog is answered. The timer is queued
        // beforehand and fires in that dialog's own event loop, where it is the active modal
        // widget; queued after the call, it would come too late and the test would hang. The path
        // is captured by value, so the lambda does not depend on the loop's variables.
        QTimer::singleShot(0, [path] {
            auto* input = dynamic_cast<TRV_InputDlg*>(QApplication::activeModalWidget());
            ASSERT_NE(input, nullptr);
            input->GetEntry()->setText(QString::fromStdString(path));
            input->accept();
        });
        page->AddExcludeDir();
        if (c.Duplicate) {
            ASSERT_EQ(Prompt.Messages.size(), 1u);
            EXPECT_EQ(Prompt.Messages[0].Title, "Message");
            EXPECT_EQ(Prompt.Messages[0].Text, "The specified exclude directory already exists.");
        } else {
            EXPECT_TRUE(Prompt.Messages.empty()) << c.Path;
        }
    }
    dialog->UpdateOperation(&copy);
    // One entry from the start plus the two accepted ones; the refused path adds nothing. The rows
    // keep the order in which they were added.
    ASSERT_EQ(copy.GetExcludeDirs()->GetFieldCount(), 3u);
    EXPECT_EQ(RowTexts(page->GetList()), (std::vector<std::string>{"/data/cache", "/data/Cache", "$TEMP"}));
}

// The secure sync Misc page: rows disabled while unchecked, the checks run
// on accept (the first failing row told, the dialog left open) and again on
// write-back (none of the page's fields written, the other pages are), and
// the log options edited on the page's copies.
TEST_F(SecureFixture, SyncMiscPage)
{
    using M = TRV_SsyncTabM;
    // Checked and Filled hold row numbers of the Misc page. A row that is checked but not filled
    // is what the checks refuse, and a null Message means the dialog must accept.
    struct Case {
        std::vector<int> Checked;
        std::vector<int> Filled;
        const char* Message;
    };
    // Two of the cases check a pair of rows. In the first the tasks log is filled, so the
    // post-sync action is the one told; in the second both logs are empty and the tasks log comes
    // before the error log. The last case fills both of its rows and passes.
    const Case cases[] = {
        {{M::kPostSync, M::kTaskLog}, {M::kTaskLog}, "Please enter a post-sync action to execute."},
        {{M::kTaskLog, M::kErrorLog}, {}, "Please enter a sync tasks log directory."},
        {{M::kErrorLog}, {}, "Please enter a sync error log directory."},
        {{M::kSyncLog}, {}, "Please enter a sync actions log directory."},
        {{M::kPreSync}, {}, "Please enter a pre-sync action to execute."},
        {{M::kErrorLog, M::kPreSync}, {M::kErrorLog, M::kPreSync}, nullptr},
    };
    for (const Case& c : cases) {
        Prompt.Messages.clear();
        TRV_SsyncOperation sync(&Configs.User);
        sync.SetDestHost("h");
        // Misc and General alone. General is included to show what happens to another page's
        // fields when Misc refuses the write-back.
        auto dialog = SyncDialog(&sync, 0x10 | 0x01);
        auto* page = PageOf<M>(*dialog, "Misc");
        for (int row = 0; row < M::kRows; ++row) {
            EXPECT_FALSE(page->GetBox(row)->isChecked());
            EXPECT_FALSE(page->GetEdit(row)->isEnabled());
        }
        for (int row : c.Checked)
            page->GetBox(row)->click();
        for (int row : c.Filled)
            page->GetEdit(row)->setText("/var/log/x");
        auto* general = PageOf<TRV_SsyncTabG>(*dialog, "General");
        // General has its own checks for these five entries. Left empty, they would keep the
        // dialog open with a message of their own, and the last case could not be accepted.
        for (auto field : {TRV_SsyncTabG::kSource, TRV_SsyncTabG::kDestDir, TRV_SsyncTabG::kHost,
                           TRV_SsyncTabG::kUser, TRV_SsyncTabG::kPassword})
            general->GetEdit(field)->setText("other");
        dialog->open();
        dialog->GetOkButton()->click();
        if (c.Message) {
            ASSERT_EQ(Prompt.Messages.size(), 1u);
            EXPECT_EQ(Prompt.Messages[0].Title, "Warning");
            EXPECT_EQ(Prompt.Messages[0].Text, c.Message);
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(dialog->GetPageStack()->currentWidget(), page);
            // The write-back runs the Misc checks again and returns 0. The host still changes from
            // "h" to "other", while the task log switch stays 0 even in the cases where its box is
            // checked.
            EXPECT_EQ(dialog->UpdateOperation(&sync), 0);
            EXPECT_STREQ(sync.GetDestHost(), "other");  // the other pages are written
            EXPECT_EQ(sync.GetSaveTaskLog(), 0);
            EXPECT_STREQ(sync.GetTaskLogDirectory(), "");
        } else {
            EXPECT_TRUE(Prompt.Messages.empty());
            EXPECT_EQ(dialog->result(), QDialog::Accepted);
            EXPECT_EQ(dialog->UpdateOperation(&sync), 1);
            EXPECT_EQ(sync.GetSaveErrorLog(), 1);
            EXPECT_EQ(sync.GetExecutePreSyncAction(), 1);
            EXPECT_STREQ(sync.GetPreSyncAction(), "/var/log/x");
        }
    }

    // An unchecked row keeps and stores its text; long texts are shown whole.
    TRV_SsyncOperation sync(&Configs.User);
    // Texts of 140 and 270 characters that nobody retypes: they must pass through the edits and
    // back without being cut. The post-sync row is never checked in this dialog, yet its text has
    // to be stored as well.
    sync.SetErrorLogDirectory(std::string(140, 'e').c_str());
    sync.SetPostSyncAction(std::string(270, 'p').c_str());
    sync.GetErrorLogOptions()->SetHistory(5);
    auto dialog = SyncDialog(&sync, 0x10);
    auto* page = PageOf<M>(*dialog, "Misc");
    // Three clicks in all: on, off, and on again. The row must end up checked, as its options
    // button is disabled otherwise and the log options are edited next.
    page->GetBox(M::kErrorLog)->click();
    EXPECT_TRUE(page->GetEdit(M::kErrorLog)->isEnabled());
    EXPECT_TRUE(page->GetOptionsButton(M::kErrorLog)->isEnabled());
    page->GetBox(M::kErrorLog)->click();
    EXPECT_FALSE(page->GetOptionsButton(M::kErrorLog)->isEnabled());
    page->GetBox(M::kErrorLog)->click();
    // Queued before the call for the same reason as in the exclude test: the log options dialog is
    // modal, so its answer has to be waiting when its event loop starts.
    QTimer::singleShot(0, [] {
        auto* options = dynamic_cast<TRV_LogOptionsDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(options, nullptr);
        EXPECT_EQ(options->windowTitle().toStdString(), "Sync Errors Log Options");
        options->GetHistoryBox()->setValue(9);
        options->accept();
    });
    page->SaveErrorLogOptionsClicked();
    // The accepted history of 9 lands in the page's own copy first. The operation keeps its 5
    // until UpdateOperation copies the options over, so leaving the dialog without a write-back
    // would not change it.
    EXPECT_EQ(page->GetLogOptions(M::kErrorLog)->GetHistory(), 9u);
    EXPECT_EQ(sync.GetErrorLogOptions()->GetHistory(), 5u);
    dialog->UpdateOperation(&sync);
    EXPECT_EQ(sync.GetErrorLogOptions()->GetHistory(), 9u);
    EXPECT_EQ(std::string(sync.GetErrorLogDirectory()), std::string(140, 'e'));
    EXPECT_EQ(std::string(sync.GetPostSyncAction()), std::string(270, 'p'));
}

// Every page of both dialogs, filled.
TEST_F(SecureFixture, Screenshots)
{
    // No expectations here, just pictures of filled pages. The values go into the operation before
    // the builder runs, because that is when the controls are loaded.
    TRV_ScopyOperation copy(&Configs.User);
    copy.SetDestHost("backup.example.org");
    copy.SetDestPassword("secret");
    copy.SetDestDirectory("/srv/backup");
    copy.GetExcludeDirs()->AddField("/data/cache", "", 1);
    auto copyDialog = CopyDialog(&copy);
    TakePageScreenshots(copyDialog.get(), "secure_copy");

    TRV_SsyncOperation sync(&Configs.User);
    sync.SetSourceDirectory("/srv/data");
    sync.SetDestDirectory("/srv/mirror");
    sync.SetDestHost("mirror.example.org");
    // Switched on together with a directory, so that the Misc picture has a row in its enabled
    // state beside the disabled ones.
    sync.SetSaveTaskLog(1);
    sync.SetTaskLogDirectory("/var/log/harbrook");
    auto syncDialog = SyncDialog(&sync);
    TakePageScreenshots(syncDialog.get(), "secure_sync");
}
