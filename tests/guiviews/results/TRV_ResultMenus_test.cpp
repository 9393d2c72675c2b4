// The context menus of the disk space window, top directories and top
// files over a report the utility made, of the duplicate preview and the
// duplicate set dialog over a small duplicates report, of the
// classification window over the utility's classification and of the
// search results window: per window and row kind, every entry in order,
// which of them read-only mode disables, and the properties entry opening
// the properties dialog of the row's path.
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "classify/TRV_ClsResultsModel.h"
#include "classify/TRV_ClsView.h"
#include "classify/TRV_HbkClsDlg.h"
#include "dup/TRV_DupActionProc.h"
#include "dup/TRV_DupPreviewDlg.h"
#include "dup/TRV_DupSetDlg.h"
#include "filetools/TRV_FilePropDlg.h"
#include "guiviews/dup/DupReportFixture.h"
#include "guiviews/size/SizeReportFixture.h"
#include "guiviews/classify/ClsReportFixture.h"
#include "guiwidgets/GuiTest.h"
#include "libhbk/SearchViewTestSupport.h"
#include "search/TRV_SearchResultsDlg.h"
#include "search/TRV_SearchResultsModel.h"
#include "size/TRV_HbkSizeDlg.h"
#include "size/TRV_SizeDirsDlg.h"
#include "size/TRV_SizeFilesDlg.h"
#include "size/TRV_SizeView.h"
#include "size/TRV_SizeViewModel.h"

namespace {

// What the menu showed: "-" for a separator, "!" before a disabled entry;
// and the heading of the properties dialog that "Properties ..." opened
// (empty when none opened).
struct Shown {
    // Kept in menu order, so comparing the whole list also catches an entry that is missing, added
    // or moved.
    std::vector<std::string> Entries;
    std::string Properties;
};

// Opens the menu, reads it, closes it and triggers its properties entry
// with a handler that closes the properties dialog once it shows.
Shown ReadMenu(const std::function<void(QContextMenuEvent*)>& open)
{
    // The handlers below hold this local by reference, so they have to be finished before ReadMenu
    // returns.
    Shown shown;
    // Queued before the menu opens, because open() stays in the menu's event loop until the menu
    // closes; the reading runs from inside that loop.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // A failed assertion leaves only this handler. ReadMenu still returns, with an empty list,
        // and the test is marked as failed.
        ASSERT_NE(menu, nullptr);
        QAction* properties = nullptr;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator()) {
                shown.Entries.push_back("-");
                continue;
            }
            // The brackets around the choice are needed, since + binds tighter than ?:. A disabled
            // "Delete ..." is recorded as "!Delete ...".
            shown.Entries.push_back((action->isEnabled() ? "" : "!") + action->text().toStdString());
            // The match is on the full text. "File Properties ..." is the preview's wording, while
            // "View Result Properties ..." of the search window does not match and is not opened.
            if (action->text() == "Properties ..." || action->text() == "File Properties ...")
                properties = action;
        }
        // The popup goes away before the trigger, so that it is not in front of the dialog that
        // opens next.
        menu->close();
        // A menu without such an entry leaves the heading empty, which is what the category rows
        // and the search window expect.
        if (!properties)
            return;
        // The timer has no parent and has to outlive this handler's block, so it lives on the heap
        // and frees itself. deleteLater is used because it is still delivering its own signal at
        // that moment.
        auto* timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, [timer, &shown] {
            auto* dialog = dynamic_cast<TRV_FilePropDlg*>(QApplication::activeModalWidget());
            // The dialog may not be up at the first tick, or another modal window may be in front;
            // the repeating timer then simply tries again.
            if (!dialog || !dialog->isVisible())
                return;
            timer->stop();
            timer->deleteLater();
            // The heading is copied before reject(), because the dialog may be gone once it has
            // closed.
            shown.Properties = dialog->GetSelectString();
            dialog->reject();
        });
        // Has to start before the trigger: the properties dialog is modal and keeps trigger() from
        // returning, so only a timer already running can close it.
        timer->start(20);
        properties->trigger();
    });
    // The point is the same for each window and row. The disk space cases still get different
    // menus for rows 0 and 1, so the current row set by the test decides, not the position.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(5, 5));
    open(&event);
    return shown;
}

struct MenuFixture : space_test::SizeReportFixture {
    // Serves both top lists, which share only the IsUpdating() call and no type named here.
    template <class Window>
    static void WaitDone(Window& window)
    {
        // The assertion ends this helper and not the calling test, which goes on with the rows
        // there are.
        ASSERT_TRUE(WaitUntil([&] { return !window.IsUpdating(); }));
    }
};

using Entries = std::vector<std::string>;

// The disk space window's entries below the open entries of the row.
Entries SizeCommon(int readOnly)
{
    // The prefix is the mark ReadMenu puts before a disabled entry, so read-only mode turns
    // "Delete ..." into "!Delete ...". Entries that only read or export the report carry no prefix
    // and stay enabled.
    const std::string off = readOnly ? "!" : "";
    return {"-",
            "Classify Files ...",
            "Search Files ...",
            "-",
            off + "Copy To Directory ...",
            off + "Move To Directory ...",
            "-",
            off + "File Compression ...",
            off + "Compression Preview ...",
            "-",
            off + "Delete ...",
            "-",
            "Export To SQL Database ...",
            "Copy Names To Clipboard ...",
            "Copy Details To Clipboard ...",
            "-",
            "View Report Details ...",
            "Properties ..."};
}

// The head is taken by value, so shared lists such as dirOpen are not changed by joining.
Entries Join(Entries head, const Entries& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

}  // namespace

TEST_F(MenuFixture, EachResultWindowOffersItsEntries)
{
    // In the size view row 0 is a directory and row 1 a file, and only these first entries differ
    // between the two.
    const Entries dirOpen = {"Open Directory ...", "Open Directory in File Manager ..."};
    const Entries fileOpen = {"Open File ...", "Open File With ...", "Open File Location in File Manager ..."};
    // A function of the mode, because the copy, move, compress and delete entries change with it.
    auto topFiles = [](int readOnly) {
        const std::string off = readOnly ? "!" : "";
        return Entries{"Open File With ...",
                       "Open Location in File Manager ...",
                       "-",
                       "Export To SQL Database ...",
                       "Copy To Clipboard",
                       "-",
                       off + "Copy To Directory ...",
                       off + "Move To Directory ...",
                       "-",
                       off + "Compress and Copy To ...",
                       off + "Compress and Move To ...",
                       "-",
                       "Compare Files ...",
                       off + "Delete Files ...",
                       "-",
                       "Properties ..."};
    };
    // A plain list is enough here: no entry changes a file, so both modes expect the same menu.
    const Entries topDirs = {"Open Directory In File Manager ...",
                             "-",
                             "Export To SQL Database ...",
                             "Copy To Clipboard",
                             "-",
                             "Properties ..."};
    // Window, row (of the disk space window's size view, or of the top
    // list), read-only mode, the entries, the properties heading.
    struct Case {
        // Picks the branch in the loop below; a name other than "size" or "dirs" leads to the top
        // files window.
        const char* Window;
        int Row;
        int ReadOnly;
        Entries Expected;
        const char* Properties;
    } cases[] = {
        {"size", 0, 0, Join(dirOpen, SizeCommon(0)), "1 Directory Selected"},
        {"size", 1, 0, Join(fileOpen, SizeCommon(0)), "1 File Selected"},
        {"size", 1, 1, Join(fileOpen, SizeCommon(1)), "1 File Selected"},
        {"dirs", 1, 0, topDirs, "1 Directory Selected"},
        {"dirs", 1, 1, topDirs, "1 Directory Selected"},
        {"files", 0, 0, topFiles(0), "1 File Selected"},
        {"files", 0, 1, topFiles(1), "1 File Selected"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Window) + " row " + std::to_string(c.Row) + " read-only " +
                     std::to_string(c.ReadOnly));
        // Set before the window is built, so the window sees the mode from its start.
        Config.SetReadOnlyMode(c.ReadOnly);
        Shown shown;
        if (std::string(c.Window) == "size") {
            TRV_HbkSizeDlg window(nullptr, &Config, &User, &Params, nullptr, &Report, 0);
            // The model has to be filled first; an index asked for earlier would be invalid and
            // leave no current row.
            ASSERT_EQ(window.UpdateDialog(), 1);
            window.GetSizeView()->setCurrentIndex(window.GetSizeModel()->index(c.Row, 1));
            shown = ReadMenu([&](QContextMenuEvent* event) { window.ContextMenuEvent(event); });
        } else if (std::string(c.Window) == "dirs") {
            TRV_SizeDirsDlg window(nullptr, &Config, &User, &Params);
            ASSERT_EQ(window.Init(&Report, nullptr), 1);
            // Init only begins filling the list. The row is looked up after the update has ended,
            // since topLevelItem gives null for a row that is not there yet.
            WaitDone(window);
            window.GetView()->setCurrentItem(window.GetView()->topLevelItem(c.Row));
            shown = ReadMenu([&](QContextMenuEvent* event) { window.ContextEvent(event); });
        } else {
            TRV_SizeFilesDlg window(nullptr, &Config, &User, &Params, nullptr, nullptr);
            ASSERT_EQ(window.Init(&Report, nullptr, 0, nullptr), 1);
            WaitDone(window);
            // The same order as for the directories: initialise, wait, choose the row, then open
            // the menu.
            window.GetView()->setCurrentItem(window.GetView()->topLevelItem(c.Row));
            shown = ReadMenu([&](QContextMenuEvent* event) { window.ContextEvent(event); });
        }
        EXPECT_EQ(shown.Entries, c.Expected);
        EXPECT_EQ(shown.Properties, c.Properties);
    }
    // Takes back the read-only mode that the last case left behind.
    Config.SetReadOnlyMode(0);
}

TEST_F(MenuFixture, ADoubleClickOnATopFileOpensItsProperties)
{
    TRV_SizeFilesDlg window(nullptr, &Config, &User, &Params, nullptr, nullptr);
    ASSERT_EQ(window.Init(&Report, nullptr, 0, nullptr), 1);
    WaitDone(window);
    QTreeWidget* view = window.GetView();
    ASSERT_GE(view->topLevelItemCount(), 1);
    view->setCurrentItem(view->topLevelItem(0));
    // Stays empty when no dialog opens, which fails the comparison at the end.
    std::string heading;
    // Started before the double click for the same reason as in ReadMenu: the signal's handler
    // stays in the modal dialog until this timer rejects it.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, &heading] {
        auto* dialog = dynamic_cast<TRV_FilePropDlg*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        heading = dialog->GetSelectString();
        dialog->reject();
    });
    timer->start(20);
    // The signal is emitted directly, so the test covers what the window does on a double click
    // and needs no mouse position.
    emit view->itemDoubleClicked(view->topLevelItem(0), 1);
    EXPECT_EQ(heading, "1 File Selected");
}

using DupMenuFixture = dup_test::DupReportFixture;

TEST_F(DupMenuFixture, ThePreviewAndTheSetDialogOfferTheirEntries)
{
    // The preview's entries only concern the selection and the properties, so both modes expect
    // this one list with nothing disabled.
    const Entries preview = {"Open With ...", "-", "Select Actions", "Unselect Actions", "-", "File Properties ..."};
    const Entries setHead = {"Open With ...", "Open File Location in File Manager ..."};
    // Offered on a row that is not the original; the last case, on the original's own row, expects
    // the menu without these entries.
    const Entries copyRow = {"-", "Set as Original File", "-", "Select File", "Unselect File"};
    const Entries setTail = {"-", "Select Newest Files as Duplicates", "Select Oldest Files as Duplicates", "-",
                             "Select All Files", "Unselect All Files", "-", "Properties ..."};
    // Window, row, whether the set has its first file as original (the
    // menu then opens on the original's row), read-only mode, the entries.
    struct Case {
        const char* Window;
        int Row;
        int Original;
        int ReadOnly;
        Entries Expected;
    } cases[] = {
        {"preview", 0, 0, 0, preview},
        {"preview", 0, 0, 1, preview},
        {"set", 1, 0, 0, Join(Join(setHead, copyRow), setTail)},
        {"set", 1, 0, 1, Join(Join(setHead, copyRow), setTail)},
        {"set", 0, 1, 0, Join(setHead, setTail)},
    };
    // The set dialog asks whether a report not checked against the disk
    // may be used before it opens properties.
    FakePrompt prompt;
    // With a refusal the properties dialog would stay closed and the heading would be empty.
    prompt.Answer = QMessageBox::Yes;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Window) + " row " + std::to_string(c.Row) + " original " +
                     std::to_string(c.Original) + " read-only " + std::to_string(c.ReadOnly));
        Config.SetReadOnlyMode(c.ReadOnly);
        // The set is shared by the cases, so the original is set or cleared each time; null means
        // that no file is the original.
        Set->SetOriginalFile(c.Original ? Set->GetFileList()->GetHead()->m_Item : nullptr);
        Shown shown;
        if (std::string(c.Window) == "preview") {
            // The order matters: files are selected and given an action, the report's counters are
            // brought up to date, and only then is the executor set up from the report for the
            // preview to list.
            Set->SelectNewestDuplicates();
            Set->SetActionType(2);
            Report.UpdateSelectedCounters();
            TRV_DupActionProc executor(&Config, &User, nullptr);
            ASSERT_EQ(executor.Init(&Report), 1);
            TRV_DupPreviewDlg window(nullptr, &Config, &User, nullptr, &executor);
            window.FillDialog();
            // A row beyond the end would give a null item and clear the current row, so the count
            // is checked first.
            ASSERT_GT(window.GetView()->topLevelItemCount(), c.Row);
            window.GetView()->setCurrentItem(window.GetView()->topLevelItem(c.Row));
            shown = ReadMenu([&](QContextMenuEvent* event) { window.ContextMenuEvent(event); });
        } else {
            TRV_DupSetDlg window(nullptr, &Config, &User, nullptr, &Report, Set);
            window.InitDialog();
            ASSERT_GT(window.GetView()->topLevelItemCount(), c.Row);
            // This row stands when the set has no original; the loop below then ends before its
            // first pass.
            QTreeWidgetItem* row = window.GetView()->topLevelItem(c.Row);
            // The original's own row, wherever the list shows it.
            for (int i = 0; c.Original && i < window.GetView()->topLevelItemCount(); ++i) {
                QTreeWidgetItem* item = window.GetView()->topLevelItem(i);
                // Each row carries its file's address as a number in column 0, so the original is
                // found by identity and not by name, which duplicates may share.
                if (item->data(0, Qt::UserRole).value<quintptr>() == reinterpret_cast<quintptr>(Set->GetOriginalFile()))
                    row = item;
            }
            window.GetView()->setCurrentItem(row);
            shown = ReadMenu([&](QContextMenuEvent* event) { window.ContextMenuEvent(event); });
        }
        EXPECT_EQ(shown.Entries, c.Expected);
        EXPECT_EQ(shown.Properties, "1 File Selected");
    }
    Config.SetReadOnlyMode(0);
}

using ClsMenuFixture = cls_test::ClsReportFixture;

TEST_F(ClsMenuFixture, TheClassificationAndSearchWindowsOfferTheirEntries)
{
    // This block ends with a separator because the row's entries follow it, whereas SizeCommon
    // begins with one because there the row's entries come first.
    auto clsCommon = [](int readOnly) {
        const std::string off = readOnly ? "!" : "";
        return Entries{"Search ...",
                       "Analyze ...",
                       "Top Files ...",
                       "-",
                       off + "Copy Files To ...",
                       off + "Move Files To ...",
                       "-",
                       off + "Compress Files ...",
                       "-",
                       off + "Compress and Copy To ...",
                       off + "Compress and Move To ...",
                       "-",
                       off + "Link To ...",
                       "-",
                       off + "Delete Files ...",
                       "-"};
    };
    // Used for groups and for classes alike. Without a properties entry ReadMenu opens nothing, so
    // these cases expect an empty heading.
    const Entries categoryRow = {"Export To SQL Database", "Copy Details To Clipboard ...", "Open Category ..."};
    const Entries fileRow = {"Open With ...",
                             "Open File Location ...",
                             "-",
                             "Export To SQL Database",
                             "Copy File Names To Clipboard ...",
                             "Copy Details To Clipboard ...",
                             "-",
                             "Properties ..."};
    // Exporting, copying text and viewing stay enabled in read-only mode; the entries that write,
    // move or remove files are the ones marked.
    auto search = [](int readOnly) {
        const std::string off = readOnly ? "!" : "";
        return Entries{"Open With ...",
                       "Open Location in File Manager ...",
                       "-",
                       off + "Copy To Directory ...",
                       off + "Move To Directory ...",
                       "-",
                       off + "Compress and Copy To ...",
                       off + "Compress and Move To ...",
                       "-",
                       "Export Results To SQL Database ...",
                       "Copy Details To Clipboard ...",
                       "Copy Names To Clipboard ...",
                       "-",
                       "View Result Properties ...",
                       "View Report Details ...",
                       "Hash Signatures ...",
                       "-",
                       off + "Delete ..."};
    };
    // Window and the rows it shows (the top groups, a group's classes, a
    // class's files; the search results), read-only mode, the entries and
    // the properties heading.
    struct Case {
        const char* Window;
        // How deep the classification window is opened before the menu is read; the search cases
        // leave it empty and do not use it.
        const char* Scope;
        int ReadOnly;
        Entries Expected;
        const char* Properties;
    } cases[] = {
        {"cls", "groups", 0, Join(clsCommon(0), categoryRow), ""},
        {"cls", "groups", 1, Join(clsCommon(1), categoryRow), ""},
        {"cls", "classes", 1, Join(clsCommon(1), categoryRow), ""},
        {"cls", "files", 0, Join(clsCommon(0), fileRow), "1 File Selected"},
        {"cls", "files", 1, Join(clsCommon(1), fileRow), "1 File Selected"},
        {"search", "", 0, search(0), ""},
        {"search", "", 1, search(1), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Window) + " " + c.Scope + " read-only " + std::to_string(c.ReadOnly));
        Shown shown;
        if (std::string(c.Window) == "cls") {
            Config.SetReadOnlyMode(c.ReadOnly);
            TRV_HbkClsDlg window(nullptr, &Config, &User, nullptr, nullptr, &Report, 0);
            ASSERT_EQ(window.UpdateDialog(), 1);
            // Each level is reached through the one above: "classes" takes only this step, while
            // "files" takes this one and the class click after it, and "groups" takes neither.
            if (std::string(c.Scope) != "groups") {
                ASSERT_EQ(window.GroupClicked("Data and Configuration"), 1);
            }
            if (std::string(c.Scope) == "files") {
                ASSERT_EQ(window.ClassClicked("Data Files"), 1);
            }
            // The current row is the first one of whichever level is shown, so that level must not
            // be empty.
            ASSERT_GT(window.GetModel()->rowCount(), 0);
            window.GetView()->setCurrentIndex(window.GetModel()->index(0, 1));
            shown = ReadMenu([&](QContextMenuEvent* event) { window.ContextMenuEvent(event); });
        } else {
            // The search window runs on its own setup, so the mode goes into setup.Product and the
            // fixture's Config plays no part in this branch.
            SearchViewSetup setup;
            setup.Product.SetReadOnlyMode(c.ReadOnly);
            // One result is enough, and it fixes the row count the wait below looks for.
            AddSearchResults(&setup.Report, {{setup.Dir.Path(), "found.txt", 8}});
            TRV_SearchResultsDlg window(nullptr, &setup.Product, &setup.User, &setup.Params, nullptr, &setup.Report);
            ASSERT_EQ(window.UpdateDialog(), 1);
            // The rows may arrive after UpdateDialog has returned, so the menu is opened only once
            // the single result is in the model.
            ASSERT_TRUE(WaitUntil([&] { return window.GetResultsModel()->rowCount() == 1; }));
            shown = ReadMenu([&](QContextMenuEvent* event) { window.ContextMenuEvent(event); });
        }
        EXPECT_EQ(shown.Entries, c.Expected);
        // Of the rows in the table only the files of a class have a path to show, so only they
        // expect "1 File Selected".
        EXPECT_EQ(shown.Properties, c.Properties);
    }
    Config.SetReadOnlyMode(0);
}
