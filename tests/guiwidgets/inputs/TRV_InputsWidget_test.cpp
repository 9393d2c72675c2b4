// The inputs panel and its input dialog: menus by mode, adding, loading
// from a list file, editing, deleting and the write-back to the host.
#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "guiwidgets/GuiTest.h"
#include "commands/TRV_Command.h"
#include "configobj/TRV_ConfigObj.h"
#include "controls/TRV_ToolButton.h"
#include "inputs/TRV_CommandInputDlg.h"
#include "inputs/TRV_DirEntryDlg.h"
#include "inputs/TRV_InputDlg.h"
#include "inputs/TRV_InputsWidget.h"
#include "net/TRV_ShareMounts.h"
#include "support/TempDir.h"

namespace {

// Types into the next modal input dialog and presses its "Ok" (or Cancel).
void AnswerInputDialog(const QString& text, bool accept = true)
{
    // Queued before the call that opens the dialog and run by that dialog's own event loop. The
    // arguments are captured by value, since this function has returned by then. One call answers
    // one dialog.
    QTimer::singleShot(0, [text, accept] {
        auto* dialog = qobject_cast<TRV_InputDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->GetEntry()->setText(text);
        if (accept)
            dialog->Accept();
        else
            dialog->reject();
    });
}

std::vector<std::string> Rows(const TRV_InputsWidget& widget)
{
    // Each row becomes kind, blank and path, with 0 for a directory and 1 for a file, in the order
    // shown.
    std::vector<std::string> rows;
    for (int i = 0; i < widget.GetView()->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = widget.GetView()->topLevelItem(i);
        rows.push_back(std::to_string(item->data(0, Qt::UserRole).toInt()) + " " + item->text(1).toStdString());
    }
    return rows;
}

// Writes a separator as "|" and a disabled entry in brackets. A plain text in an expected list
// therefore also asserts that the entry is enabled.
std::vector<std::string> MenuTexts(QMenu* menu)
{
    std::vector<std::string> texts;
    for (QAction* action : menu->actions())
        texts.push_back(action->isSeparator() ? "|"
                        : action->isEnabled() ? action->text().toStdString()
                                              : "[" + action->text().toStdString() + "]");
    return texts;
}

}  // namespace

// Entries in brackets would be shown disabled.
TEST(GuiInputs, MenusFollowTheMode)
{
    struct Case {
        uint32_t Mode;
        std::vector<std::string> Add;
        std::vector<std::string> Context;
    };
    // The context menu is not simply the button's menu with more below it. In mode 0 loading from
    // a text file is offered in the context menu alone. In mode 3 the context menu has none of the
    // adding entries and begins with a separator, while the button still offers them.
    const Case cases[] = {
        {0,
         {"Add Input Directory ...", "Add Multiple Directories ...", "Add All Computer Hard Drives", "|",
          "Add Network Shares ...", "Add Servers or NAS Devices...", "Add All Servers on the Network"},
         {"Add Input Directory ...", "Add Multiple Directories ...", "Add All Computer Hard Drives",
          "Load Directories From Text File ...", "|", "Add Network Shares ...", "Add Servers or NAS Devices...",
          "Add All Servers on the Network", "|", "Edit ...", "|", "Delete", "Delete All"}},
        {1,
         {"Add Input Directory ...", "Add Multiple Files or Directories ...", "|",
          "Load Input Files From Text File ..."},
         {"Add Input Directory ...", "Add Multiple Files or Directories ...", "Load Input Files From Text File ...",
          "|", "Edit ...", "|", "Delete", "Delete All"}},
        {2,
         {"Add Directory ...", "Add Multiple Files or Directories ...", "|", "Load Files From Text File ..."},
         {"Add Directory ...", "Add Multiple Files or Directories ...", "Load Files From Text File ...", "|",
          "Edit ...", "|", "Delete", "Delete All"}},
        {3,
         {"Add Input Directory ...", "Add Multiple Files or Directories ...", "|",
          "Load Input Files From Text File ..."},
         {"|", "Edit ...", "|", "Delete", "Delete All"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Mode);
        TRV_InputsWidget widget(nullptr, nullptr, nullptr, nullptr, c.Mode);
        EXPECT_EQ(MenuTexts(widget.GetAddButton()->menu()), c.Add);
        // The menu is handed to the caller, who deletes it. It is declared after its parent widget
        // and so goes first, which takes it off the parent's list of children and avoids a second
        // deletion.
        std::unique_ptr<QMenu> context(widget.BuildContextMenu(&widget));
        EXPECT_EQ(MenuTexts(context.get()), c.Context);
        // The header does not depend on the mode.
        EXPECT_EQ(widget.GetView()->headerItem()->text(1).toStdString(), "Input Disks, Directories and Network Shares");
    }
}

TEST(GuiInputs, ListFileOfThreePathsGivesThreeRows)
{
    TempDir dir;
    std::string list = dir.Path() + "/inputs.txt";
    // Six lines come down to three rows. The UTF-8 byte order mark and the carriage returns must
    // not stick to a path, and "  /data//two/  " becomes /data/two. The blank line,
    // $ALL_LOCAL_DISKS and the second /data/one add nothing. The temporary stream closes at the
    // end of the statement, so the text is on disk before loading.
    std::ofstream(list) << "\xEF\xBB\xBF/data/one\r\n\n  /data//two/  \r\n$ALL_LOCAL_DISKS\n/data/Three\n/data/one\n";
    TRV_InputsWidget widget(nullptr, nullptr, nullptr, "Source", 1);
    int changed = 0;
    QObject::connect(&widget, &TRV_InputsWidget::InputsChanged, [&] { ++changed; });
    FakePrompt prompt;
    AnswerInputDialog(QString::fromStdString(list));
    widget.LoadFiles();
    EXPECT_TRUE(prompt.Messages.empty());
    // In mode 1 the loaded paths get kind 1. The test creates none of them, so loading does not
    // ask for them to exist.
    EXPECT_EQ(Rows(widget), (std::vector<std::string>{"1 /data/one", "1 /data/two", "1 /data/Three"}));
    // One signal for the whole file, not one for each row.
    EXPECT_EQ(changed, 1);
    EXPECT_EQ(widget.GetInputCount(), 3u);

    // A file that is not there is refused with the message.
    AnswerInputDialog(QString::fromStdString(dir.Path() + "/missing.txt"));
    widget.LoadFiles();
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Text, "The specified file does not exist.");
    // The failed load leaves the rows of the first one in place.
    EXPECT_EQ(widget.GetInputCount(), 3u);
}

TEST(GuiInputs, AddEditDeleteAndWriteBack)
{
    TempDir dir;
    TRV_InputsWidget widget(nullptr, nullptr, nullptr, nullptr, 0);
    int changed = 0;
    QObject::connect(&widget, &TRV_InputsWidget::InputsChanged, [&] { ++changed; });
    FakePrompt prompt;
    AnswerInputDialog(QString::fromStdString(dir.Path() + "/nothere"));
    // One queued answer is enough: after the warning the addition ends. A refused edit, further
    // down, opens its dialog again instead.
    widget.AddInputDirectory();
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Title, "Warning");
    EXPECT_EQ(prompt.Messages[0].Text, "The specified directory does not exist.");
    EXPECT_EQ(changed, 0);

    AnswerInputDialog(QString::fromStdString(dir.Path() + "/"));
    // The trailing slash is dropped before the path is stored, which is why the next entry without
    // it counts as the same directory.
    widget.AddInputDirectory();
    AnswerInputDialog(QString::fromStdString(dir.Path()));
    widget.AddInputDirectory();  // listed already: no second row, still a change
    EXPECT_EQ(Rows(widget), (std::vector<std::string>{"0 " + dir.Path()}));
    EXPECT_EQ(changed, 2);

    // An empty entry keeps the input dialog open with its message.
    {
        // The third argument chooses between directory and file wording. The fourth decides on the
        // browse button: with 0 there is none and its getter returns null.
        TRV_InputDlg dialog(nullptr, "Add Directory", 1, 1);
        dialog.Accept();
        // Accept was called without running the dialog, so the result is still the initial 0 if it
        // did not close.
        EXPECT_EQ(dialog.result(), 0);
        EXPECT_EQ(prompt.Messages.back().Text, "Directory is empty.");
        TRV_InputDlg file(nullptr, "Load", 0, 0);
        EXPECT_EQ(file.GetBrowseButton(), nullptr);
        file.Accept();
        EXPECT_EQ(prompt.Messages.back().Text, "File name is empty.");
    }

    // From the host's lists, edited, and back.
    TRV_List<unsigned long> dirs;
    TRV_List<unsigned long> files;
    dirs.AddItemToTail(0, "/srv/a");
    dirs.AddItemToTail(0, "$ALL_LOCAL_DISKS");
    files.AddItemToTail(0, "/srv/f.txt");
    // Replaces what was there: the row of the temporary directory is gone. Directories come before
    // files, and the host's entries, $ALL_LOCAL_DISKS among them, are taken as they are.
    widget.FillWidget(&dirs, &files);
    EXPECT_EQ(Rows(widget), (std::vector<std::string>{"0 /srv/a", "0 $ALL_LOCAL_DISKS", "1 /srv/f.txt"}));
    // A baseline for the count of messages raised by the edits that follow.
    size_t messages = prompt.Messages.size();
    widget.GetView()->clearSelection();
    // The current item is cleared along with the selection, so no row is left for the edit to work
    // on. No answer is queued, as no dialog opens in this case.
    widget.GetView()->setCurrentItem(nullptr);
    widget.EditInput();
    EXPECT_EQ(prompt.Messages.back().Text, "Select an item to edit.");
    widget.GetView()->setCurrentItem(widget.GetView()->topLevelItem(0));
    // Into a listed file path: refused, then cancelled.
    QTimer::singleShot(0, [] {
        auto* dialog = qobject_cast<TRV_InputDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->GetEntry()->setText("/srv/f.txt");
        dialog->Accept();
        // Queued from inside the first answer, after its Accept, so that it meets the dialog that
        // opens again after the refusal. Queued beside the first answer from outside, it could
        // fire while the first dialog is still up.
        AnswerInputDialog("", false);
    });
    widget.EditInput();
    EXPECT_EQ(prompt.Messages.back().Text, "The specified input directory is already in the list.");
    AnswerInputDialog("/srv/b");
    widget.EditInput();
    EXPECT_EQ(Rows(widget), (std::vector<std::string>{"0 /srv/b", "0 $ALL_LOCAL_DISKS", "1 /srv/f.txt"}));
    // Two messages since the baseline: nothing selected, and the clash with the file path.
    // Renaming to /srv/b raised none, although the test creates no such directory.
    EXPECT_EQ(prompt.Messages.size(), messages + 2);

    // Distinct letter case is a distinct path here.
    widget.GetView()->setCurrentItem(widget.GetView()->topLevelItem(0));
    AnswerInputDialog("/srv/B");
    widget.EditInput();
    EXPECT_EQ(Rows(widget)[0], "0 /srv/B");

    widget.GetView()->setCurrentItem(widget.GetView()->topLevelItem(0));
    // Together with the current row this selects both directories, so one call removes /srv/B and
    // $ALL_LOCAL_DISKS and leaves the file.
    widget.GetView()->topLevelItem(1)->setSelected(true);
    widget.DeleteInput();
    EXPECT_EQ(Rows(widget), (std::vector<std::string>{"1 /srv/f.txt"}));
    TRV_Command command(nullptr);
    // Two forms of the write-back are tested: this one fills the command's field lists, the one
    // below the plain lists the host passed in.
    widget.UpdateInputs(&command);
    EXPECT_EQ(command.GetInputDirs()->GetFieldCount(), 0u);
    EXPECT_TRUE(command.GetInputFiles()->IsFieldExists("/srv/f.txt"));
    // The lists that filled the widget are rewritten, not appended to: two directories went in and
    // none may remain.
    widget.UpdateInputs(&dirs, &files);
    EXPECT_EQ(dirs.Count(), 0u);
    ASSERT_EQ(files.Count(), 1u);
    EXPECT_STREQ(files.GetHead()->m_Name, "/srv/f.txt");
    widget.DeleteAllInputs();
    EXPECT_EQ(widget.GetInputCount(), 0u);
}

TEST(GuiInputs, InputDialogsRefuseEmptyEntriesAndMissingDirectories)
{
    TempDir dir;
    FakePrompt prompt;
    // The dialogs have different types and share no accepting method through QDialog, so each case
    // brings its own maker and its own press. The cast in Press must name the type that Make
    // creates.
    struct Case {
        std::function<QDialog*()> Make;
        std::function<void(QDialog*)> Press;
        const char* Message;
    };
    const Case cases[] = {
        {[] { return new TRV_CommandInputDlg(nullptr, "Add Input", 1, 1); },
         [](QDialog* d) { static_cast<TRV_CommandInputDlg*>(d)->Accept(); }, "Directory name is empty."},
        {[] { return new TRV_CommandInputDlg(nullptr, "Add Input", 0, 1); },
         [](QDialog* d) { static_cast<TRV_CommandInputDlg*>(d)->Accept(); }, "File name is empty."},
        {[] { return new TRV_DirEntryDlg(nullptr, "Move To", nullptr, 1); },
         [](QDialog* d) { static_cast<TRV_DirEntryDlg*>(d)->Accept(); }, "Please enter a directory."},
        {[&] { return new TRV_DirEntryDlg(nullptr, "Move To", (dir.Path() + "/gone").c_str(), 1); },
         [](QDialog* d) { static_cast<TRV_DirEntryDlg*>(d)->Accept(); }, "The specified directory does not exist."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Message);
        std::unique_ptr<QDialog> dialog(c.Make());
        // Emptied for each case, so the count of one below belongs to this dialog alone.
        prompt.Messages.clear();
        c.Press(dialog.get());
        // The dialog refused to close, so its result is still the initial 0.
        EXPECT_EQ(dialog->result(), 0);
        ASSERT_EQ(prompt.Messages.size(), 1u);
        EXPECT_EQ(prompt.Messages[0].Title, "Message");
        EXPECT_EQ(prompt.Messages[0].Text, c.Message);
    }
    // "..." in file mode hands the choice to the caller; Cancel keeps the
    // accept mode unset; spaces are an entry.
    TRV_CommandInputDlg file(nullptr, "Add Input", 0, 1);
    file.GetEntry()->setText("typed");
    // In file mode the button closes the dialog as accepted with its own accept mode, and the text
    // typed so far is kept. The caller has to look at the accept mode, since the result alone does
    // not tell this from "Ok".
    file.GetBrowseButton()->click();
    EXPECT_EQ(file.result(), QDialog::Accepted);
    EXPECT_EQ(file.GetAcceptMode(), TRV_INPUT_ACCEPT_BROWSE);
    EXPECT_EQ(file.GetEntry()->text().toStdString(), "typed");
    TRV_CommandInputDlg cancelled(nullptr, "Add Input", 1, 0);
    EXPECT_EQ(cancelled.GetBrowseButton(), nullptr);
    cancelled.reject();
    EXPECT_EQ(cancelled.GetAcceptMode(), TRV_INPUT_ACCEPT_NONE);
    TRV_CommandInputDlg spaces(nullptr, "Add Input", 1, 0);
    spaces.GetEntry()->setText("  ");
    // The check for an empty entry does not trim, so two blanks are accepted as a value.
    spaces.Accept();
    EXPECT_EQ(spaces.GetAcceptMode(), TRV_INPUT_ACCEPT_VALUE);
    char value[64];
    spaces.FillDialog("/a//b/");
    // The last argument chooses the form: 0 returns the text as entered, 1 the normalised path, so
    // "/a//b/" gives "/a/b".
    spaces.GetInputValue(value, sizeof(value), 0);
    EXPECT_STREQ(value, "/a//b/");
    spaces.GetInputValue(value, sizeof(value), 1);
    EXPECT_STREQ(value, "/a/b");
    TRV_DirEntryDlg existing(nullptr, "Move To", (dir.Path() + "//").c_str(), 1);
    existing.Accept();
    EXPECT_EQ(existing.result(), QDialog::Accepted);
    // Here the path is normalised without a flag: the two trailing slashes that passed Accept are
    // gone from the result.
    ASSERT_EQ(existing.GetData(value, sizeof(value)), 1);
    EXPECT_EQ(std::string(value), dir.Path());
}

TEST(GuiInputs, Screenshot)
{
    TRV_InputsWidget widget(nullptr, nullptr, nullptr, nullptr, 0);
    TRV_List<unsigned long> dirs;
    TRV_List<unsigned long> files;
    dirs.AddItemToTail(0, "/srv/projects");
    // After C++ escaping this is \\fileserver\public, a share in Windows notation, shown beside a
    // plain path and $ALL_LOCAL_DISKS.
    dirs.AddItemToTail(0, "\\\\fileserver\\public");
    dirs.AddItemToTail(0, "$ALL_LOCAL_DISKS");
    files.AddItemToTail(0, "/srv/archive/2025.tar");
    widget.FillWidget(&dirs, &files);
    widget.GetView()->setColumnWidth(1, 400);
    widget.resize(480, 160);
    TakeScreenshot(&widget, "inputs_widget");
    TRV_InputDlg dialog(nullptr, "Add Directory", 1, 1);
    dialog.FillDialog("/srv/projects");
    TakeScreenshot(&dialog, "input_dialog");
}

// "..." of the three input dialogs: the chooser's caption, its start in the
// user's directory, the normalised choice in the entry, and a cancelled
// chooser leaving the entry as it was.
TEST(GuiInputs, BrowseButtonsPutTheNormalisedChoiceIntoTheEntry)
{
    // Entry and Browse reach the line edit and the browse method of each dialog type, and must fit
    // the type that Make creates. A null Filter means the filter is not checked.
    struct Case {
        const char* Caption;
        std::function<QDialog*()> Make;
        std::function<QLineEdit*(QDialog*)> Entry;
        std::function<void(QDialog*)> Browse;
        const char* Filter;
    };
    const Case cases[] = {
        {"Select Directory", [] { return new TRV_InputDlg(nullptr, "Add Directory", 1, 1); },
         [](QDialog* d) { return static_cast<TRV_InputDlg*>(d)->GetEntry(); },
         [](QDialog* d) { static_cast<TRV_InputDlg*>(d)->BrowseInput(); }, nullptr},
        {"Select File",
         [] {
             // The filter has to be set before browsing, as it is handed to the chooser when that
             // opens.
             auto* dialog = new TRV_InputDlg(nullptr, "Load", 0, 1);
             dialog->SetFileFilter("Text Files (*.txt)");
             return dialog;
         },
         [](QDialog* d) { return static_cast<TRV_InputDlg*>(d)->GetEntry(); },
         [](QDialog* d) { static_cast<TRV_InputDlg*>(d)->BrowseInput(); }, "Text Files (*.txt)"},
        {"Select Directory", [] { return new TRV_CommandInputDlg(nullptr, "Add Input Directory", 1, 1); },
         [](QDialog* d) { return static_cast<TRV_CommandInputDlg*>(d)->GetEntry(); },
         [](QDialog* d) { static_cast<TRV_CommandInputDlg*>(d)->BrowseInput(); }, nullptr},
        {"Select a Directory", [] { return new TRV_DirEntryDlg(nullptr, "Move To", nullptr, 1); },
         [](QDialog* d) { return static_cast<TRV_DirEntryDlg*>(d)->GetEntry(); },
         [](QDialog* d) { static_cast<TRV_DirEntryDlg*>(d)->BrowseDirectory(); }, nullptr},
    };
    // Empty when HOME is not set; the start directory is then left unchecked.
    const std::string home = qEnvironmentVariable("HOME").toStdString();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Caption);
        std::unique_ptr<QDialog> dialog(c.Make());
        // Created anew for each dialog, so the captions and proposals recorded by the previous one
        // do not count.
        FakePrompt prompt;
        c.Entry(dialog.get())->setText("typed");
        prompt.FileName = "";
        c.Browse(dialog.get());
        EXPECT_EQ(c.Entry(dialog.get())->text().toStdString(), "typed");
        // The doubled and the trailing slash must both be gone when the choice reaches the entry
        // as /srv/chosen.
        prompt.FileName = "/srv//chosen/";
        c.Browse(dialog.get());
        EXPECT_EQ(c.Entry(dialog.get())->text().toStdString(), "/srv/chosen");
        // Two captions, because the cancelled chooser was opened too; index 1 is the one that
        // returned a path.
        ASSERT_EQ(prompt.Captions.size(), 2u);
        EXPECT_EQ(prompt.Captions[1], c.Caption);
        if (!home.empty()) {
            // With position 0, rfind tests for a prefix: the chooser may start in the home
            // directory or below it. The word "typed" in the entry does not become the start.
            EXPECT_EQ(prompt.Proposals[1].rfind(home, 0), 0u) << prompt.Proposals[1];
        }
        if (c.Filter) {
            ASSERT_FALSE(prompt.Filters.empty());
            EXPECT_EQ(prompt.Filters.back(), c.Filter);
        }
    }
}

namespace {

// A share typed as an input is taken when it is mounted (the check reads
// the directory through the mount point) and refused with how to mount it
// when it is not.
TEST(GuiInputs, ASharePathIsTakenWhenMountedAndRefusedWithHowToMountItOtherwise)
{
    TempDir dir;
    // Docs is created under the mount point because this widget checks that the directory exists.
    // The command inputs dialog does not, and there a missing Docs is accepted.
    std::filesystem::create_directories(dir / "public/Docs");
    // A line in the layout of the system's mount table that ties //nas/Public to the public
    // directory above. //nas/Private is left out and so counts as not mounted.
    const std::string table = dir.WriteFile("mounts", "//nas/Public " + dir.Path() + "/public cifs rw 0 0\n");
    TRV_SetShareMountTable(table.c_str());
    const QString howTo = QString::fromStdString(TRV_ShareNotMountedText("//nas/Private/Docs"));
    // The text names the share and not the directory typed: //nas/Private/Docs is cut to
    // //nas/Private. The suggested mount point takes the name of the share, /mnt/Private.
    EXPECT_TRUE(howTo.startsWith("The network share //nas/Private is not mounted on this computer")) << howTo.toStdString();
    EXPECT_TRUE(howTo.contains("sudo mount -t cifs //nas/Private /mnt/Private")) << howTo.toStdString();
    struct Case {
        const char* Typed;
        QString Refusal;  // empty: taken
    };
    // Server and share names match the table without regard to case. A missing directory on a
    // mounted share gets the ordinary message; the advice on mounting is kept for a share that is
    // not in the table.
    const Case cases[] = {
        {"//nas/Public/Docs", QString()},
        {"//NAS/public/Docs", QString()},
        {"//nas/Public/Missing", "The specified directory does not exist."},
        {"//nas/Private/Docs", howTo},
    };
    // One widget serves all cases, so its rows add up and are compared once after the loop, while
    // the prompt is new for each case.
    TRV_InputsWidget widget(nullptr, nullptr, nullptr, nullptr, 0);
    for (const Case& row : cases) {
        SCOPED_TRACE(row.Typed);
        FakePrompt prompt;
        AnswerInputDialog(row.Typed);
        widget.AddInputDirectory();
        if (row.Refusal.isEmpty()) {
            // The streamed text is evaluated only when the expectation fails, so front() is not
            // called on an empty list.
            EXPECT_TRUE(prompt.Messages.empty()) << prompt.Messages.front().Text;
        } else {
            ASSERT_EQ(prompt.Messages.size(), 1u);
            EXPECT_EQ(prompt.Messages[0].Title, "Warning");
            EXPECT_EQ(QString::fromStdString(prompt.Messages[0].Text), row.Refusal);
        }
    }
    // The two spellings of one directory stay two rows: finding the mount ignores case, but the
    // check for an entry already listed does not. Each path is kept as typed, and the refused ones
    // left nothing.
    EXPECT_EQ(Rows(widget), (std::vector<std::string>{"0 //nas/Public/Docs", "0 //NAS/public/Docs"}));
    // Drops the test's table again, so later tests do not see its shares.
    TRV_SetShareMountTable(nullptr);
}

}  // namespace
