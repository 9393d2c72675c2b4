// The program options dialog and its pages: which pages a mask makes and in
// which order, the first failing page raised on Save, every page's fill and
// write-back (stored values clamped the way the widgets show them), the
// pages' refusals with their messages, and a picture of every page.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "guiwidgets/GuiTest.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "config/TRV_HbkShortcutList.h"
#include "config/TRV_HbkUser.h"
#include "config/TRV_HbkUserList.h"
#include "config/TRV_KeyCommand.h"
#include "common/TRV_DialogSize.h"
#include "configobj/TRV_ConfigObj.h"
#include "controls/TRV_ToolButton.h"
#include "inputs/TRV_CommandInputDlg.h"
#include "opdialogs/TRV_ExcludeDirsList.h"
#include "options/TRV_FirstStartDlg.h"
#include "options/TRV_HbkOptionsDlg.h"
#include "options/TRV_HbkOptionsTabA.h"
#include "options/TRV_HbkOptionsTabD.h"
#include "options/TRV_HbkOptionsTabExclude.h"
#include "options/TRV_HbkOptionsTabG.h"
#include "options/TRV_HbkOptionsTabM.h"
#include "options/TRV_HbkOptionsTabN.h"
#include "options/TRV_HbkOptionsTabP.h"
#include "options/TRV_HbkOptionsTabR.h"
#include "options/TRV_HbkOptionsTabS.h"
#include "options/TRV_HbkOptionsTabU.h"
#include "options/TRV_HbkOptionsTabUsers.h"
#include "options/TRV_HbkUserDlg.h"
#include "options/TRV_OptionCheckList.h"
#include "options/TRV_ShortcutDlg.h"
#include "options/TRV_UsersView.h"
#include "status/TRV_StatusLabel.h"

namespace {

// A desktop product's configuration pair with the defaults.
struct Configs {
    // User is given the addresses of Config and Params while it is built. Members are built in the
    // order they are declared, not in the order of this list, so both have to stay declared above
    // User.
    Configs() : Config(1), User(&Config, &Params)
    {
        // The defaults go in first and the setters below then replace three of them. The data
        // directory has to exist, because the Advanced page refuses an empty or missing one. The
        // tests of refusals blank the account again themselves.
        User.InitDefConfig();
        User.SetDataDirectory(Dir.Path().c_str());
        User.SetUserName("service");
        User.SetPassword("s3rvice-pw");
    }
    TempDir Dir;
    TRV_HbkConfig Config;
    TRV_ConfigObj Params{"Params", nullptr};
    TRV_HbkConfigUser User;
};

// Looks a page up by its exact name and casts it to the page class. An unknown name is recorded as
// a failure and gives null, as does a page of another class, so callers that dereference the
// result need a mask that makes that page.
template <class T>
T* PageOf(TRV_HbkOptionsDlg& dialog, const char* name)
{
    TRV_HbkOptionsTab* tab = nullptr;
    EXPECT_EQ(dialog.GetTab(name, &tab), 1) << name;
    return dynamic_cast<T*>(tab);
}

// Runs the handler on the next modal dialog of the type (a slot's exec()).
template <class T>
void OnNextModal(std::function<void(T*)> handler)
{
    // A zero timer fires as soon as an event loop runs, which here is the loop inside the dialog's
    // exec(). The handler therefore has to be armed before the call that opens the dialog. It is
    // captured by copy, since this function has returned by the time it runs.
    QTimer::singleShot(0, [handler] {
        auto* dialog = dynamic_cast<T*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        handler(dialog);
    });
}

// Reads the names from column 1 of the page list, top to bottom, so the result carries the order
// as well as the set of pages.
std::vector<std::string> PageNames(TRV_HbkOptionsDlg& dialog)
{
    std::vector<std::string> names;
    for (int i = 0; i < dialog.GetPageList()->topLevelItemCount(); ++i)
        names.push_back(dialog.GetPageList()->topLevelItem(i)->text(1).toStdString());
    return names;
}

}  // namespace

TEST(GuiHbkOptionsDlg, TheMaskChoosesThePagesInTheirOrder)
{
    Configs c;
    FakePrompt prompt;
    struct Case {
        // Each bit stands for one page: the twelve bits of 0xFFF give twelve names. 0xFFF & ~0x802
        // is 0x7FD, ten bits, and drops Shortcuts and Users. Bit order is not page order, since
        // Shortcuts is the ninth row although neither 0x2 nor 0x800 is the ninth bit.
        unsigned long Mask;
        std::vector<std::string> Names;
    } cases[] = {
        {0, {}},
        {0xFFF & ~0x802ul,
         {"General", "Server", "Reports", "Advanced", "Database", "E-Mail", "Rules", "Exclude", "Misc", "Proxy"}},
        {0xFFF,
         {"General", "Server", "Reports", "Advanced", "Database", "E-Mail", "Rules", "Exclude", "Shortcuts", "Misc",
          "Proxy", "Users"}},
        {0x10 | 0x400, {"Exclude", "Misc"}},
    };
    // All masks share one configuration, so an earlier case must leave it acceptable to the later
    // ones. Mask 0 makes no page at all, and Save still accepts, because there is no page to
    // refuse.
    for (const Case& test : cases) {
        TRV_HbkOptionsDlg dialog(nullptr, &c.Config, &c.User, &c.Params, test.Mask, 0);
        EXPECT_EQ(dialog.windowTitle(), "Harbrook Options");
        EXPECT_EQ(dialog.size(), QSize(680, 306));
        EXPECT_EQ(PageNames(dialog), test.Names) << test.Mask;
        // The list and the stack are filled side by side, one widget for each row.
        EXPECT_EQ(dialog.GetPageStack()->count(), static_cast<int>(test.Names.size()));
        if (!test.Names.empty()) {
            // The first page added is the one shown and selected.
            EXPECT_TRUE(dialog.GetPageList()->topLevelItem(0)->isSelected());
            TRV_HbkOptionsTab* first = nullptr;
            ASSERT_EQ(dialog.GetTab(test.Names[0].c_str(), &first), 1);
            EXPECT_EQ(dialog.GetPageStack()->currentWidget(), first);
        }
        // The pages check what their widgets hold, so they have to be filled before Save. An
        // unfilled Advanced page, for example, would have no data directory to accept.
        dialog.FillDialog();
        dialog.GetSaveButton()->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted) << test.Mask;
    }
    // One prompt watches all four masks, so this shows that none of the saves raised a message.
    EXPECT_TRUE(prompt.Messages.empty());
    TRV_HbkOptionsDlg dialog(nullptr, &c.Config, &c.User, &c.Params, 0x1, 0);
    TRV_HbkOptionsTab* tab = nullptr;
    // The lookup respects letter case, so "general" does not find "General", and a null name is
    // answered with 0.
    EXPECT_EQ(dialog.GetTab("general", &tab), 0);
    EXPECT_EQ(dialog.GetTab(nullptr, &tab), 0);
    EXPECT_EQ(dialog.GetTab("General", &tab), 1);
}

// The server account is needed only to forward reports ("Send All Reports
// To Server:"): a refusal of an empty one names the page and the field, and
// says why.
constexpr const char* kNoServerUser = "Harbrook Server user name is empty. (field \"Server User Name:\")\n\nSet it on the \"Server\" page of the options: the server logs on to the server of \"Send All Reports To Server:\" with this account to forward its reports.";
constexpr const char* kNoServerPassword = "Harbrook Server password is empty. (field \"Server Password:\")\n\nSet it on the \"Server\" page of the options: the server logs on to the server of \"Send All Reports To Server:\" with this account to forward its reports.";

TEST(GuiHbkOptionsDlg, SaveRaisesTheFirstFailingPageOnlyAndCancelWritesNothing)
{
    Configs c;
    FakePrompt prompt;
    // Two pages are made to fail at once: Advanced through the empty data directory, and Server
    // through the empty user name. The name matters only because sending reports is switched on.
    // Server comes before Advanced in the list, so it has to be the one raised first.
    c.User.SetDataDirectory("");
    c.User.SetUserName("");
    c.User.SetSendReports(1);
    TRV_HbkOptionsDlg dialog(nullptr, &c.Config, &c.User, &c.Params, 0x7FD, 0);
    dialog.FillDialog();
    dialog.show();
    // A click on a row switches the page; a moved current row alone does not.
    auto* misc = PageOf<TRV_HbkOptionsTabM>(dialog, "Misc");
    // The search is in column 1, where the names are. Taking element 0 relies on the mask 0x7FD
    // including Misc.
    QTreeWidgetItem* miscRow = dialog.GetPageList()->findItems("Misc", Qt::MatchExactly, 1)[0];
    dialog.GetPageList()->setCurrentItem(miscRow);
    // setCurrentItem does not emit itemClicked, so the signal is sent by hand. Together the two
    // calls leave the list as a real click would, with Misc as the row that the refusal must later
    // unmark.
    emit dialog.GetPageList()->itemClicked(miscRow, 1);
    EXPECT_EQ(dialog.GetPageStack()->currentWidget(), misc);

    dialog.GetSaveButton()->click();
    // Two pages would fail, yet there is one message: the checks stop at the first refusal.
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Title, "Error");
    EXPECT_EQ(prompt.Messages[0].Text, kNoServerUser);
    EXPECT_EQ(dialog.GetPageStack()->currentWidget(), PageOf<TRV_HbkOptionsTabU>(dialog, "Server"));
    // The list marks the refused page, not the row picked before.
    EXPECT_EQ(dialog.GetPageList()->currentItem()->text(1), "Server");
    EXPECT_TRUE(dialog.GetPageList()->currentItem()->isSelected());
    EXPECT_FALSE(miscRow->isSelected());
    EXPECT_TRUE(dialog.isVisible());
    // Correcting the Server page lets the next Save get past it and reach Advanced, which shows
    // that the checks start again from the first page on every Save.
    auto* server = PageOf<TRV_HbkOptionsTabU>(dialog, "Server");
    server->GetUserNameEdit()->setText("service");
    server->GetPasswordEdit()->setText("s3rvice-pw");
    dialog.GetSaveButton()->click();
    // Messages pile up in the prompt, so the second refusal is found at index 1.
    ASSERT_EQ(prompt.Messages.size(), 2u);
    EXPECT_EQ(prompt.Messages[1].Text, "Data directory is missing.");
    EXPECT_EQ(dialog.GetPageStack()->currentWidget(), PageOf<TRV_HbkOptionsTabA>(dialog, "Advanced"));
    // Edits of a cancelled dialog never reach the configuration.
    PageOf<TRV_HbkOptionsTabM>(dialog, "Misc")->GetSpinBox(3)->setValue(7);
    dialog.reject();
    // The user name had already passed its page's check on the second Save, but Advanced refused
    // that Save, so nothing was written. The level stays 0 and not 7, and the name stays empty.
    EXPECT_EQ(c.User.GetDebugLevel(), 0u);
    EXPECT_STREQ(c.User.GetUserNameA(), "");
}

// Stored values the widgets cannot show come back clamped (or as the first
// entry) after a fill and a save.
// The dialog grows with its window (the lists of its pages with it) and opens
// again at the size it was left at.
TEST(GuiHbkOptionsDlg, ResizableAndOpensAgainAtTheSizeItWasLeftAt)
{
    // The remembered size is shared by dialogs of the whole test program. It is dropped here so
    // that the first dialog opens at 680 by 306, and again at the end so that other tests
    // expecting that size do not get 900 by 600.
    TRV_DialogSize::Forget();
    Configs c;
    {
        TRV_HbkOptionsDlg dialog(nullptr, &c.Config, &c.User, &c.Params, 0x7FD, 0);
        dialog.FillDialog();
        dialog.show();
        EXPECT_EQ(dialog.size(), QSize(680, 306));
        // A dialog of fixed size would have 306 as its maximum height too.
        EXPECT_GT(dialog.maximumSize().height(), 306);
        dialog.resize(900, 600);
        // The window system may answer a resize of a shown window later, so the size is waited for
        // before the dialog is closed.
        WaitUntil([&] { return dialog.size() == QSize(900, 600); });
        // The dialog is left through reject(), so the size is kept even when the options are
        // cancelled. The block ends here so that the first dialog is gone before the second is
        // made.
        dialog.reject();
    }
    TRV_HbkOptionsDlg again(nullptr, &c.Config, &c.User, &c.Params, 0x7FD, 0);
    // The second dialog is neither filled nor shown, so the remembered size must already be
    // applied by its constructor.
    EXPECT_EQ(again.size(), QSize(900, 600));
    TRV_DialogSize::Forget();
}

TEST(GuiHbkOptionsDlg, StoredValuesAreClampedToWhatThePagesShow)
{
    using U = TRV_HbkConfigUser;
    // Store puts a value straight into the configuration, past the widgets, and Read fetches it
    // after one trip through the pages. A task count of 1 comes back as 3 and 5000 as 1000, the
    // ends of the spin box. Date format 8 is not offered and falls to 0, while 1027 is offered and
    // survives. Delimiter 124 becomes 44, the comma, but 9, the tab, stays. Proxy mode 3 is kept
    // as it is.
    struct Case {
        const char* Name;
        std::function<void(U&)> Store;
        // The getters return integers of different widths, and uint64_t holds them all, so one
        // table can serve every setting.
        std::function<uint64_t(U&)> Read;
        uint64_t Saved;
    } cases[] = {
        {"task count 1", [](U& u) { u.SetMaxTaskCount(1); }, [](U& u) { return u.GetMaxTaskCount(); }, 3},
        {"task count 5000", [](U& u) { u.SetMaxTaskCount(5000); }, [](U& u) { return u.GetMaxTaskCount(); }, 1000},
        {"task log mode 7", [](U& u) { u.SetTasksLogsMode(7); }, [](U& u) { return u.GetTasksLogsMode(); }, 0},
        {"report files 2", [](U& u) { u.SetMaxReportFiles(2); }, [](U& u) { return u.GetMaxReportFiles(); }, 3},
        {"date format 8", [](U& u) { u.SetReportsDateFormat(8); }, [](U& u) { return u.GetReportsDateFormat(); }, 0},
        {"date format 1027", [](U& u) { u.SetReportsDateFormat(1027); },
         [](U& u) { return u.GetReportsDateFormat(); }, 1027},
        {"delimiter |", [](U& u) { u.SetCsvReportsDelimiter(124); },
         [](U& u) { return u.GetCsvReportsDelimiter(); }, 44},
        {"delimiter tab", [](U& u) { u.SetCsvReportsDelimiter(9); }, [](U& u) { return u.GetCsvReportsDelimiter(); }, 9},
        {"free memory 5", [](U& u) { u.SetMinFreeMemory(5); }, [](U& u) { return u.GetMinFreeMemory(); }, 10},
        {"warning 0", [](U& u) { u.SetDiskSpaceWarning(0); }, [](U& u) { return u.GetDiskSpaceWarning(); }, 1},
        {"control port 0", [](U& u) { u.SetControlPort(0); }, [](U& u) { return u.GetControlPort(); }, 1},
        {"parallel tasks 0", [](U& u) { u.SetMaxActiveTasks(0); }, [](U& u) { return u.GetMaxActiveTasks(); }, 1},
        {"proxy mode 3", [](U& u) { u.SetConnectMode(3); }, [](U& u) { return u.GetConnectMode(); }, 3},
    };
    FakePrompt prompt;
    for (const Case& test : cases) {
        // A new configuration for each case keeps one stored value from reaching the next case.
        Configs c;
        test.Store(c.User);
        TRV_HbkOptionsDlg dialog(nullptr, &c.Config, &c.User, &c.Params, 0xFFF, 0);
        dialog.FillDialog();
        dialog.GetSaveButton()->click();
        ASSERT_EQ(dialog.result(), QDialog::Accepted) << test.Name;
        // The accepted dialog is written back by this call, so the value is read after it and not
        // straight after Save.
        dialog.UpdateConfig();
        EXPECT_EQ(test.Read(c.User), test.Saved) << test.Name;
    }
}

TEST(GuiHbkOptionsPages, AdvancedPageOfADesktopAndOfAServer)
{
    Configs c;
    FakePrompt prompt;
    // The page decides which side it is on from the configuration it is given: the one built with
    // 1 is not server side, the one built with 23 further down is.
    TRV_HbkOptionsTabA page(nullptr, &c.Config, &c.User, &c.Params);
    EXPECT_EQ(page.IsServerSide(), 0);
    // The setting has to be stored before FillTab, which sets the check box and greys the controls
    // that depend on it.
    c.User.SetSaveTasksLogs(0);
    page.FillTab();
    // Unchecking the task log greys its directory and "..." but not the mode.
    EXPECT_FALSE(page.GetDirectoryEdit(3)->isEnabled());
    EXPECT_FALSE(page.GetBrowseButton(3)->isEnabled());
    EXPECT_TRUE(page.GetTasksLogMode()->isEnabled());
    // The index picks the same directory row in the edits, checks and choosers: 0 is the data
    // directory, 1 the process logs, 3 the task logs. Nothing creates "missing" in the temporary
    // directory, so the path is not empty but leads nowhere, which gives a different message from
    // an empty one.
    page.GetDirectoryEdit(0)->setText((c.Dir.Path() + "/missing").c_str());
    EXPECT_EQ(page.Validate(), 0);
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, "The specified data directory does not exist.");
    // A chosen directory is entered normalised; a cancelled chooser changes
    // nothing; a typed one is saved as typed.
    prompt.FileName = QString::fromStdString(c.Dir.Path() + "//logs/");
    // click() toggles the box, so it is first set to off. The click then turns it on whatever the
    // default was, and its signal enables the chooser button.
    page.GetLogCheck(1)->setChecked(false);
    page.GetLogCheck(1)->click();
    ASSERT_TRUE(page.GetBrowseButton(1)->isEnabled());
    page.GetBrowseButton(1)->click();
    ASSERT_EQ(prompt.Captions.size(), 1u);
    EXPECT_EQ(prompt.Captions.back(), "Select Process Logs Directory");
    // The chooser answered with "//logs/" at the end. The doubled slash is collapsed and the
    // trailing one dropped, which leaves "/logs".
    EXPECT_EQ(page.GetDirectoryEdit(1)->text().toStdString(), c.Dir.Path() + "/logs");
    // An empty file name is how the prompt plays a cancelled chooser.
    prompt.FileName.clear();
    page.GetBrowseButton(1)->click();
    EXPECT_EQ(page.GetDirectoryEdit(1)->text().toStdString(), c.Dir.Path() + "/logs");
    page.GetDirectoryEdit(0)->setText((c.Dir.Path() + "/").c_str());
    EXPECT_EQ(page.Validate(), 1);
    page.UpdateConfig();
    // The trailing slash is still there, so normalising belongs to the chooser and not to Validate
    // or UpdateConfig.
    EXPECT_EQ(std::string(c.User.GetDataDirectory()), c.Dir.Path() + "/");

    // A server's directories are the server's: no choosers, not looked for.
    TRV_HbkConfig server(23);
    TRV_HbkOptionsTabA remote(nullptr, &server, &c.User, &c.Params);
    EXPECT_EQ(remote.IsServerSide(), 1);
    // On a server's page the getter gives null for the chooser, so code that handles both sides
    // has to test the pointer first.
    EXPECT_EQ(remote.GetBrowseButton(0), nullptr);
    remote.FillTab();
    // This path passes although it need not exist on this machine. The empty one below is still
    // refused, since that can be told without looking at a disk.
    remote.GetDirectoryEdit(0)->setText("/srv/harbrook/data-elsewhere");
    EXPECT_EQ(remote.Validate(), 1);
    remote.GetDirectoryEdit(0)->setText("");
    EXPECT_EQ(remote.Validate(), 0);
    EXPECT_EQ(prompt.Messages.back().Text, "Data directory is missing.");
}

// Each page's refusals, in its order, with the message of the first field
// that fails.
TEST(GuiHbkOptionsPages, RefusalsNameTheFirstFailingField)
{
    struct Case {
        const char* Name;
        // Make may first change the configuration and then returns a page without a parent, which
        // the loop takes into a unique_ptr.
        std::function<TRV_HbkOptionsTab*(Configs&)> Make;
        // Edit runs after FillTab, so what it types is not overwritten. Its static_cast relies on
        // the Make in the same row having built that very class.
        std::function<void(TRV_HbkOptionsTab*)> Edit;
        const char* Title;
        const char* Text;
    } cases[] = {
        {"odbc source", [](Configs& c) { return new TRV_HbkOptionsTabD(nullptr, &c.Config, &c.User, &c.Params); },
         [](TRV_HbkOptionsTab* t) { static_cast<TRV_HbkOptionsTabD*>(t)->GetEnableCheck()->setChecked(true); }, "Warning",
         "ODBC data source is empty."},
        {"odbc password",
         [](Configs& c) { return new TRV_HbkOptionsTabD(nullptr, &c.Config, &c.User, &c.Params); },
         [](TRV_HbkOptionsTab* t) {
             auto* d = static_cast<TRV_HbkOptionsTabD*>(t);
             // Source and user are filled so that the check gets as far as the password. With the
             // row above, this shows that the source is looked at before it.
             d->GetEnableCheck()->setChecked(true);
             d->GetDataSourceEdit()->setText("reports");
             d->GetUserEdit()->setText("harbrook");
         },
         "Warning", "ODBC user password is empty."},
        {"server both empty",
         [](Configs& c) {
             // Without this the page would accept the empty account, since it is needed only for
             // forwarding reports.
             c.User.SetSendReports(1);
             return new TRV_HbkOptionsTabU(nullptr, &c.Config, &c.User);
         },
         [](TRV_HbkOptionsTab*) {}, "Error", kNoServerUser},
        {"server password",
         [](Configs& c) {
             // The edit of this row types one space as the user name. This page counts that as a
             // name, so the password becomes the first empty field.
             c.User.SetSendReports(1);
             return new TRV_HbkOptionsTabU(nullptr, &c.Config, &c.User);
         },
         [](TRV_HbkOptionsTab* t) { static_cast<TRV_HbkOptionsTabU*>(t)->GetUserNameEdit()->setText(" "); }, "Error",
         kNoServerPassword},
        {"mail source", [](Configs& c) { return new TRV_HbkOptionsTabN(nullptr, &c.Config, &c.User, &c.Params); },
         [](TRV_HbkOptionsTab* t) { static_cast<TRV_HbkOptionsTabN*>(t)->GetEnableCheck()->setChecked(true); }, "Warning",
         "Source E-Mail address is empty."},
        {"mail account",
         [](Configs& c) { return new TRV_HbkOptionsTabN(nullptr, &c.Config, &c.User, &c.Params); },
         [](TRV_HbkOptionsTab* t) {
             auto* n = static_cast<TRV_HbkOptionsTabN*>(t);
             n->GetEnableCheck()->setChecked(true);
             n->GetAddressEdit()->setText("harbrook@example.org");
             n->GetServerEdit()->setText("smtp.example.org");
             // A port that is not a number is not refused here: the check goes on and stops at the
             // account name, which is required because the login box is ticked.
             n->GetPortEdit()->setText("x");
             n->GetLoginCheck()->setChecked(true);
         },
         "Warning", "E-Mail account name is empty."},
        {"mail status address",
         [](Configs& c) { return new TRV_HbkOptionsTabN(nullptr, &c.Config, &c.User, &c.Params); },
         [](TRV_HbkOptionsTab* t) {
             auto* n = static_cast<TRV_HbkOptionsTabN*>(t);
             n->GetEnableCheck()->setChecked(true);
             n->GetAddressEdit()->setText("harbrook@example.org");
             n->GetServerEdit()->setText("smtp.example.org");
             n->GetPortEdit()->setText("25");
             // Error notifications and login are switched off so that none of their fields can
             // fail before the status address does.
             n->GetErrorCheck()->setChecked(false);
             n->GetLoginCheck()->setChecked(false);
             n->GetStatusCheck()->setChecked(true);
         },
         "Warning", "Status notifications E-Mail address is empty."},
        {"misc default font", [](Configs& c) { return new TRV_HbkOptionsTabM(nullptr, &c.Config, &c.User); },
         [](TRV_HbkOptionsTab* t) {
             auto* m = static_cast<TRV_HbkOptionsTabM*>(t);
             // Both fonts are emptied, and the message names the default one, so it is checked
             // first. The next row empties the caption font alone to reach the second message.
             m->GetDefaultFontEdit()->setText("");
             m->GetCaptionFontEdit()->setText("");
         },
         "Message", "Please, specify the default font name."},
        {"misc caption font", [](Configs& c) { return new TRV_HbkOptionsTabM(nullptr, &c.Config, &c.User); },
         [](TRV_HbkOptionsTab* t) { static_cast<TRV_HbkOptionsTabM*>(t)->GetCaptionFontEdit()->setText(""); },
         "Message", "Please, specify the caption font name."},
    };
    for (const Case& test : cases) {
        Configs c;
        // The account set by Configs would make the two Server rows pass, so it is blanked. This
        // comes before Make and FillTab so that the page shows the empty values.
        c.User.SetUserName("");
        c.User.SetPassword("");
        FakePrompt prompt;
        // The page is declared after the configuration and the prompt, so it is destroyed before
        // them and never outlives the objects it points to.
        std::unique_ptr<TRV_HbkOptionsTab> page(test.Make(c));
        page->FillTab();
        test.Edit(page.get());
        EXPECT_EQ(page->Validate(), 0) << test.Name;
        // Exactly one message also covers the rows where two fields are empty: the page stops at
        // its first refusal.
        ASSERT_EQ(prompt.Messages.size(), 1u) << test.Name;
        EXPECT_EQ(prompt.Messages[0].Title, test.Title) << test.Name;
        EXPECT_EQ(prompt.Messages[0].Text, test.Text) << test.Name;
    }
}

// An SQLite data source opens a file: the page takes it without a user
// name or password; another data source still needs both.
TEST(GuiHbkOptionsPages, AnSQLiteDataSourceNeedsNoUserOrPassword)
{
    struct Case {
        const char* Source;
        // This is the return value of Validate, 1 for accepted and 0 for refused. The second row
        // starts with a space and is all lower case, so the driver is recognised without regard to
        // either.
        int Valid;
    };
    const Case cases[] = {
        {"Driver=SQLite3;Database=/var/lib/harbrook/harbrook_reports.db", 1},
        {" driver=sqlite3;database=/tmp/r.db", 1},
        {"DSN=reports", 0},
        {"Driver=PostgreSQL Unicode;Server=127.0.0.1;Database=postgres;", 0},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.Source);
        Configs c;
        FakePrompt prompt;
        TRV_HbkOptionsTabD page(nullptr, &c.Config, &c.User, &c.Params);
        page.FillTab();
        // The page is filled first and edited afterwards. FillTab in the other order would put the
        // stored source back over the one under test.
        page.GetEnableCheck()->setChecked(true);
        page.GetDataSourceEdit()->setText(row.Source);
        page.GetUserEdit()->setText("");
        EXPECT_EQ(page.Validate(), row.Valid);
        if (!row.Valid) {
            ASSERT_EQ(prompt.Messages.size(), 1u);
            // The user name is checked before the password, so this is the message whatever the
            // password holds.
            EXPECT_EQ(prompt.Messages[0].Text, "ODBC user name is empty.");
        }
    }
}

TEST(GuiHbkOptionsPages, MailPagePortFollowsTheModeOnlyAfterFilling)
{
    Configs c;
    c.User.SetEmailConnectMode(2);
    // 2465 is chosen because it is not the usual port of mode 2, which is 465. If selecting the
    // stored mode during FillTab also set the port, the edit would show 465 and the user's own
    // port would be lost.
    c.User.SetEmailServerPort(2465);
    c.User.SetEnableEmail(0);
    TRV_HbkOptionsTabN page(nullptr, &c.Config, &c.User, &c.Params);
    page.FillTab();
    EXPECT_EQ(page.GetPortEdit()->text(), "2465");
    // Disabled notifications grey every other control and pass.
    EXPECT_FALSE(page.GetServerEdit()->isEnabled());
    EXPECT_FALSE(page.GetVerifyButton()->isEnabled());
    EXPECT_EQ(page.Validate(), 1);
    // From here on a change of mode does replace the port: index 1 puts in 25 and index 2 puts in
    // 465. The box is set from code, which works although notifications are disabled.
    page.GetModeBox()->setCurrentIndex(1);
    EXPECT_EQ(page.GetPortEdit()->text(), "25");
    page.GetModeBox()->setCurrentIndex(2);
    EXPECT_EQ(page.GetPortEdit()->text(), "465");
    // Text that is not a number is stored as port 0. The mode is saved separately and stays 2.
    page.GetPortEdit()->setText("smtp");
    page.UpdateConfig();
    EXPECT_EQ(c.User.GetEmailServerPort(), 0);
    EXPECT_EQ(c.User.GetEmailConnectMode(), 2u);
}

TEST(GuiHbkOptionsPages, ProxyManualWithoutAPortFallsBackToAutomatic)
{
    Configs c;
    FakePrompt prompt;
    TRV_HbkOptionsTabP page(nullptr, &c.Config, &c.User, &c.Params);
    // The mode is stored after the page was built and still shows, so the page reads the
    // configuration in FillTab and not in its constructor. Mode 0 is direct, 1 automatic and 2
    // manual.
    c.User.SetConnectMode(0);
    page.FillTab();
    EXPECT_TRUE(page.GetDirectButton()->isChecked());
    EXPECT_FALSE(page.GetHostEdit()->isEnabled());
    page.GetManualButton()->click();
    EXPECT_TRUE(page.GetHostEdit()->isEnabled());
    page.GetHostEdit()->setText("proxy.example.org");
    page.GetPortEdit()->setText("");
    // This page corrects instead of refusing. UpdateConfig reports the bad entry, stores mode 1
    // and still returns 1, so the save goes through. The typed host is kept for a later attempt.
    EXPECT_EQ(page.UpdateConfig(), 1);
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Title, "Error");
    EXPECT_EQ(prompt.Messages[0].Text, "Invalid proxy configuration.\nResetting to the automatic mode.");
    EXPECT_EQ(c.User.GetConnectMode(), 1u);
    EXPECT_STREQ(c.User.GetProxyServer(), "proxy.example.org");
    page.FillTab();
    EXPECT_TRUE(page.GetAutoButton()->isChecked());
    // The empty port was stored as 0 and comes back from the configuration as that number.
    EXPECT_EQ(page.GetPortEdit()->text(), "0");
    page.GetManualButton()->click();
    // The host is still there from the refill, so a port is all that the manual mode lacks. This
    // time mode 2 is stored, and the message count stays at 1.
    page.GetPortEdit()->setText("3128");
    page.UpdateConfig();
    EXPECT_EQ(c.User.GetConnectMode(), 2u);
    EXPECT_EQ(c.User.GetProxyPort(), 3128);
    EXPECT_EQ(prompt.Messages.size(), 1u);
}

TEST(GuiHbkOptionsPages, GeneralPageAndInitialConfigurationWriteOneOrZero)
{
    Configs c;
    TRV_ConfigObj* options = c.User.GetAdvancedOptions();
    // The default options are removed so that the list has exactly the three rows added below, in
    // that order.
    options->Clear();
    // The three values try how stored text becomes a tick. "5" is a number other than zero and
    // shows checked; the empty text and "yes" show unchecked. Saving then writes "1" or "0", so
    // "5" becomes "1" and "yes" becomes "0".
    options->AddField("Show Main Toolbar", "5", 1);
    options->AddField("Start Minimized", "", 1);
    options->AddField("Minimize To System Tray", "yes", 1);
    TRV_HbkOptionsTabG page(nullptr, &c.User);
    page.FillTab();
    QTreeWidget* list = page.GetOptionList();
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->topLevelItem(0)->text(1), "Show Main Toolbar");
    EXPECT_EQ(list->topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(list->topLevelItem(1)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(list->topLevelItem(2)->checkState(0), Qt::Unchecked);
    // A double click toggles the current row.
    list->setCurrentItem(list->topLevelItem(1));
    // The handler toggles the current row, so the row is made current before the signal is sent by
    // hand.
    emit list->itemDoubleClicked(list->topLevelItem(1), 1);
    page.UpdateConfig();
    EXPECT_STREQ(options->GetField("Show Main Toolbar"), "1");
    EXPECT_STREQ(options->GetField("Start Minimized"), "1");
    EXPECT_STREQ(options->GetField("Minimize To System Tray"), "0");

    TRV_FirstStartDlg first(nullptr, &c.Config, &c.User);
    EXPECT_EQ(first.windowTitle(), "Initial Configuration Dialog");
    EXPECT_EQ(first.size(), QSize(380, 228));
    // An option that the configuration does not have is skipped with 0 and makes no row.
    EXPECT_EQ(first.AddOption("No Such Option"), 0);
    EXPECT_EQ(first.GetOptionList()->topLevelItemCount(), 0);
    // The field has to exist before AddOption can show it. Its "7" is ticked by the same rule as
    // on the General page and is saved as "1".
    options->AddField("Save Last GUI Layout", "7", 1);
    EXPECT_EQ(first.AddOption("Save Last GUI Layout"), 1);
    EXPECT_EQ(first.AddOption("Minimize To System Tray"), 1);
    EXPECT_EQ(first.GetOptionList()->topLevelItem(0)->checkState(0), Qt::Checked);
    // This option was written as "0" by the General page above, so its row starts unticked and the
    // tick is a real change.
    first.GetOptionList()->topLevelItem(1)->setCheckState(0, Qt::Checked);
    first.GetSaveButton()->click();
    EXPECT_EQ(first.result(), QDialog::Accepted);
    first.UpdateConfig();
    EXPECT_STREQ(options->GetField("Save Last GUI Layout"), "1");
    EXPECT_STREQ(options->GetField("Minimize To System Tray"), "1");
}

TEST(GuiHbkOptionsPages, ExcludePageEditsItsListAndSavesItWhole)
{
    Configs c;
    FakePrompt prompt;
    TRV_ConfigObj* dirs = c.User.GetExcludeDirs();
    dirs->Clear();
    dirs->AddField("/data/cache", "", 1);
    dirs->AddField("$RECYCLE", "", 1);
    TRV_HbkOptionsTabExclude page(nullptr, &c.User);
    page.FillTab();
    ASSERT_EQ(page.GetList()->topLevelItemCount(), 2);
    // Arms one reply for the next input dialog, so it has to be called before the button or slot
    // that opens it. The text is captured as a pointer, which is enough for the string literals
    // passed here.
    auto answer = [](const char* text) {
        OnNextModal<TRV_CommandInputDlg>([text](TRV_CommandInputDlg* dialog) {
            dialog->GetEntry()->setText(text);
            dialog->Accept();
            // If Accept leaves the dialog open, nobody else would close it, exec() would not
            // return and the test would hang.
            if (dialog->isVisible())
                dialog->reject();
        });
    };
    // The same path is refused; another letter case is another path here.
    answer("/data/cache");
    page.GetAddButton()->click();
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, "The specified exclude directory already exists.");
    answer("/data/Cache");
    page.GetAddButton()->click();
    answer("");
    page.GetAddButton()->click();
    // Two rows were loaded and three additions tried. The duplicate and the empty name add
    // nothing, which leaves "/data/Cache" as the third row.
    ASSERT_EQ(page.GetList()->topLevelItemCount(), 3);
    ASSERT_EQ(prompt.Messages.size(), 2u);
    EXPECT_EQ(prompt.Messages[1].Text, "Directory name is empty.");
    // An edit to itself changes nothing and says nothing.
    page.GetList()->setCurrentItem(page.GetList()->topLevelItem(2));
    answer("/data/Cache");
    // The row being edited must not count as its own duplicate, or this would raise the "already
    // exists" message a third time round.
    page.EditExcludeDir();
    EXPECT_EQ(prompt.Messages.size(), 2u);
    EXPECT_EQ(page.GetList()->topLevelItem(2)->text(1), "/data/Cache");
    answer("$TEMP");
    page.EditExcludeDir();
    EXPECT_EQ(page.GetList()->topLevelItem(2)->text(1), "$TEMP");
    // Del removes the selected row, keeping the order of the rest.
    page.GetList()->setCurrentItem(page.GetList()->topLevelItem(0));
    page.GetDelButton()->click();
    page.UpdateConfig();
    // The rows were "/data/cache", "$RECYCLE" and "$TEMP", and the first was deleted. The stored
    // list is replaced by the two that remain, not added to.
    ASSERT_EQ(dirs->GetFieldCount(), 2u);
    TRV_Field* field = nullptr;
    dirs->GetFieldByIndex(0, &field);
    EXPECT_STREQ(field->GetName(), "$RECYCLE");
    dirs->GetFieldByIndex(1, &field);
    EXPECT_STREQ(field->GetName(), "$TEMP");
    // Clearing the rows alone is an edit of the page. The stored list becomes empty with the
    // UpdateConfig that follows.
    page.DeleteAllExcludeDirs();
    page.UpdateConfig();
    EXPECT_EQ(dirs->GetFieldCount(), 0u);
}

TEST(GuiHbkOptionsPages, UsersPageAddsAccountsWithVerifiersOnly)
{
    Configs c;
    FakePrompt prompt;
    TRV_HbkUserList* users = c.User.GetUserList();
    TRV_HbkUser* admin = nullptr;
    ASSERT_EQ(users->AddUser("admin", "adm1n-pw", 0x3FFF, &admin), 1);
    // The page is told which account is in use by its identifier. That is what later makes it
    // refuse to delete "admin".
    TRV_HbkOptionsTabUsers page(nullptr, &c.Config, &c.User, &c.Params, admin->GetUserId());
    page.FillTab();
    ASSERT_EQ(page.GetList()->topLevelItemCount(), 1);

    // No permission ticked: refused, the dialog stays open; then accepted.
    OnNextModal<TRV_HbkUserDlg>([&](TRV_HbkUserDlg* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Add User");
        // There is one row for each permission bit: 0x3FFF, given to "admin" above, has fourteen
        // bits set.
        EXPECT_EQ(dialog->GetPermissionList()->topLevelItemCount(), 14);
        EXPECT_EQ(dialog->GetPermissionList()->topLevelItem(0)->text(1), "Allow User To Add Commands");
        EXPECT_EQ(dialog->GetPermissions(), 1u);  // a new account starts as a viewer
        EXPECT_EQ(dialog->GetPasswordEdit()->echoMode(), QLineEdit::Password);
        dialog->GetUserNameEdit()->setText("operator");
        dialog->GetPasswordEdit()->setText("0per-pw");
        // Without the viewer tick of a new account the permissions are 0, which OK has to refuse.
        dialog->UnselectAll();
        dialog->GetOkButton()->click();
        EXPECT_TRUE(dialog->isVisible());
        // A double click on a row's text ticks it.
        QTreeWidgetItem* view = dialog->GetPermissionList()->topLevelItem(4);
        dialog->GetPermissionList()->setCurrentItem(view);
        // The slot is called with column 1, the text, and not column 0, which holds the box. Row 4
        // is the permission with value 1, as the check of the added account shows, so rows do not
        // follow the order of the bits.
        dialog->PermissionClicked(view, 1);
        dialog->GetOkButton()->click();
    });
    // The click returns once the handler has closed the dialog, so the message and the new row can
    // be checked right after it. It also means that the locals captured by reference are still
    // alive in the handler.
    page.GetAddButton()->click();
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, "Select at least one user permission.");
    ASSERT_EQ(page.GetList()->topLevelItemCount(), 2);
    TRV_HbkUser* added = nullptr;
    ASSERT_EQ(users->GetUser("operator", &added), 1);
    EXPECT_EQ(added->GetPermissions(), 1u);
    // The account does not hold the typed password in readable form, so it cannot be compared as
    // text. CheckPassword is the way to test it.
    EXPECT_EQ(std::string(added->GetPassword()).find("0per-pw"), std::string::npos);
    EXPECT_EQ(added->CheckPassword("0per-pw"), 1);

    // Editing keeps the name and, with the stand-in untouched, the password.
    page.GetList()->setCurrentItem(page.GetList()->topLevelItem(1));
    OnNextModal<TRV_HbkUserDlg>([&](TRV_HbkUserDlg* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Edit User");
        EXPECT_TRUE(dialog->GetUserNameEdit()->isReadOnly());
        // The password field is filled with something other than the stored verifier. Left
        // untouched, it must not be taken for a new password.
        EXPECT_NE(dialog->GetPasswordEdit()->text().toStdString(), std::string(added->GetPassword()));
        dialog->SelectAll();
        dialog->GetOkButton()->click();
    });
    page.GetEditButton()->click();
    // The change is seen through the pointer fetched earlier, so editing alters the account in
    // place and does not replace it.
    EXPECT_EQ(added->GetPermissions(), 0x3FFFu);
    EXPECT_EQ(added->CheckPassword("0per-pw"), 1);

    // The account in use cannot be deleted; another one after a Yes.
    page.GetList()->setCurrentItem(page.GetList()->topLevelItem(0));
    page.GetDeleteButton()->click();
    ASSERT_EQ(prompt.Messages.size(), 2u);
    EXPECT_EQ(prompt.Messages[1].Text,
              "Cannot delete the currently active user account.\nLogin using a different user account and try again.");
    page.GetList()->setCurrentItem(page.GetList()->topLevelItem(1));
    // The answer has to be set before the click, because the question is asked and answered inside
    // it. The question is recorded as a message too.
    prompt.Answer = QMessageBox::Yes;
    page.GetDeleteButton()->click();
    EXPECT_EQ(prompt.Messages.back().Text, "Are you sure you want to delete user - operator");
    // The account is looked up by name and no longer through "added", since it has just been
    // deleted.
    EXPECT_EQ(users->IsUserExists("operator"), 0);
    EXPECT_EQ(page.GetList()->topLevelItemCount(), 1);
}

TEST(GuiHbkOptionsPages, ShortcutCaptureRefusesTakenSequences)
{
    Configs c;
    c.User.ValidateShortcuts(1);
    TRV_HbkShortcutList* shortcuts = c.User.GetKeyboardShortcuts();
    ASSERT_GT(shortcuts->Count(), 0u);
    TRV_KeyCommand* first = shortcuts->GetHead()->m_Item;
    // The key is copied into a string because the page later gives this command another one, and
    // the last check needs the original.
    const std::string firstKey = first->GetKey();
    TRV_ShortcutDlg dialog(nullptr, &c.User, first->GetDescription(), firstKey.c_str());
    EXPECT_EQ(dialog.size(), QSize(360, 124));
    // OK stays disabled until a free sequence has been captured, so the dialog cannot be accepted
    // with nothing new.
    EXPECT_FALSE(dialog.GetOkButton()->isEnabled());
    struct Case {
        int Key;
        Qt::KeyboardModifiers Modifiers;
        // Code 1 goes with an available sequence and 4 with one that cannot be taken. OK follows
        // it: enabled for 1, disabled for 4.
        uint32_t Code;
        bool Ok;
    } cases[] = {
        {Qt::Key_F9, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier, 1, true},
        {Qt::Key_CapsLock, Qt::NoModifier, 1, true},  // ignored: nothing changes
        {Qt::Key_Escape, Qt::NoModifier, 4, false},   // a built-in command's key
        {Qt::Key_F9, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::KeypadModifier, 1, true},
        {0xE9, Qt::NoModifier, 1, true},  // a national letter is ignored
    };
    // The order of the cases matters, since an ignored key keeps the state of the case before it.
    // Caps Lock keeps the 1 of the first F9, and Escape turns it into 4. F9 with the keypad
    // modifier brings back 1, and the letter 0xE9 keeps that.
    for (const Case& test : cases) {
        dialog.CaptureKey(test.Key, test.Modifiers);
        EXPECT_EQ(dialog.GetStatusLabel()->GetStatusCode(), test.Code) << test.Key;
        EXPECT_EQ(dialog.GetOkButton()->isEnabled(), test.Ok) << test.Key;
    }
    // The sequence is the one from the F9 cases. The keypad modifier has been dropped from it, and
    // the ignored letter did not replace it.
    EXPECT_STREQ(dialog.GetNewKey(), "Ctrl+Alt+Shift+F9");
    EXPECT_NE(std::string(dialog.GetStatusLabel()->GetStatusText()).find("is available"), std::string::npos);
    // The current key of the command is named as such.
    QKeySequence current = QKeySequence::fromString(QString::fromStdString(firstKey), QKeySequence::NativeText);
    dialog.CaptureKey(current[0].key(), current[0].keyboardModifiers());
    // The command's own key has the same code as a key taken by another command. The text alone
    // tells the two apart.
    EXPECT_EQ(dialog.GetStatusLabel()->GetStatusCode(), 4u);
    EXPECT_NE(std::string(dialog.GetStatusLabel()->GetStatusText()).find("is the current shortcut"), std::string::npos);
    EXPECT_EQ(dialog.GetHintLabel()->text(), "Press another key sequence");

    // The page gives the captured key to the command and to the list entry.
    FakePrompt prompt;
    TRV_HbkOptionsTabS page(nullptr, &c.User);
    page.FillTab();
    // No row is current yet, so the page asks for one instead of opening the capture dialog.
    page.GetEditButton()->click();
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, "Select a shortcut to edit.");
    page.GetList()->setCurrentItem(page.GetList()->topLevelItem(0));
    // The combination differs from the one tried above, which was captured but never given to a
    // command.
    OnNextModal<TRV_ShortcutDlg>([](TRV_ShortcutDlg* capture) {
        capture->CaptureKey(Qt::Key_F9, Qt::ControlModifier | Qt::AltModifier);
        capture->GetOkButton()->click();
    });
    page.EditShortcut();
    EXPECT_STREQ(first->GetKey(), "Ctrl+Alt+F9");
    // The list finds its entries by key, so the entry has to change together with the command. If
    // one were left behind, a lookup by the new key would fail.
    EXPECT_NE(shortcuts->GetListItem("Ctrl+Alt+F9"), nullptr);
    EXPECT_EQ(page.GetList()->topLevelItem(0)->text(2), "Ctrl+Alt+F9");
    // Like the edit before it, the reset reaches the configuration without a call to UpdateConfig.
    // The head is fetched again instead of using "first", so the check also holds if the reset
    // builds new entries.
    page.GetResetButton()->click();
    EXPECT_STREQ(shortcuts->GetHead()->m_Item->GetKey(), firstKey.c_str());
}

// A picture of every page, filled from a configuration with values in each.
TEST(GuiHbkOptionsScreenshot, EveryPage)
{
    Configs c;
    c.User.SetUserName("harbrook-service");
    c.User.SetPassword("s3rvice-pw");
    c.User.SetEnableOdbc(1);
    c.User.SetOdbcDataSource(("Driver=SQLite3;Database=" + c.Dir.Path() + "/reports.db").c_str());
    c.User.SetOdbcUser("harbrook");
    c.User.SetEnableEmail(1);
    c.User.SetEmailServer("smtp.example.org");
    c.User.SetEmailAddress("harbrook@example.org");
    c.User.GetExcludeDirs()->AddField("/var/cache", "", 1);
    c.User.GetExcludeDirs()->AddField("$RECYCLE.BIN", "", 1);
    c.User.ValidateShortcuts(1);
    TRV_HbkUser* user = nullptr;
    c.User.GetUserList()->AddUser("admin", "adm1n-pw", 0x3FFF, &user);
    // The same pointer is passed twice, so it ends up at "operator", whose two permission bits in
    // 0x401 fill the account dialog pictured below.
    c.User.GetUserList()->AddUser("operator", "0per-pw", 0x401, &user);
    TRV_HbkOptionsDlg dialog(nullptr, &c.Config, &c.User, &c.Params, 0xFFF, 0);
    dialog.FillDialog();
    for (int i = 0; i < dialog.GetPageList()->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = dialog.GetPageList()->topLevelItem(i);
        dialog.GetPageList()->setCurrentItem(row);
        // Making a row current does not switch the page, so the slot behind a click is called
        // directly before each picture.
        dialog.TabSelected(row, 1);
        // The file name is built from the page name in lower case, so "E-Mail" gives
        // "options-e-mail".
        std::string name = "options-" + row->text(1).toLower().toStdString();
        TakeScreenshot(&dialog, name.c_str());
    }
    TRV_HbkUserDlg account(nullptr, 1);
    account.FillDialog(user);
    TakeScreenshot(&account, "options-user-account-dialog");
    TRV_KeyCommand* command = c.User.GetKeyboardShortcuts()->GetHead()->m_Item;
    TRV_ShortcutDlg capture(nullptr, &c.User, command->GetDescription(), command->GetKey());
    // Escape belongs to a built-in command, so the picture shows the dialog with a refused key.
    capture.CaptureKey(Qt::Key_Escape, Qt::NoModifier);
    TakeScreenshot(&capture, "options-shortcut-dialog");
    TRV_FirstStartDlg first(nullptr, &c.Config, &c.User);
    for (const char* name : {"Show Main Toolbar", "Save Last GUI Layout", "Minimize To System Tray", "Start Minimized"})
        first.AddOption(name);
    TakeScreenshot(&first, "initial-configuration-dialog");
}

// The PostgreSQL fields: a stored connection string of the driver shows as
// its parts and is written back the same; an ODBC source of another form
// stays text; the first empty or unusable part is refused by name.
TEST(GuiHbkOptionsPages, DatabasePagePostgreSqlFields)
{
    {
        Configs c;
        c.User.SetEnableOdbc(1);
        // The fill takes this string apart into the server "db.example", the port 5433 and the
        // database "reports". It also selects kind 1, the PostgreSQL fields, and hides the plain
        // source text.
        c.User.SetOdbcDataSource("Driver=PostgreSQL Unicode;Server=db.example;Port=5433;Database=reports;");
        c.User.SetOdbcUser("harbrook");
        c.User.SetOdbcPassword("db-pw");
        TRV_HbkOptionsTabD page(nullptr, &c.Config, &c.User, &c.Params);
        page.FillTab();
        EXPECT_EQ(page.GetSourceKindBox()->currentIndex(), 1);
        EXPECT_TRUE(page.GetDataSourceEdit()->isHidden());
        EXPECT_EQ(page.GetPgServerEdit()->text(), "db.example");
        EXPECT_EQ(page.GetPgPortEdit()->value(), 5433);
        EXPECT_EQ(page.GetPgDatabaseEdit()->text(), "reports");
        EXPECT_EQ(page.Validate(), 1);
        // The spaces around the name are trimmed when the string is put together again, so
        // Database=history is stored while server and port stay as they were.
        page.GetPgDatabaseEdit()->setText(" history ");
        EXPECT_EQ(page.UpdateConfig(), 1);
        EXPECT_STREQ(c.User.GetOdbcDataSource(),
                     "Driver=PostgreSQL Unicode;Server=db.example;Port=5433;Database=history;");
        // Back to an ODBC source: the text as typed.
        page.GetSourceKindBox()->setCurrentIndex(0);
        EXPECT_FALSE(page.GetDataSourceEdit()->isHidden());
        EXPECT_TRUE(page.GetPgServerEdit()->isHidden());
        page.GetDataSourceEdit()->setText("DSN=reports");
        page.UpdateConfig();
        EXPECT_STREQ(c.User.GetOdbcDataSource(), "DSN=reports");
        // The refill proves that the kind is worked out from the stored string: "DSN=reports" is
        // not of the PostgreSQL form, so kind 0 is selected.
        page.FillTab();
        EXPECT_EQ(page.GetSourceKindBox()->currentIndex(), 0);
        EXPECT_EQ(page.GetDataSourceEdit()->text(), "DSN=reports");
    }
    struct Case {
        const char* Server;
        const char* Database;
        const char* User;
        const char* Password;
        // The rows follow the order of the checks: server, database, then user and password. A
        // database of one space counts as empty. A server of "db;Uid=admin" would end the Server
        // part at the semicolon and add a Uid part of its own to the connection string, so those
        // characters are refused.
        const char* Text;
    } cases[] = {
        {"", "reports", "u", "p", "PostgreSQL server is empty."},
        {"db", " ", "u", "p", "PostgreSQL database is empty."},
        {"db;Uid=admin", "reports", "u", "p", "PostgreSQL server and database names cannot hold ';', '{' or '}'."},
        {"db", "reports", "", "p", "ODBC user name is empty."},
        {"db", "reports", "u", "", "ODBC user password is empty."},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.Text);
        Configs c;
        FakePrompt prompt;
        TRV_HbkOptionsTabD page(nullptr, &c.Config, &c.User, &c.Params);
        page.FillTab();
        page.GetEnableCheck()->click();
        // Index 1 makes Validate look at the PostgreSQL fields. With index 0 it would complain
        // about the empty source text instead.
        page.GetSourceKindBox()->setCurrentIndex(1);
        page.GetPgServerEdit()->setText(row.Server);
        page.GetPgDatabaseEdit()->setText(row.Database);
        page.GetUserEdit()->setText(row.User);
        page.GetPasswordEdit()->setText(row.Password);
        EXPECT_EQ(page.Validate(), 0);
        ASSERT_EQ(prompt.Messages.size(), 1u);
        EXPECT_EQ(prompt.Messages[0].Title, "Warning");
        EXPECT_EQ(prompt.Messages[0].Text, row.Text);
    }
}

// Verify connects with the typed values, on a real SQLite file through ODBC
// and on a data source that does not exist; nothing is saved by it.
TEST(GuiHbkOptionsPages, DatabaseVerifyConnectsWithTheTypedSource)
{
    Configs c;
    FakePrompt prompt;
    TRV_HbkOptionsTabD page(nullptr, &c.Config, &c.User, &c.Params);
    page.FillTab();
    EXPECT_FALSE(page.GetVerifyButton()->isEnabled());
    // The database is disabled by default, so one click turns it on, and its signal enables the
    // Verify button.
    page.GetEnableCheck()->click();
    ASSERT_TRUE(page.GetVerifyButton()->isEnabled());
    EXPECT_EQ(page.GetPasswordEdit()->echoMode(), QLineEdit::Password);
    page.GetDataSourceEdit()->setText(QString::fromStdString("Driver=SQLite3;Database=" + c.Dir.Path() + "/reports.db"));
    page.GetUserEdit()->setText("harbrook");
    page.GetPasswordEdit()->setText("db-pw");
    page.GetVerifyButton()->click();
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Title, "Message");
    EXPECT_EQ(prompt.Messages[0].Text, "Successfully connected to the specified ODBC data source.");
    page.GetDataSourceEdit()->setText("Harbrook No Such Source");
    page.GetVerifyButton()->click();
    ASSERT_EQ(prompt.Messages.size(), 2u);
    EXPECT_EQ(prompt.Messages[1].Title, "Error");
    EXPECT_EQ(prompt.Messages[1].Icon, QMessageBox::Critical);
    // What follows this heading is the explanation of the failed connection, which can differ
    // between systems. The test therefore compares the heading and asks only that some text comes
    // after it.
    const std::string head = "Unable to connect to the specified ODBC data source:\n\n";
    ASSERT_GT(prompt.Messages[1].Text.size(), head.size());
    EXPECT_EQ(prompt.Messages[1].Text.substr(0, head.size()), head);
    // Clear asks twice; a No leaves the database alone and opens nothing.
    prompt.Answer = QMessageBox::No;
    page.GetClearButton()->click();
    // Two messages were there before, so a single question was added: the No to the first one ends
    // it, and the second is not asked.
    EXPECT_EQ(prompt.Messages.size(), 3u);
    // The box was ticked and a source typed, but UpdateConfig was never called, so the
    // configuration still has its defaults.
    EXPECT_EQ(c.User.GetEnableOdbc(), 0);
    EXPECT_STREQ(c.User.GetOdbcDataSource(), "");
}
