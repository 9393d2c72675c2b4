// The file verbs of every result window, one table: each window opens over
// a small report with a row chosen whose item is on disk, and every verb its
// menus list runs on that item while it is there and once it is gone. The
// same verb does the same in every window: "Open File With ..." offers the
// chooser, the location opens in the file manager, the properties show the
// item's pages, and a gone item is said to be gone.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDialog>
#include <QMenu>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "monitor/TRV_MonProcessDlg.h"
#include "monitor/TRV_MonView.h"
#include "classify/TRV_ClsFilesDlg.h"
#include "classify/TRV_ClsFilesView.h"
#include "classify/TRV_ClsResultsModel.h"
#include "classify/TRV_ClsView.h"
#include "classify/TRV_HbkClsDlg.h"
#include "classify/TRV_ClsFileList.h"
#include "clsmodel/TRV_ClsResultsGroup.h"
#include "zip/TRV_PZipResultsDlg.h"
#include "zip/TRV_PZipResultsView.h"
#include "dup/TRV_DupActionProc.h"
#include "dup/TRV_DupPreviewDlg.h"
#include "dup/TRV_DupSetDlg.h"
#include "filetools/TRV_FilePropDlg.h"
#include "integrity/TRV_HashSigPropDlg.h"
#include "integrity/TRV_HbkHashDlg.h"
#include "guiviews/classify/ClsReportFixture.h"
#include "guiviews/zip/PZipTestSupport.h"
#include "guiviews/dup/DupReportFixture.h"
#include "guiviews/integrity/HashReportFixture.h"
#include "guiviews/size/SizeReportFixture.h"
#include "guiwidgets/GuiTest.h"
#include "guiwidgets/UrlCatcher.h"
#include "libhbk/SearchViewTestSupport.h"
#include "monitor/TRV_MonReport.h"
#include "text/TRV_Time.h"
#include "results/TRV_FileVerbs.h"
#include "search/TRV_SearchResultsDlg.h"
#include "search/TRV_SearchResultsModel.h"
#include "search/TRV_SearchResultsView.h"
#include "size/TRV_HbkSizeDlg.h"
#include "size/TRV_SizeDirsDlg.h"
#include "size/TRV_SizeFilesDlg.h"
#include "size/TRV_SizeView.h"
#include "size/TRV_SizeViewModel.h"

namespace {

// The report fixtures of the window tests, as data a case holds.
template <class Fixture>
struct Data : Fixture {
    // GoogleTest declares TestBody as pure virtual, so this empty body is what lets a fixture be
    // created as an ordinary object with make_shared. The framework does not run such an object,
    // so its SetUp has to be called by the opener that creates it.
    void TestBody() override {}
};

// An open window over its data: the window goes first.
struct Opened {
    // Members are destroyed in reverse order of declaration, so this one has to stay above Window:
    // the window holds raw pointers into the data. The void type lets one field hold every kind of
    // data struct, and the shared_ptr still runs the destructor of the type it was made with.
    std::shared_ptr<void> Held;
    std::unique_ptr<QWidget> Window;
    // Not deleted here: it is the pointer the window's GetFileVerbs() returned, to be used only
    // while Opened is alive.
    TRV_FileVerbs* Verbs = nullptr;
};

// Takes ownership of the raw window pointer the opener created with new. It is deleted later as a
// QWidget, which works for each window type because QWidget's destructor is virtual.
template <class Window>
Opened Hold(std::shared_ptr<void> data, Window* window, TRV_FileVerbs* verbs)
{
    Opened opened;
    opened.Held = std::move(data);
    opened.Window.reset(window);
    opened.Verbs = verbs;
    return opened;
}

// ASSERT_TRUE needs a void function and leaves only that function, so after a timeout the opener
// still goes on to choose its row. The failure is recorded all the same.
template <class Window>
void WaitBuilt(Window* window)
{
    ASSERT_TRUE(WaitUntil([&] { return !window->IsUpdating(); }));
}

// Selects the top list's row whose path column names a file.
void SelectFileRow(QTreeWidget* view, int column)
{
    // Takes the first match from the top, and rows whose text is not an existing regular file,
    // directories included, are passed over. With no match the selection stays as it was, which
    // the table test then notices because it demands exactly one selected path.
    for (int i = 0; i < view->topLevelItemCount(); ++i) {
        if (std::filesystem::is_regular_file(view->topLevelItem(i)->text(column).toStdString())) {
            view->setCurrentItem(view->topLevelItem(i));
            return;
        }
    }
}

// The disk space window on the second row of the top directory (a file).
Opened OpenSize()
{
    auto data = std::make_shared<Data<space_test::SizeReportFixture>>();
    data->SetUp();
    auto* window = new TRV_HbkSizeDlg(nullptr, &data->Config, &data->User, &data->Params, nullptr, &data->Report, 0);
    // Has to come before the index is asked for: a model without rows gives an invalid index, and
    // no row would be chosen.
    EXPECT_EQ(window->UpdateDialog(), 1);
    // Rows and columns count from zero, so index(1, 1) is the second row.
    window->GetSizeView()->setCurrentIndex(window->GetSizeModel()->index(1, 1));
    return Hold(data, window, window->GetFileVerbs());
}

Opened OpenTopDirectories()
{
    auto data = std::make_shared<Data<space_test::SizeReportFixture>>();
    data->SetUp();
    auto* window = new TRV_SizeDirsDlg(nullptr, &data->Config, &data->User, &data->Params);
    EXPECT_EQ(window->Init(&data->Report, nullptr), 1);
    // Init may return while the list is still being built, so the row is chosen only after the
    // window reports that it is no longer updating.
    WaitBuilt(window);
    // Picked by position, since SelectFileRow accepts only regular files and would pass over every
    // directory. This is the case that gives the table test a directory to work on.
    window->GetView()->setCurrentItem(window->GetView()->topLevelItem(1));
    return Hold(data, window, window->GetFileVerbs());
}

Opened OpenTopFiles()
{
    auto data = std::make_shared<Data<space_test::SizeReportFixture>>();
    data->SetUp();
    auto* window = new TRV_SizeFilesDlg(nullptr, &data->Config, &data->User, &data->Params, nullptr, nullptr);
    EXPECT_EQ(window->Init(&data->Report, nullptr, 0, nullptr), 1);
    WaitBuilt(window);
    SelectFileRow(window->GetView(), 1);
    return Hold(data, window, window->GetFileVerbs());
}

struct DupData : Data<dup_test::DupReportFixture> {
    // Belongs to the derived part, so it is destroyed before the Config, User and Report of the
    // base, whose addresses it was given.
    std::unique_ptr<TRV_DupActionProc> Executor;
};

Opened OpenDuplicatePreview()
{
    auto data = std::make_shared<DupData>();
    data->SetUp();
    // The selection and the action type are set on the set first, then the report's counters are
    // updated, and only then is the executor initialised from the report. The preview window is
    // handed the executor instead of the report, so what it lists depends on this order.
    data->Set->SelectNewestDuplicates();
    data->Set->SetActionType(2);
    data->Report.UpdateSelectedCounters();
    data->Executor = std::make_unique<TRV_DupActionProc>(&data->Config, &data->User, nullptr);
    EXPECT_EQ(data->Executor->Init(&data->Report), 1);
    auto* window = new TRV_DupPreviewDlg(nullptr, &data->Config, &data->User, nullptr, data->Executor.get());
    window->FillDialog();
    SelectFileRow(window->GetView(), 1);
    return Hold(data, window, window->GetFileVerbs());
}

Opened OpenDuplicateSet()
{
    auto data = std::make_shared<DupData>();
    data->SetUp();
    // Unlike the preview, this window takes the report and the set directly, so no executor is
    // created and no duplicates are selected beforehand.
    auto* window = new TRV_DupSetDlg(nullptr, &data->Config, &data->User, nullptr, &data->Report, data->Set);
    window->InitDialog();
    SelectFileRow(window->GetView(), 1);
    return Hold(data, window, window->GetFileVerbs());
}

// The classification window showing one class's files.
Opened OpenClassification()
{
    auto data = std::make_shared<Data<cls_test::ClsReportFixture>>();
    data->SetUp();
    auto* window = new TRV_HbkClsDlg(nullptr, &data->Config, &data->User, nullptr, nullptr, &data->Report, 0);
    EXPECT_EQ(window->UpdateDialog(), 1);
    // The group has to be opened before the class inside it, and the model is asked for its first
    // row only after both clicks, when it stands for the files of that class.
    EXPECT_EQ(window->GroupClicked("Data and Configuration"), 1);
    EXPECT_EQ(window->ClassClicked("Data Files"), 1);
    window->GetView()->setCurrentIndex(window->GetModel()->index(0, 1));
    return Hold(data, window, window->GetFileVerbs());
}

struct TopFilesData : Data<cls_test::ClsReportFixture> {
    // Kept with the data because the window receives only a raw pointer to it. As a derived member
    // it is destroyed before the Config and User it points to.
    std::unique_ptr<TRV_ClsFileList> List;
};

Opened OpenClassificationTopFiles()
{
    auto data = std::make_shared<TopFilesData>();
    data->SetUp();
    data->List = std::make_unique<TRV_ClsFileList>(&data->Config, &data->User, TRV_CLS_TOP_FILES_DEFAULT);
    TRV_List<TRV_ClsResultsGroup*> groups;
    // Follows m_Next from the head until null and collects each group's pointer, so that DoProcess
    // runs over all groups of the report. An empty group list simply leaves groups empty.
    for (auto* node = data->Report.GetResultsModule()->GetGroupList()->GetHead(); node; node = node->m_Next)
        groups.AddItemToTail(node->m_Item);
    // The list is worked out before the window exists, because FillDialog shows what is in it.
    EXPECT_EQ(data->List->DoProcess(&data->Report, &groups, nullptr, 0), 1);
    auto* window = new TRV_ClsFilesDlg(nullptr, &data->Config, &data->User, nullptr, nullptr, data->List.get());
    EXPECT_EQ(window->FillDialog(), 1);
    SelectFileRow(window->GetView(), 1);
    return Hold(data, window, window->GetFileVerbs());
}

Opened OpenSearchResults()
{
    auto data = std::make_shared<SearchViewSetup>();
    data->Dir.WriteFile("found.txt", "12345678");
    // The result is entered by hand instead of by running a search. Its size of 8 matches the
    // eight characters just written, and the file really exists, as the table test requires of
    // every chosen item.
    AddSearchResults(&data->Report, {{data->Dir.Path(), "found.txt", 8}});
    auto* window = new TRV_SearchResultsDlg(nullptr, &data->Product, &data->User, &data->Params, nullptr,
                                            &data->Report);
    EXPECT_EQ(window->UpdateDialog(), 1);
    // The row may arrive after UpdateDialog has returned, so the index is taken only once the
    // model has its one row.
    EXPECT_TRUE(WaitUntil([&] { return window->GetResultsModel()->rowCount() == 1; }));
    window->GetResultsView()->setCurrentIndex(window->GetResultsModel()->index(0, 1));
    return Hold(data, window, window->GetFileVerbs());
}

struct PZipData : PZipReportSetup {
    TempDir Dir;
};

Opened OpenCompressionPreview()
{
    auto data = std::make_shared<PZipData>();
    data->MadeHere();
    // The file gets 4000 characters so that its real size agrees with the 4000 passed to Offer
    // below.
    const std::string file = data->Dir.WriteFile("big.log", std::string(4000, 'l'));
    data->Offer(file.c_str(), 4000, 400);
    auto* window = new TRV_PZipResultsDlg(nullptr, &data->Product, &data->User, &data->Params, &data->Report, nullptr);
    window->UpdateDialog();
    // The condition processes pending events itself, so queued work that adds the row can run
    // between two checks.
    EXPECT_TRUE(WaitUntil([&] {
        QApplication::processEvents();
        return window->GetView()->topLevelItemCount() == 1;
    }));
    // EXPECT_TRUE does not stop the function, so after a timeout the list may still be empty. In
    // that case no row is chosen, and the table test ends at its check for one selected path.
    if (window->GetView()->topLevelItemCount())
        window->GetView()->setCurrentItem(window->GetView()->topLevelItem(0));
    return Hold(data, window, window->GetFileVerbs());
}

// Members are built in the order written, and User and Report are given the addresses of those
// above them, so the order matters. Dir comes first and is therefore removed last, after the
// report that uses it as data directory.
struct MonData {
    TempDir Dir;
    TRV_HbkConfig Config{23};
    TRV_ConfigObj Params{"Params", nullptr};
    TRV_HbkConfigUser User{&Config, &Params};
    TRV_MonReport Report{&Config, &User, &Params};
};

Opened OpenChangeMonitor()
{
    auto data = std::make_shared<MonData>();
    data->User.SetDataDirectory(data->Dir.Path().c_str());
    data->Dir.WriteFile("changed.txt", "changed");
    tagTRV_MONITOR_CHANGE* record = nullptr;
    // The change is recorded directly, without a monitor running. The 7 is the length of the text
    // "changed" written to the file above.
    EXPECT_EQ(data->Report.AddChange(data->Dir.Path().c_str(), "changed.txt", "carol", TRV_MON_MODIFIED, 0, 7,
                                     TRV_GetAbsTime(), &record),
              1);
    auto* window = new TRV_MonProcessDlg(nullptr, &data->Config, &data->User, &data->Params, nullptr, nullptr,
                                         &data->Report, 0);
    EXPECT_EQ(window->UpdateDialog(), 1);
    EXPECT_TRUE(WaitUntil([&] { return window->GetChangeList()->topLevelItemCount() == 1; }));
    if (window->GetChangeList()->topLevelItemCount())
        window->GetChangeList()->setCurrentItem(window->GetChangeList()->topLevelItem(0));
    return Hold(data, window, window->GetFileVerbs());
}

Opened OpenHashSignatures()
{
    auto data = std::make_shared<Data<hash_test::HashWindowFixture>>();
    data->HashTree();
    auto* window = new TRV_HbkHashDlg(nullptr, &data->Config, &data->User, nullptr, &data->Report);
    EXPECT_EQ(window->UpdateDialog(), 1);
    // Only row number 1 is passed, as the table test works on a single selected item. The
    // selection follows UpdateDialog, which fills the window.
    hash_test::HashWindowFixture::Select(*window, {1});
    return Hold(data, window, window->GetFileVerbs());
}

// What one run of a verb showed.
struct Seen {
    std::vector<std::string> Opened;    // addresses handed to the desktop
    // An entry reads like "TRV_FilePropDlg: 1 File Selected" for a properties dialog and is the
    // bare class name for others, in the order in which they opened.
    std::vector<std::string> Dialogs;   // class of each dialog, and a properties dialog's heading
    std::vector<std::string> Messages;  // texts of the message boxes
    // Empty when the verb copied no text, because RunVerb clears the clipboard first.
    std::string Clipboard;
};

// Runs the verb, answering every question Yes and closing every dialog
// (the first one photographed under the name, when one is given).
Seen RunVerb(TRV_FileVerbs* verbs, const char* verb, const char* picture = nullptr)
{
    Seen seen;
    UrlCatcher catcher;
    FakePrompt prompt;
    // A report not checked against this computer is used as it is.
    prompt.Answer = QMessageBox::Yes;
    // Without this, text left by an earlier verb could satisfy the check of a later one, as
    // CopyNames and CopyDetails run on the same item.
    QApplication::clipboard()->clear();
    // Has to be in place before Run is called: a modal dialog blocks inside Run until it is
    // closed, and this callback is what closes it.
    ModalDriver driver([&](QWidget* modal) {
        // (The signature properties dialog has no meta-object of its own.)
        std::string shown = dynamic_cast<TRV_HashSigPropDlg*>(modal) ? "TRV_HashSigPropDlg"
                                                                     : modal->metaObject()->className();
        // The heading is added because the class name alone cannot tell one selected file from a
        // directory or from several files.
        if (auto* properties = dynamic_cast<TRV_FilePropDlg*>(modal))
            shown += std::string(": ") + properties->GetSelectString();
        if (picture && seen.Dialogs.empty())
            TakeScreenshot(modal, picture);
        // Added after the picture is taken, so that the list is still empty for the first dialog
        // and only that one is photographed.
        seen.Dialogs.push_back(shown);
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
    });
    // Run returns 1 whenever the verb is known, also for an item that is gone: that outcome is
    // seen in the messages, not in the return value.
    EXPECT_EQ(verbs->Run(verb), 1);
    seen.Opened = catcher.Opened;
    for (const FakePrompt::Asked& asked : prompt.Messages)
        seen.Messages.push_back(asked.Text);
    seen.Clipboard = QApplication::clipboard()->text().toStdString();
    return seen;
}

// Opens the window's context menu and takes its picture.
void ShootMenu(const std::function<void(QContextMenuEvent*)>& open, const char* name)
{
    // Queued before the menu opens, because a menu run modally does not return until it is closed.
    // The timer fires inside the menu's own event loop, takes the picture and closes the menu,
    // which lets the call to open return.
    QTimer::singleShot(0, [name] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        TakeScreenshot(menu, name);
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(5, 5));
    open(&event);
}

// Matches any part of an entry, so a class name alone finds an entry that also carries a heading,
// and a message can be recognised by its opening words.
bool Has(const std::vector<std::string>& list, const std::string& text)
{
    for (const std::string& item : list) {
        if (item.find(text) != std::string::npos)
            return true;
    }
    return false;
}

std::string FileUrl(const std::string& path)
{
    return QUrl::fromLocalFile(QString::fromStdString(path)).toString().toStdString();
}

}  // namespace

TEST(FileVerbs, EveryResultWindowsVerbsActOnItsItemAndSayWhenItIsGone)
{
    // Window, how it opens on its row, the verbs its menus list, and the
    // dialog its properties show (the search lists a result's own).
    struct Case {
        const char* Window;
        std::function<Opened()> Open;
        // Run in this order, twice over, on the same open window.
        std::vector<const char*> Verbs;
        // Compared as a part of the recorded entry. Its beginning also decides what is expected
        // for a gone item, see the Properties branch.
        const char* PropertiesDialog;
    } cases[] = {
        {"disk space", OpenSize,
         {"Open", "OpenWith", "OpenLocation", "ExportToDatabase", "CopyNames", "CopyDetails", "Properties"},
         "TRV_FilePropDlg: 1 File Selected"},
        {"top directories", OpenTopDirectories, {"OpenLocation", "ExportToDatabase", "CopyDetails", "Properties"},
         "TRV_FilePropDlg: 1 Directory Selected"},
        {"top files", OpenTopFiles, {"OpenWith", "OpenLocation", "ExportToDatabase", "CopyDetails", "Properties"},
         "TRV_FilePropDlg: 1 File Selected"},
        {"duplicate preview", OpenDuplicatePreview, {"OpenWith", "Properties"}, "TRV_FilePropDlg: 1 File Selected"},
        {"duplicate set", OpenDuplicateSet, {"OpenWith", "OpenLocation", "Properties"},
         "TRV_FilePropDlg: 1 File Selected"},
        {"classification", OpenClassification,
         {"OpenWith", "OpenLocation", "ExportToDatabase", "CopyNames", "CopyDetails", "Properties"},
         "TRV_FilePropDlg: 1 File Selected"},
        {"classification top files", OpenClassificationTopFiles,
         {"OpenWith", "OpenLocation", "ExportToDatabase", "CopyDetails", "Properties"},
         "TRV_FilePropDlg: 1 File Selected"},
        {"search results", OpenSearchResults,
         {"OpenWith", "OpenLocation", "ExportToDatabase", "CopyDetails", "CopyNames", "Properties"},
         "TRV_SearchResultDlg"},
        {"compression preview", OpenCompressionPreview, {"OpenWith", "OpenLocation", "Properties"},
         "TRV_FilePropDlg: 1 File Selected"},
        {"hash signatures", OpenHashSignatures, {"OpenLocation", "Properties"}, "TRV_HashSigPropDlg"},
        {"change monitor", OpenChangeMonitor,
         {"OpenWith", "OpenLocation", "ExportToDatabase", "CopyDetails", "CopyNames", "Properties"},
         "TRV_FilePropDlg: 1 File Selected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Window);
        Opened opened = c.Open();
        // An ASSERT here ends the whole test, so the windows further down the table are not tried.
        // The EXPECT checks below let the remaining verbs and windows run.
        ASSERT_NE(opened.Verbs, nullptr);
        const std::vector<std::string> paths = opened.Verbs->SelectedPaths();
        ASSERT_EQ(paths.size(), 1u);
        const std::string path = paths.front();
        ASSERT_TRUE(std::filesystem::exists(path)) << path;
        // Asked while the item is still there; once it has been renamed the answer would be false
        // for a directory too.
        const bool directory = std::filesystem::is_directory(path);
        const std::string parent = std::filesystem::path(path).parent_path().string();
        const std::string name = std::filesystem::path(path).filename().string();
        if (auto* top = dynamic_cast<TRV_SizeFilesDlg*>(opened.Window.get()))
            ShootMenu([&](QContextMenuEvent* event) { top->ContextEvent(event); }, "file_verbs_top_files_menu");
        if (auto* search = dynamic_cast<TRV_SearchResultsDlg*>(opened.Window.get()))
            ShootMenu([&](QContextMenuEvent* event) { search->ContextMenuEvent(event); }, "file_verbs_search_menu");
        // The first pass has the item on disk, the second has it gone. The window stays open with
        // its row chosen, so the second pass shows how a verb deals with a path that has since
        // become stale.
        for (int gone = 0; gone <= 1; ++gone) {
            // Renamed instead of deleted, so that the same item, a directory with its contents
            // included, can be put back after the pass.
            if (gone)
                std::filesystem::rename(path, path + ".away");
            for (const char* verb : c.Verbs) {
                SCOPED_TRACE(std::string(verb) + (gone ? " on a gone item" : " on an item on disk"));
                // Every window offers the same chooser, so one picture of it is enough.
                const bool chooser = !gone && std::string(c.Window) == "classification top files" &&
                                     std::string(verb) == "OpenWith";
                const Seen seen = RunVerb(opened.Verbs, verb, chooser ? "file_verbs_open_with_chooser" : nullptr);
                const std::string verbName = verb;
                if (verbName == "Open") {
                    if (gone)
                        EXPECT_TRUE(Has(seen.Messages, TRV_FileVerbs::kFileMissing));
                    else
                        EXPECT_EQ(seen.Opened, std::vector<std::string>{FileUrl(path)});
                } else if (verbName == "OpenWith") {
                    if (gone) {
                        EXPECT_TRUE(Has(seen.Messages, TRV_FileVerbs::kFileMissing));
                        EXPECT_FALSE(Has(seen.Dialogs, "TRV_OpenWithDlg"));
                    } else {
                        // The chooser, never the default program.
                        EXPECT_TRUE(Has(seen.Dialogs, "TRV_OpenWithDlg"));
                        EXPECT_TRUE(seen.Opened.empty());
                    }
                } else if (verbName == "OpenLocation") {
                    // A file's location is its directory, there or not; a
                    // directory is its own until it is gone.
                    const std::string location = directory && !gone ? path : parent;
                    // Compares the whole list, so a second address opened by the same verb would
                    // fail as well.
                    EXPECT_EQ(seen.Opened, std::vector<std::string>{FileUrl(location)});
                } else if (verbName == "CopyNames") {
                    // The names verb has to give the full path, while the details verb below only
                    // has to mention the file name. Both must work for a gone item too, since they
                    // need only what the row shows.
                    EXPECT_NE(seen.Clipboard.find(path), std::string::npos) << seen.Clipboard;
                } else if (verbName == "CopyDetails") {
                    EXPECT_NE(seen.Clipboard.find(name), std::string::npos) << seen.Clipboard;
                } else if (verbName == "ExportToDatabase") {
                    // No database is set up here.
                    EXPECT_TRUE(Has(seen.Messages, "In order to enable database export"));
                } else if (verbName == "Properties") {
                    // rfind with position 0 tests only the beginning. "TRV_FilePropDlg: 1 File
                    // Selected" gives 0, so the dialog is the shared one; "TRV_SearchResultDlg"
                    // gives npos, so it is the window's own. An own dialog is expected to open
                    // even for a gone item, while the shared one gives way to a message.
                    const bool ownDialog = std::string(c.PropertiesDialog).rfind("TRV_FilePropDlg", 0) != 0;
                    if (gone && !ownDialog) {
                        EXPECT_TRUE(Has(seen.Messages, TRV_FileVerbs::kItemMissing));
                        EXPECT_TRUE(seen.Dialogs.empty());
                    } else {
                        EXPECT_TRUE(Has(seen.Dialogs, c.PropertiesDialog));
                    }
                }
            }
            // Reached even when a check above failed, as EXPECT does not leave the loop. The data
            // of the case is thus torn down with its files under their first names.
            if (gone)
                std::filesystem::rename(path + ".away", path);
        }
    }
}

// Chooses the first three rows on top of the one OpenTopFiles already selected. The count of 3
// holds only if that row is among them, and the heading must change to the plural with the number.
TEST(FileVerbs, ASeveralFileSelectionShowsThePropertiesOfThemAll)
{
    Opened opened = OpenTopFiles();
    QTreeWidget* view = static_cast<TRV_SizeFilesDlg*>(opened.Window.get())->GetView();
    // Guards the loop below, where topLevelItem would return null for a row that does not exist
    // and the call on it would crash.
    ASSERT_GE(view->topLevelItemCount(), 3);
    for (int i = 0; i < 3; ++i)
        view->topLevelItem(i)->setSelected(true);
    EXPECT_EQ(opened.Verbs->SelectedPaths().size(), 3u);
    const Seen seen = RunVerb(opened.Verbs, "Properties");
    EXPECT_TRUE(Has(seen.Dialogs, "TRV_FilePropDlg: 3 Files Selected"));
}

TEST(FileVerbs, AMenuListsTheVerbsByNameInTheWindowsWords)
{
    QWidget window;
    // The selection callback returns no paths at all, so the menu's entries are shown to depend on
    // the names and bindings alone, not on a chosen item.
    TRV_FileVerbs verbs(&window, [] { return std::vector<std::string>(); }, nullptr, nullptr, nullptr);
    // Gives this verb a body of the window's own. ExportToDatabase gets none, which is the
    // difference the expected menu shows.
    verbs.Bind("CopyDetails", [] {});
    QMenu menu;
    // An entry is a verb's name, a name with the window's own wording, or "-" for a separator. Of
    // the seven given here five appear: ExportToDatabase has no binding and NoSuchVerb is unknown.
    verbs.AddTo(&menu, {"OpenWith", {"OpenLocation", "Open Containing Folder ..."}, "-", "ExportToDatabase",
                        "CopyDetails", "NoSuchVerb", "Properties"},
                1);
    std::vector<std::string> shown;
    for (QAction* action : menu.actions())
        shown.push_back(action->isSeparator() ? "-" : action->text().toStdString());
    // A verb whose doing is the window's own is left out when the window
    // gave none, and so is a name no row has.
    EXPECT_EQ(shown, (std::vector<std::string>{"Open With ...", "Open Containing Folder ...", "-",
                                               "Copy Details To Clipboard ...", "Properties ..."}));
    // Fixes the full set of verbs and their order, so a verb added to or moved within the table
    // has to be changed here too.
    EXPECT_EQ(TRV_FileVerbs::Names(), (std::vector<std::string>{"Open", "OpenWith", "OpenLocation", "CopyNames",
                                                                "CopyDetails", "ExportToDatabase", "Properties"}));
    // An unknown name is reported by 0, against the 1 that RunVerb expects for each known verb.
    EXPECT_EQ(verbs.Run("NoSuchVerb"), 0);
}
