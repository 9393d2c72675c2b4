// The inputs page of the command editors: the inputs modes by installation,
// what each mode enables and needs, adding, editing and deleting inputs on
// the dialog's own copies, and the write-back into the command.
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "guiwidgets/GuiTest.h"
#include "commands/TRV_Command.h"
#include "config/TRV_HbkConfig.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "configobj/TRV_FieldList.h"
#include "controls/TRV_ToolButton.h"
#include "inputs/TRV_CommandInputDlg.h"
#include "inputs/TRV_CommandInputsDlg.h"
#include "net/TRV_ShareMounts.h"
#include "support/TempDir.h"
#include "status/TRV_StatusLabel.h"

namespace {

// Product codes for TRV_HbkConfig. The first gives the dialog four inputs modes, the second two.
constexpr uint32_t kDesktop = 20;
constexpr uint32_t kServer = 23;

// Answers the next entry dialog: types the text and presses "Ok", or "..."
// (browse), or cancels.
enum class Press { Ok, Browse, Cancel };
// Call this before the method that opens the dialog. That method blocks in the dialog's own event
// loop, and the zero timer fires inside it. One call answers one dialog, so an operation that asks
// twice needs a second answer queued.
void AnswerEntry(const QString& text, Press press = Press::Ok)
{
    // Captured by value, because AnswerEntry has returned by the time the timer runs.
    QTimer::singleShot(0, [text, press] {
        auto* dialog = qobject_cast<TRV_CommandInputDlg*>(QApplication::activeModalWidget());
        // A failure here leaves the lambda, not the test that queued it.
        ASSERT_NE(dialog, nullptr);
        dialog->GetEntry()->setText(text);
        if (press == Press::Ok)
            dialog->Accept();
        else if (press == Press::Browse)
            dialog->BrowseInput();
        else
            dialog->reject();
    });
}

// Renders each row as its kind and path, such as "1 /srv/list.txt". The kind, 0 for a directory
// and 1 for a file, is kept as user data on column 0, and the path is the text of column 1.
std::vector<std::string> Rows(const TRV_CommandInputsDlg& dialog)
{
    std::vector<std::string> rows;
    for (int i = 0; i < dialog.GetView()->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = dialog.GetView()->topLevelItem(i);
        rows.push_back(std::to_string(item->data(0, Qt::UserRole).toInt()) + " " + item->text(1).toStdString());
    }
    return rows;
}

// Walks the linked list from its head, so comparing the result checks the order of the fields as
// well as their names.
std::vector<std::string> Names(const TRV_ConfigObj* object)
{
    std::vector<std::string> names;
    for (const TRV_Field* field = object->GetFieldList()->GetHead(); field; field = field->GetNext())
        names.push_back(field->GetName());
    return names;
}

// Leaves one row both current and selected, whatever was selected before. Rows count from 0,
// directories first and then files.
void SelectRow(TRV_CommandInputsDlg& dialog, int row)
{
    dialog.GetView()->clearSelection();
    dialog.GetView()->setCurrentItem(dialog.GetView()->topLevelItem(row));
}

// A command with one input directory and one input file, and the dialog on top of it. The dialog
// is given pointers to Config and Command, so it is declared last and destroyed first. Tests may
// still change the command before FillDialog, which is when the dialog reads it.
struct Fixture {
    explicit Fixture(uint32_t product = kDesktop, int fileInputs = 1) : Config(product), Command(nullptr)
    {
        Command.SetName("Organize Photos");
        Command.GetInputDirs()->AddField("/srv/photos", "", 0);
        Command.GetInputFiles()->AddField("/srv/list.txt", "", 0);
        Dialog = std::make_unique<TRV_CommandInputsDlg>(nullptr, &Config, nullptr, &Command, "Next",
                                                        ":/images/next_16px.png", 0, fileInputs);
    }
    TRV_HbkConfig Config;
    TRV_Command Command;
    std::unique_ptr<TRV_CommandInputsDlg> Dialog;
};

}  // namespace

TEST(GuiCommandInputs, ModesFollowTheInstallationAndTheStoredMode)
{
    struct Case {
        uint32_t Product;
        uint32_t Stored;
        const char* Shown;  // the combo's text, "" for no current item
        bool ListEnabled;
        const char* Status;
        uint32_t Written;
    };
    // The stored number is not the position in the combo: mode 3 is the second item, so choosing
    // index 1 writes back 3.
    const Case cases[] = {
        {kDesktop, 0, "Use Specified Inputs", true, "Specify directories or files to process", 0},
        {kDesktop, 3, "Read Inputs From Files", true, "Specify directories or files to read inputs from", 3},
        {kDesktop, 1, "Use External Inputs", false, "The command will accept drag-and-drops", 1},
        {kDesktop, 2, "Use Current Directory", false, "The command will process the current directory", 2},
        // A server offers the first two only: a stored external mode shows
        // no item, behaves as mode 0 and is written back as 0.
        {kServer, 1, "", true, "Specify directories or files to process", 0},
        {kServer, 3, "Read Inputs From Files", true, "Specify directories or files to read inputs from", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Product) + "/" + std::to_string(c.Stored));
        Fixture f(c.Product);
        // Set after the dialog was built, so FillDialog must read the mode from the command and
        // not rely on what the constructor saw.
        f.Command.SetInputsMode(c.Stored);
        // Checked before FillDialog: the offered modes depend on the product and are in place once
        // the dialog is constructed.
        EXPECT_EQ(f.Dialog->GetModeCombo()->count(), c.Product == kServer ? 2 : 4);
        ASSERT_EQ(f.Dialog->FillDialog(), 1);
        EXPECT_EQ(f.Dialog->GetModeCombo()->currentText().toStdString(), c.Shown);
        EXPECT_EQ(f.Dialog->GetView()->isEnabled(), c.ListEnabled);
        EXPECT_EQ(f.Dialog->GetAddDirButton()->isEnabled(), c.ListEnabled);
        EXPECT_EQ(f.Dialog->GetAddFileButton()->isEnabled(), c.ListEnabled);
        EXPECT_EQ(f.Dialog->GetDeleteButton()->isEnabled(), c.ListEnabled);
        EXPECT_STREQ(f.Dialog->GetStatusLabel()->GetStatusText(), c.Status);
        // The code is 3 in each of these modes; just the text changes.
        EXPECT_EQ(f.Dialog->GetStatusLabel()->GetStatusCode(), 3u);
        // The lists are shown in every mode, disabled or not.
        EXPECT_EQ(Rows(*f.Dialog), (std::vector<std::string>{"0 /srv/photos", "1 /srv/list.txt"}));
        // Overwrites the stored mode with a value none of the cases expects, so a match below
        // proves that UpdateCommand wrote it, even where it equals the mode stored at first.
        f.Command.SetInputsMode(99);
        f.Dialog->UpdateCommand();
        EXPECT_EQ(f.Command.GetInputsMode(), c.Written);
    }
}

TEST(GuiCommandInputs, AcceptNeedsAnInputOnlyWhereTheModeUsesTheLists)
{
    struct Case {
        int ModeIndex;
        bool Empty;
        bool Accepted;
    };
    // Indexes 0 and 1 work from the lists and need at least one entry. Indexes 2 and 3 take their
    // inputs from elsewhere, so empty lists are accepted there.
    const Case cases[] = {
        {0, true, false}, {1, true, false}, {2, true, true}, {3, true, true}, {0, false, true}, {1, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.ModeIndex) + (c.Empty ? " empty" : " filled"));
        Fixture f;
        if (c.Empty) {
            // Cleared in the command and before FillDialog, because the dialog takes its own
            // copies at that point; clearing later would leave the copies filled.
            f.Command.GetInputDirs()->Clear();
            f.Command.GetInputFiles()->Clear();
        }
        f.Dialog->FillDialog();
        f.Dialog->GetModeCombo()->setCurrentIndex(c.ModeIndex);
        // Must exist before Accept, as it collects the message that a refusal raises.
        FakePrompt prompt;
        f.Dialog->Accept();
        // A dialog that refuses stays open and keeps its initial result of 0, which equals
        // QDialog::Rejected, so this comparison covers both outcomes.
        EXPECT_EQ(f.Dialog->result() == QDialog::Accepted, c.Accepted);
        if (c.Accepted) {
            EXPECT_TRUE(prompt.Messages.empty());
        } else {
            ASSERT_EQ(prompt.Messages.size(), 1u);
            EXPECT_EQ(prompt.Messages[0].Title, "Message");
            EXPECT_EQ(prompt.Messages[0].Text, "Add one or more directories or files to process.");
        }
    }
}

TEST(GuiCommandInputs, EditsTheCopiesAndWritesThemBackOnlyOnUpdate)
{
    Fixture f;
    f.Dialog->FillDialog();
    EXPECT_EQ(f.Dialog->windowTitle().toStdString(), "Organize Photos - Command Inputs");
    EXPECT_EQ(f.Dialog->GetAcceptButton()->text().toStdString(), "Next");
    EXPECT_EQ(f.Dialog->GetView()->headerItem()->text(1).toStdString(), "Input Files and Directories");
    FakePrompt prompt;

    // A directory already listed is skipped without a word; the same path
    // as a file is a second row.
    AnswerEntry("/srv/new//");
    // Trailing slashes are dropped on the way in, so "/srv/new//" is listed as /srv/new.
    f.Dialog->AddInputDirectory();
    AnswerEntry("/srv/photos");
    f.Dialog->AddInputDirectory();
    AnswerEntry("/srv/photos");
    f.Dialog->AddInputFiles();
    AnswerEntry("/srv/never", Press::Cancel);
    f.Dialog->AddInputDirectory();
    // A new entry goes to the end of its own kind: /srv/new lands between the first directory and
    // the files, not at the bottom. The cancelled entry left no row.
    EXPECT_EQ(Rows(*f.Dialog), (std::vector<std::string>{"0 /srv/photos", "0 /srv/new", "1 /srv/list.txt",
                                                         "1 /srv/photos"}));
    // "..." in the file entry opens the multiple choice from "/".
    prompt.FileNames = {"/srv/a.txt", "/srv/list.txt", "/srv//b.txt"};
    AnswerEntry("", Press::Browse);
    // Of the three chosen names, list.txt is listed already and is skipped, and "/srv//b.txt" is
    // normalised to /srv/b.txt, so two rows are added.
    f.Dialog->AddInputFiles();
    EXPECT_EQ(prompt.Captions.back(), "Select Input Files");
    EXPECT_EQ(prompt.Proposals.back(), "/");
    // With no names chosen, the second round must add nothing and show no message.
    prompt.FileNames.clear();
    AnswerEntry("", Press::Browse);
    f.Dialog->AddInputFiles();
    EXPECT_EQ(Names(f.Dialog->GetInputFiles()),
              (std::vector<std::string>{"/srv/list.txt", "/srv/photos", "/srv/a.txt", "/srv/b.txt"}));
    EXPECT_TRUE(prompt.Messages.empty());

    // Renamed in place; into its own name nothing happens; into a path of
    // the other list it is refused and the entry dialog asks again.
    SelectRow(*f.Dialog, 1);
    AnswerEntry("/srv/renamed");
    // The item passed is null, so the edit has to work from the row chosen in the view, here
    // /srv/new.
    f.Dialog->InputClicked(nullptr, 0);
    SelectRow(*f.Dialog, 1);
    AnswerEntry("/srv/renamed");
    f.Dialog->InputClicked(nullptr, 0);
    EXPECT_TRUE(prompt.Messages.empty());
    SelectRow(*f.Dialog, 1);
    // Runs when the refusal shows its message and queues a Cancel for the entry dialog that
    // reopens afterwards. Without it that dialog would wait for an answer without end.
    prompt.OnMessage = [] { AnswerEntry("", Press::Cancel); };
    AnswerEntry("/srv/a.txt");
    f.Dialog->InputClicked(nullptr, 0);
    // Removed again, so a later message cannot queue a Cancel with no dialog to receive it.
    prompt.OnMessage = nullptr;
    ASSERT_EQ(prompt.Messages.size(), 1u);
    // /srv/a.txt is in the file list, yet the message speaks of a directory: the wording follows
    // the kind of the row being edited, not the list that holds the clash.
    EXPECT_EQ(prompt.Messages[0].Text, "The specified input directory is already in the list.");
    EXPECT_EQ(Names(f.Dialog->GetInputDirs()), (std::vector<std::string>{"/srv/photos", "/srv/renamed"}));

    // The row chosen goes, by its kind: the file row of a path listed as
    // both leaves the directory.
    SelectRow(*f.Dialog, 3);
    // The rows are now photos, renamed, list.txt, photos as a file, a.txt and b.txt. Selecting 4
    // in addition to 3 removes the file row of /srv/photos and a.txt in one call, while the
    // directory row 0 stays.
    f.Dialog->GetView()->topLevelItem(4)->setSelected(true);
    f.Dialog->DeleteInput();
    EXPECT_EQ(Rows(*f.Dialog), (std::vector<std::string>{"0 /srv/photos", "0 /srv/renamed", "1 /srv/list.txt",
                                                         "1 /srv/b.txt"}));

    // Nothing reached the command until UpdateCommand.
    EXPECT_EQ(Names(f.Command.GetInputDirs()), (std::vector<std::string>{"/srv/photos"}));
    f.Dialog->GetModeCombo()->setCurrentIndex(1);
    f.Dialog->UpdateCommand();
    EXPECT_EQ(Names(f.Command.GetInputDirs()), (std::vector<std::string>{"/srv/photos", "/srv/renamed"}));
    EXPECT_EQ(Names(f.Command.GetInputFiles()), (std::vector<std::string>{"/srv/list.txt", "/srv/b.txt"}));
    // Combo index 1 is stored as mode 3.
    EXPECT_EQ(f.Command.GetInputsMode(), 3u);
}

TEST(GuiCommandInputs, WithoutFileInputsStoredFilesStayEditable)
{
    Fixture f(kDesktop, 0);
    f.Dialog->FillDialog();
    // The button is not created at all rather than hidden, so code using this getter must expect
    // null.
    EXPECT_EQ(f.Dialog->GetAddFileButton(), nullptr);
    EXPECT_EQ(f.Dialog->GetView()->headerItem()->text(1).toStdString(), "Input Directories");
    EXPECT_EQ(Rows(*f.Dialog), (std::vector<std::string>{"0 /srv/photos", "1 /srv/list.txt"}));
    FakePrompt prompt;
    SelectRow(*f.Dialog, 1);
    AnswerEntry("/srv/other.txt");
    // Editing keeps the kind of the row: the new path goes back to the file list even though files
    // cannot be added here.
    f.Dialog->InputClicked(nullptr, 0);
    f.Dialog->UpdateCommand();
    EXPECT_EQ(Names(f.Command.GetInputFiles()), (std::vector<std::string>{"/srv/other.txt"}));
}

TEST(GuiCommandInputs, Screenshot)
{
    Fixture f;
    f.Command.GetInputDirs()->AddField("/srv/photos/2025", "", 0);
    f.Dialog->FillDialog();
    // Wide enough to show the paths in full.
    f.Dialog->GetView()->setColumnWidth(1, 400);
    TakeScreenshot(f.Dialog.get(), "command_inputs_dialog");
}

// The dialog holds server paths it does not look into, but a share that is
// not mounted it refuses with how to mount it; a mounted one goes in as
// typed.
TEST(GuiCommandInputs, AnUnmountedShareIsRefusedWithHowToMountIt)
{
    TempDir dir;
    std::filesystem::create_directories(dir / "public");
    // One line in the layout of the system's mount table: share, mount point, file system type,
    // options and two numbers. Just //nas/Public is listed, mounted on the directory created
    // above.
    const std::string table = dir.WriteFile("mounts", "//nas/Public " + dir.Path() + "/public cifs rw 0 0\n");
    // Set through a free function and not through the dialog, so it outlasts the fixture until the
    // call with null at the end.
    TRV_SetShareMountTable(table.c_str());
    Fixture f(kServer);
    f.Dialog->FillDialog();
    FakePrompt prompt;
    AnswerEntry("//nas/Private/Docs");
    f.Dialog->AddInputDirectory();
    ASSERT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(prompt.Messages[0].Title, "Warning");
    // The expected text comes from the same function the program uses, so this checks that the
    // refusal passes on the path as typed, not the wording.
    EXPECT_EQ(prompt.Messages[0].Text, TRV_ShareNotMountedText("//nas/Private/Docs"));
    AnswerEntry("//nas/Public/Docs");
    f.Dialog->AddInputDirectory();
    // Still the one message from before. Docs was not created under the mount point, so a mounted
    // share is accepted here without looking for the directory.
    EXPECT_EQ(prompt.Messages.size(), 1u);
    EXPECT_EQ(Names(f.Dialog->GetInputDirs()), (std::vector<std::string>{"/srv/photos", "//nas/Public/Docs"}));
    TRV_SetShareMountTable(nullptr);
}
