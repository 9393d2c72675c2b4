// The file organizing dialogs: the commands list (add with its name checks,
// a cancelled add leaving no trace, edit, delete with its question, moves,
// the accept check), one command's dialog (checks on Save in their order,
// the value row following the action, browse, the process options pages
// of each action, write-back), the operation's options (pages, fill,
// write-back, the Misc rows' checks after "Ok") and an organizing member of
// a command group.
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeWidget>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "commands/TRV_Command.h"
#include "commands/TRV_CommandGroup.h"
#include "commands/TRV_OperationKinds.h"
#include "configobj/TRV_ConfigObj.h"
#include "controls/TRV_ToolButton.h"
#include "dialogs/TRV_EntryDlg.h"
#include "guiwidgets/GuiConfigs.h"
#include "guiwidgets/GuiTest.h"
#include "guiwidgets/opdialogs/OpDlgTest.h"
#include "inputs/TRV_CommandInputsDlg.h"
#include "opdialogs/TRV_LogOptionsDlg.h"
#include "opdialogs/TRV_ProcessOptionsDlg.h"
#include "options/TRV_ProcessOptions.h"
#include "ruleeditors/TRV_HbkSearchRules.h"
#include "settings/TRV_HsmOperation.h"
#include "opdialogs/group/TRV_CommandGroupDlg.h"
#include "opdialogs/organize/TRV_HsmCommandDlg.h"
#include "opdialogs/organize/TRV_HsmOperationDlg.h"
#include "opdialogs/organize/TRV_HsmOptionsDlg.h"
#include "opdialogs/organize/TRV_HsmOptionsTabE.h"
#include "opdialogs/organize/TRV_HsmOptionsTabG.h"
#include "opdialogs/organize/TRV_HsmOptionsTabM.h"
#include "opdialogs/organize/TRV_HsmOptionsTabR.h"
#include "opdialogs/organize/TRV_HsmView.h"
#include "status/TRV_StatusLabel.h"
#include "support/TempDir.h"

namespace {

// Prompt is a fixture member, so it exists before a test body builds its first dialog and outlasts
// the dialogs that are local to the body.
struct HsmFixture : ::testing::Test {
    GuiConfigs Configs;
    FakePrompt Prompt;

    // A command of the operation with one rule and a move to the directory.
    TRV_HsmCommand* AddMove(TRV_HsmOperation* operation, const char* name, const char* dir)
    {
        // The function returns a value, so the fatal ASSERT macros cannot be used here. EXPECT
        // records the failure, and the null check keeps the lines below from using a command that
        // was not added. The returned pointer refers to the command held by the operation; callers
        // do not delete it.
        TRV_HsmCommand* command = nullptr;
        EXPECT_EQ(operation->AddCommand(name, &command), 1);
        if (!command)
            return nullptr;
        // One rule is enough to pass the rules check on Save, and it makes the Conditions column
        // show "1".
        AddExtensionRule(command->GetSearchRules(), "log");
        command->SetActionType(TRV_HSM_ACTION_MOVE_TO);
        command->SetActionValue(dir);
        return command;
    }

    // Walks the operation's own linked list from its head, so it reports the stored order
    // independently of the view. An operation without commands has no head and gives an empty
    // vector.
    static std::vector<std::string> Names(const TRV_HsmOperation& operation)
    {
        std::vector<std::string> names;
        for (const auto* node = operation.GetCommandList()->GetHead(); node; node = node->m_Next)
            names.push_back(node->m_Item->GetName());
        return names;
    }

    // Selects and makes current the row of the view.
    static void Pick(TRV_HsmOperationDlg& dialog, int row)
    {
        QTreeWidgetItem* item = dialog.GetView()->topLevelItem(row);
        // A fatal failure returns from Pick alone, not from the test that called it. It prevents a
        // null item from being used when the row does not exist.
        ASSERT_NE(item, nullptr);
        // The current item and the selected items are separate states in Qt, so both are set
        // explicitly.
        dialog.GetView()->setCurrentItem(item);
        item->setSelected(true);
    }
};

// Answers the name dialogs in turn (each accepted), then runs the command
// dialog's steps, if any, once the names are used up.
void AnswerNames(std::vector<std::string> names, std::function<void(TRV_HsmCommandDlg*)> command)
{
    // The names and the steps are captured by value, because the handler runs after this function
    // has returned. The list must hold at least one name, as names[0] is read without a check.
    // With {"", "Logs", "logs"} the first entry types "" and leaves {"Logs", "logs"} to the next.
    OnNextDialog<TRV_EntryDlg>([names, command](TRV_EntryDlg* entry) {
        // The follow-up handler is registered before Accept, since accepting is what leads to the
        // next dialog. While names remain, that is another name entry; after the last one it is
        // the command dialog, provided steps were given.
        if (names.size() > 1)
            AnswerNames(std::vector<std::string>(names.begin() + 1, names.end()), command);
        else if (command)
            OnNextDialog<TRV_HsmCommandDlg>(command);
        entry->GetEdit(0)->setText(QString::fromStdString(names[0]));
        entry->Accept();
    });
}

}  // namespace

// The commands list as built: title, heading, columns, buttons, size; the
// rows of an operation; Save refused without a command.
TEST_F(HsmFixture, CommandsDialogLayoutRowsAndAcceptCheck)
{
    TRV_HsmOperation operation(&Configs.User);
    // The last argument decides the text of the accept button: 1 gives "Save", and 0, used for the
    // preview dialog below, gives "Preview".
    TRV_HsmOperationDlg empty(nullptr, &Configs.Config, &Configs.User, &Configs.Params, &operation, "Tidy Up", 1);
    EXPECT_EQ(empty.windowTitle().toStdString(), "Tidy Up");
    EXPECT_EQ(empty.size(), QSize(560, 280));
    EXPECT_STREQ(empty.GetStatusLabel()->GetStatusText(), "Configure One or More File Organizing Commands ...");
    EXPECT_EQ(empty.GetAcceptButton()->text().toStdString(), "Save");
    EXPECT_EQ(empty.GetView()->topLevelItemCount(), 0);
    QTreeWidgetItem* header = empty.GetView()->headerItem();
    EXPECT_EQ(header->text(1).toStdString(), "Command Name");
    EXPECT_EQ(header->text(2).toStdString(), "Conditions");
    EXPECT_EQ(header->text(3).toStdString(), "Action");
    // open() shows the dialog and returns, unlike exec(), so the test can click the button itself.
    // A refused Save is then visible as a dialog that is still open.
    empty.open();
    empty.GetAcceptButton()->click();
    EXPECT_TRUE(empty.isVisible());
    ASSERT_EQ(Prompt.Messages.size(), 1u);
    EXPECT_EQ(Prompt.Messages[0].Title, "Message");
    EXPECT_EQ(Prompt.Messages[0].Text, "Specify at least one file organizing command.");
    empty.close();

    // Built on the same operation, as the refused Save and the close above added no command to it.
    TRV_HsmOperationDlg preview(nullptr, &Configs.Config, &Configs.User, &Configs.Params, &operation, "x", 0);
    EXPECT_EQ(preview.GetAcceptButton()->text().toStdString(), "Preview");

    // The three commands cover the forms of a row: a rule count of 1 and 0, an action followed by
    // its value, and "Delete", which stands without one.
    AddMove(&operation, "Old Logs", "/archive/logs");
    TRV_HsmCommand* bare = nullptr;
    ASSERT_EQ(operation.AddCommand("Purge", &bare), 1);
    bare->SetActionType(TRV_HSM_ACTION_DELETE);
    TRV_HsmCommand* run = nullptr;
    ASSERT_EQ(operation.AddCommand("Report", &run), 1);
    run->SetActionType(TRV_HSM_ACTION_EXECUTE);
    run->SetActionValue("/usr/bin/report --file");
    // The rows are there straight after construction; unlike the single command's dialog, this one
    // is not filled by a separate call in these tests.
    TRV_HsmOperationDlg dialog(nullptr, &Configs.Config, &Configs.User, &Configs.Params, &operation, "Tidy Up", 1);
    ASSERT_EQ(dialog.GetView()->topLevelItemCount(), 3);
    const struct {
        const char* Name;
        const char* Conditions;
        const char* Action;
    } rows[] = {{"Old Logs", "1", "Move To: /archive/logs"}, {"Purge", "0", "Delete"},
                {"Report", "0", "Execute: /usr/bin/report --file"}};
    for (int i = 0; i < 3; ++i) {
        QTreeWidgetItem* item = dialog.GetView()->topLevelItem(i);
        EXPECT_EQ(item->text(1).toStdString(), rows[i].Name);
        EXPECT_EQ(item->text(2).toStdString(), rows[i].Conditions);
        EXPECT_EQ(item->text(3).toStdString(), rows[i].Action);
        // Column 0 holds an icon and no text, which is why the name is read from column 1.
        EXPECT_TRUE(item->text(0).isEmpty());
        EXPECT_FALSE(item->icon(0).isNull());
    }
    // The row carries the id of its command under Qt::UserRole in column 0, which links the two
    // without going through the displayed name.
    EXPECT_EQ(dialog.GetView()->topLevelItem(1)->data(0, Qt::UserRole).toUInt(), bare->GetCommandId());
    // A filled list opens without a current row, so Edit and Delete have to cope with having no
    // command to work on.
    EXPECT_EQ(dialog.GetView()->currentItem(), nullptr);
    TakeScreenshot(&dialog, "hsm_commands");
    // The refusal from the empty dialog is still recorded, and the check for no messages below
    // would fail on it.
    Prompt.Messages.clear();
    dialog.open();
    dialog.GetAcceptButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(Prompt.Messages.empty());

    // The menu of the view, the same with or without a row.
    std::unique_ptr<QMenu> menu(dialog.BuildContextMenu(&dialog));
    std::vector<std::string> entries;
    // Separators are recorded as "-", so the comparison covers the grouping of the menu as well as
    // its entries.
    for (QAction* action : menu->actions())
        entries.push_back(action->isSeparator() ? "-" : action->text().toStdString());
    EXPECT_EQ(entries, (std::vector<std::string>{"Edit Command ...", "-", "Move Command Up", "Move Command Down", "-",
                                                 "Delete Command"}));
}

// Adding: the name checks in turn (missing, taken; letter case counts),
// a cancelled command dialog leaving nothing, an accepted one the row and
// the "Show Copy Progress" flag set before the dialog opened.
TEST_F(HsmFixture, AddingChecksTheNameAndKeepsOnlyAcceptedCommands)
{
    TRV_HsmOperation operation(&Configs.User);
    AddMove(&operation, "Logs", "/archive");
    TRV_HsmOperationDlg dialog(nullptr, &Configs.Config, &Configs.User, &Configs.Params, &operation, "T", 1);

    // Counts how often the command dialog is shown. The expectations inside a handler prove
    // nothing if it does not run, so the count of 1 is checked afterwards.
    int opened = 0;
    // The empty name is refused as missing and "Logs" as taken, while "logs" differs in case and
    // passes. Two messages are therefore expected, and the title names the third answer. Capturing
    // by reference works because the handlers run inside AddCommand below, while the locals still
    // exist.
    AnswerNames({"", "Logs", "logs"}, [&](TRV_HsmCommandDlg* command) {
        ++opened;
        EXPECT_EQ(command->windowTitle().toStdString(), "File Organize Dialog - logs");
        command->reject();
    });
    dialog.AddCommand();
    EXPECT_EQ(opened, 1);
    ASSERT_EQ(Prompt.Messages.size(), 2u);
    EXPECT_EQ(Prompt.Messages[0].Text, "The command name is missing.");
    EXPECT_EQ(Prompt.Messages[1].Text, "The specified command name already exists.");
    // The new command was refused in its dialog, so the list must be back to the one command it
    // started with.
    EXPECT_EQ(Names(operation), (std::vector<std::string>{"Logs"}));
    EXPECT_EQ(dialog.GetView()->topLevelItemCount(), 1);

    // Cancelling the name changes nothing.
    OnNextDialog<TRV_EntryDlg>([](TRV_EntryDlg* entry) { entry->reject(); });
    dialog.AddCommand();
    EXPECT_EQ(operation.GetCommandCount(), 1u);

    TempDir temp;
    // The command can be found in the operation while its dialog is still open, so it is added
    // before the user confirms it. A cancelled dialog therefore has to take it out again, which
    // the first part of this test checks.
    AnswerNames({"logs"}, [&](TRV_HsmCommandDlg* command) {
        TRV_HsmCommand* added = nullptr;
        ASSERT_EQ(operation.GetCommand("logs", &added), 1);
        // Tests the single bit, so other copy flags may be set or clear without affecting the
        // result.
        EXPECT_NE(added->GetProcessOptions()->GetCopyMetaData() & TRV_COPY_META_SHOW_PROGRESS, 0u);
        // The rule goes directly into the command's list, past the widget, so UpdateWidget is
        // needed to bring the widget into line with the list.
        AddExtensionRule(added->GetSearchRules(), "tmp");
        command->GetRulesWidget()->UpdateWidget();
        // The box lists the actions in the order of their type values, so a type can be used as an
        // index.
        command->GetActionBox()->setCurrentIndex(static_cast<int>(TRV_HSM_ACTION_COMPRESSED_COPY));
        // The destination actions accept an existing directory, so a temporary one is used where a
        // made-up path would be refused on Save.
        command->GetValueEdit()->setText(QString::fromStdString(temp.Path()));
        command->GetSaveButton()->click();
    });
    dialog.AddCommand();
    EXPECT_EQ(Names(operation), (std::vector<std::string>{"Logs", "logs"}));
    ASSERT_EQ(dialog.GetView()->topLevelItemCount(), 2);
    EXPECT_EQ(dialog.GetView()->topLevelItem(1)->text(3).toStdString(), "Compress and Copy To: " + temp.Path());
    TRV_HsmCommand* added = nullptr;
    ASSERT_EQ(operation.GetCommand("logs", &added), 1);
    EXPECT_EQ(added->GetActionType(), TRV_HSM_ACTION_COMPRESSED_COPY);
}

// Edit, delete and moves on the selected row; without one Edit and Delete
// say so and the moves do nothing. Moves stop at the ends and keep the row
// selected. Cancelled command and options dialogs leave no change.
TEST_F(HsmFixture, EditDeleteAndMoveWorkOnTheSelectedCommand)
{
    TRV_HsmOperation operation(&Configs.User);
    for (const char* name : {"A", "B", "C"})
        AddMove(&operation, name, "/archive");
    TRV_HsmOperationDlg dialog(nullptr, &Configs.Config, &Configs.User, &Configs.Params, &operation, "T", 1);
    // No row has been picked yet. Edit and Delete each give a message and the move gives none,
    // hence two messages for three calls.
    dialog.EditCommand();
    dialog.DeleteCommand();
    dialog.MoveCommandUp();
    ASSERT_EQ(Prompt.Messages.size(), 2u);
    EXPECT_EQ(Prompt.Messages[0].Text, "Select a command to edit.");
    EXPECT_EQ(Prompt.Messages[1].Text, "Select a command to delete.");

    // The steps build on each other, so their order matters. A B C stays as it is when row 0 goes
    // up; row 0 down gives B A C, and row 1 down gives B C A. Row 2 down is stopped at the end,
    // and row 2 up gives B A C, the order the rest of the test starts from.
    const struct {
        int Row;
        int Up;
        std::vector<std::string> Order;
        int Selected;
    } moves[] = {
        {0, 1, {"A", "B", "C"}, 0}, {0, 0, {"B", "A", "C"}, 1}, {1, 0, {"B", "C", "A"}, 2},
        {2, 0, {"B", "C", "A"}, 2}, {2, 1, {"B", "A", "C"}, 1},
    };
    for (const auto& move : moves) {
        // Names the failing step in the output, since the checks below are shared by the five
        // steps.
        SCOPED_TRACE(std::to_string(move.Row) + (move.Up ? " up" : " down"));
        Pick(dialog, move.Row);
        if (move.Up)
            dialog.MoveCommandUp();
        else
            dialog.MoveCommandDown();
        // The stored order and the displayed order are compared separately, so a move that changes
        // one without the other is caught.
        EXPECT_EQ(Names(operation), move.Order);
        EXPECT_EQ(RowTexts(dialog.GetView()), move.Order);
        ASSERT_NE(dialog.GetView()->currentItem(), nullptr);
        // The moved command stays current at its new place, which lets a user move the same
        // command several places in a row.
        EXPECT_EQ(dialog.GetView()->indexOfTopLevelItem(dialog.GetView()->currentItem()), move.Selected);
        EXPECT_TRUE(dialog.GetView()->currentItem()->isSelected());
    }

    // Edit: a cancelled dialog keeps the action, an accepted one writes it.
    // Edit: a cancelled dialog keeps the command as it was, rules and
    // process options too; an accepted one writes all of it.
    Pick(dialog, 0);
    // Used for both the cancelled and the saved edit. Its first check also guards the cancelled
    // one: if Delete had been kept, the second dialog would not open on Move To.
    auto change = [](TRV_HsmCommandDlg* command) {
        EXPECT_EQ(command->GetActionBox()->currentIndex(), static_cast<int>(TRV_HSM_ACTION_MOVE_TO));
        command->GetActionBox()->setCurrentIndex(static_cast<int>(TRV_HSM_ACTION_DELETE));
        AddExtensionRule(command->GetRulesWidget()->GetRuleList(), "bak");
        command->GetRulesWidget()->UpdateWidget();
    };
    OnNextDialog<TRV_HsmCommandDlg>([&](TRV_HsmCommandDlg* command) {
        change(command);
        command->reject();
    });
    dialog.EditCommand();
    TRV_HsmCommand* b = nullptr;
    // Looks the command up by name after the edit, as it is done again after the saved one, so the
    // checks do not depend on the edited command staying the same object.
    ASSERT_EQ(operation.GetCommand("B", &b), 1);
    EXPECT_EQ(b->GetActionType(), TRV_HSM_ACTION_MOVE_TO);
    EXPECT_EQ(b->GetSearchRules()->GetRuleCount(), 1u);
    EXPECT_EQ(dialog.GetView()->topLevelItem(0)->text(2).toStdString(), "1");
    Pick(dialog, 0);
    OnNextDialog<TRV_HsmCommandDlg>([&](TRV_HsmCommandDlg* command) {
        change(command);
        command->GetSaveButton()->click();
    });
    // Emits the signal directly to take the double-click route into the editor, while the
    // cancelled edit above called EditCommand itself.
    emit dialog.GetView()->itemDoubleClicked(dialog.GetView()->topLevelItem(0), 1);
    ASSERT_EQ(operation.GetCommand("B", &b), 1);
    EXPECT_EQ(b->GetActionType(), TRV_HSM_ACTION_DELETE);
    // The "log" rule from AddMove and the added "bak" make two. A rule left over from the
    // cancelled edit would have made it three.
    EXPECT_EQ(b->GetSearchRules()->GetRuleCount(), 2u);
    // An accepted edit keeps the command in its place: B is still first.
    EXPECT_EQ(Names(operation), (std::vector<std::string>{"B", "A", "C"}));
    EXPECT_EQ(dialog.GetView()->topLevelItem(0)->text(2).toStdString(), "2");
    EXPECT_EQ(dialog.GetView()->topLevelItem(0)->text(3).toStdString(), "Delete");

    // The options: rules added on a cancelled Rules page do not stay.
    for (int accept : {0, 1}) {
        // The cancelled run comes first, so accept is also the expected rule count: 0 after the
        // reject and 1 after "Ok". A rule that survived the cancel would show up as 1 in the first
        // round.
        OnNextDialog<TRV_HsmOptionsDlg>([accept](TRV_HsmOptionsDlg* options) {
            EXPECT_EQ(TabNames(*options), (std::vector<std::string>{"General", "Rules", "Exclude", "Misc"}));
            auto* rules = PageOf<TRV_HsmOptionsTabR>(*options, "Rules");
            AddExtensionRule(rules->GetRulesWidget()->GetRuleList(), "iso");
            rules->GetRulesWidget()->UpdateWidget();
            if (accept)
                options->GetOkButton()->click();
            else
                options->reject();
        });
        dialog.GetOptionsButton()->click();
        EXPECT_EQ(operation.GetSearchRules()->GetRuleCount(), static_cast<uint32_t>(accept));
    }

    // Delete asks first; No keeps the command.
    Prompt.Messages.clear();
    Prompt.Answer = QMessageBox::No;
    // The order is B A C, so row 1 is "A", the name the question has to show.
    Pick(dialog, 1);
    dialog.DeleteCommand();
    ASSERT_EQ(Prompt.Messages.size(), 1u);
    EXPECT_EQ(Prompt.Messages[0].Title, "Warning");
    EXPECT_EQ(Prompt.Messages[0].Text, "Are you sure you want to delete 'A'?");
    EXPECT_EQ(operation.GetCommandCount(), 3u);
    Prompt.Answer = QMessageBox::Yes;
    // The answer No left the list unchanged, so row 1 is still "A" and the same command is deleted
    // this time.
    Pick(dialog, 1);
    dialog.DeleteCommand();
    EXPECT_EQ(Names(operation), (std::vector<std::string>{"B", "C"}));
    EXPECT_EQ(RowTexts(dialog.GetView()), (std::vector<std::string>{"B", "C"}));
}

// The checks on Save in their order: rules first, then by the action the
// box shows; delete and compress take any text, execute any command line,
// the destination actions an existing directory.
TEST_F(HsmFixture, CommandDialogChecksOnSave)
{
    TempDir temp;
    // Lies inside the new temporary directory and is not created, so it is certain not to exist.
    const std::string missing = temp.Path() + "/not-yet";
    // With the "/" put in front in the table, the path is one character longer than TRV_MAX_PATH.
    const std::string tooLong(TRV_MAX_PATH, 'd');
    struct Case {
        int Rules;
        uint32_t Type;
        std::string Value;
        std::string Message;  // empty: accepted
    };
    // The first two rows have no rules and show that this check comes before those of the action:
    // a valid destination does not help. The unknown program is accepted because the command line
    // is tested for being empty, not looked up. The overlong path does not exist either, yet the
    // length is reported, so that check precedes the one for existence.
    const Case cases[] = {
        {0, TRV_HSM_ACTION_MOVE_TO, temp.Path(), "Add one or more file matching rules."},
        {0, TRV_HSM_ACTION_DELETE, "", "Add one or more file matching rules."},
        {1, TRV_HSM_ACTION_EXECUTE, "", "The action command is empty."},
        {1, TRV_HSM_ACTION_EXECUTE, "no-such-program --now", ""},
        {1, TRV_HSM_ACTION_COPY_TO, "", "The destination directory is empty."},
        {1, TRV_HSM_ACTION_MOVE_AND_LINK, missing, "The specified destination directory does not exist."},
        {1, TRV_HSM_ACTION_COMPRESSED_MOVE, "/" + tooLong, "The destination directory is too long."},
        {1, TRV_HSM_ACTION_COPY_TO, temp.Path(), ""},
        {1, TRV_HSM_ACTION_DELETE, "left over", ""},
        {1, TRV_HSM_ACTION_COMPRESS, "", ""},
    };
    for (const Case& c : cases) {
        // Cuts the value to 40 characters, so the overlong path does not fill the test output.
        SCOPED_TRACE(std::to_string(c.Type) + " " + c.Value.substr(0, 40));
        Prompt.Messages.clear();
        // A new command for each case, so nothing carries over. It is declared before the dialog
        // that points to it and is therefore destroyed after it.
        TRV_HsmCommand command(&Configs.User);
        command.SetName("C");
        if (c.Rules)
            AddExtensionRule(command.GetSearchRules(), "log");
        TRV_HsmCommandDlg dialog(nullptr, &Configs.Config, &Configs.User, &Configs.Params, &command);
        // Has to come before the box and the value are set, because filling puts the stored action
        // and value of the command into them.
        dialog.FillDialog();
        dialog.GetActionBox()->setCurrentIndex(static_cast<int>(c.Type));
        dialog.GetValueEdit()->setText(QString::fromStdString(c.Value));
        dialog.open();
        dialog.GetSaveButton()->click();
        // An accepted Save is told by the dialog result and the absence of messages, a refused one
        // by the dialog staying open with exactly one message.
        if (c.Message.empty()) {
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_TRUE(Prompt.Messages.empty());
        } else {
            EXPECT_TRUE(dialog.isVisible());
            ASSERT_EQ(Prompt.Messages.size(), 1u);
            EXPECT_EQ(Prompt.Messages[0].Title, "Message");
            EXPECT_EQ(Prompt.Messages[0].Text, c.Message);
        }
        dialog.close();
    }
}

// Fill and write-back: the stored type's row state (a delete opens with
// the value disabled), the value typed stored as typed and one browsed in
// normal form, the execute chooser, and the process options pages each
// action gets (accepted options written into the command).
TEST_F(HsmFixture, CommandDialogFillWriteBackBrowseAndOptions)
{
    TRV_HsmCommand command(&Configs.User);
    command.SetName("Purge Temp");
    command.SetActionType(TRV_HSM_ACTION_DELETE);
    command.SetActionValue("kept text");
    AddExtensionRule(command.GetSearchRules(), "tmp");
    TRV_HsmCommandDlg dialog(nullptr, &Configs.Config, &Configs.User, &Configs.Params, &command);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "File Organize Operation");
    EXPECT_EQ(dialog.size(), QSize(460, 320));
    EXPECT_STREQ(dialog.GetStatusLabel()->GetStatusText(), "Select Action and File Matching Criteria");
    // Before FillDialog the row is enabled although the command is a delete; the stored type takes
    // effect with the fill, as the checks below show.
    EXPECT_TRUE(dialog.GetValueEdit()->isEnabled());
    ASSERT_EQ(dialog.GetActionBox()->count(), 8);
    EXPECT_EQ(dialog.GetActionBox()->itemText(4).toStdString(), "Move and Link To");
    dialog.FillDialog();
    EXPECT_EQ(dialog.windowTitle().toStdString(), "File Organize Dialog - Purge Temp");
    EXPECT_STREQ(dialog.GetStatusLabel()->GetStatusText(), "Purge Temp");
    // The delete action is entry 2 of the box, the same number as its type value.
    EXPECT_EQ(dialog.GetActionBox()->currentIndex(), 2);
    // A delete makes no use of the value, but the text is still shown in the disabled entry and
    // not dropped.
    EXPECT_EQ(dialog.GetValueEdit()->text().toStdString(), "kept text");
    EXPECT_FALSE(dialog.GetValueEdit()->isEnabled());
    EXPECT_FALSE(dialog.GetBrowseButton()->isEnabled());
    TakeScreenshot(&dialog, "hsm_command");

    // Browse does nothing for a delete; for a move it takes a directory in
    // normal form; for execute a program as chosen.
    dialog.BrowseActionValue();
    // No caption was recorded, so the call returned before opening a chooser.
    EXPECT_TRUE(Prompt.Captions.empty());
    dialog.GetActionBox()->setCurrentIndex(static_cast<int>(TRV_HSM_ACTION_MOVE_TO));
    EXPECT_TRUE(dialog.GetValueEdit()->isEnabled());
    EXPECT_TRUE(dialog.GetBrowseButton()->isEnabled());
    // Changing the action enables the row again without clearing its text, so a user who switches
    // back and forth loses nothing.
    EXPECT_EQ(dialog.GetValueEdit()->text().toStdString(), "kept text");
    // The doubled slash and the one at the end are both removed: "/srv//archive/old/" becomes
    // "/srv/archive/old".
    Prompt.FileName = "/srv//archive/old/";
    dialog.BrowseActionValue();
    EXPECT_EQ(dialog.GetValueEdit()->text().toStdString(), "/srv/archive/old");
    dialog.GetActionBox()->setCurrentIndex(static_cast<int>(TRV_HSM_ACTION_EXECUTE));
    Prompt.FileName = "/usr/local/bin//tidy";
    dialog.BrowseActionValue();
    // Two choosers for three calls so far, as the call made for the delete opened none. The
    // captions also show which kind of chooser each action gets.
    ASSERT_EQ(Prompt.Captions.size(), 2u);
    EXPECT_EQ(Prompt.Captions[0], "Select Destination Directory");
    EXPECT_EQ(Prompt.Captions[1], "Select Command To Execute");
    EXPECT_EQ(dialog.GetValueEdit()->text().toStdString(), "/usr/local/bin//tidy");
    // An empty file name stands for a cancelled chooser, after which the earlier value has to
    // remain.
    Prompt.FileName.clear();
    dialog.BrowseActionValue();
    EXPECT_EQ(dialog.GetValueEdit()->text().toStdString(), "/usr/local/bin//tidy");

    // The process options pages follow the action the box shows.
    const struct {
        // Of the four actions listed, the two that move or copy files to a directory get the
        // General page, and execute and compress go without it.
        uint32_t Type;
        std::vector<std::string> Tabs;
    } pages[] = {
        {TRV_HSM_ACTION_MOVE_TO, {"General", "Performance", "Error Handling"}},
        {TRV_HSM_ACTION_COMPRESSED_COPY, {"General", "Performance", "Error Handling"}},
        {TRV_HSM_ACTION_EXECUTE, {"Performance", "Error Handling"}},
        {TRV_HSM_ACTION_COMPRESS, {"Performance", "Error Handling"}},
    };
    for (const auto& page : pages) {
        SCOPED_TRACE(page.Type);
        dialog.GetActionBox()->setCurrentIndex(static_cast<int>(page.Type));
        // Filled by reference from the handler, because the options dialog is finished by the time
        // click() returns. If no dialog opened, the list would stay empty and the comparison would
        // fail.
        std::vector<std::string> tabs;
        OnNextDialog<TRV_ProcessOptionsDlg>([&](TRV_ProcessOptionsDlg* options) {
            EXPECT_EQ(options->windowTitle().toStdString(), "Advanced Options");
            for (int i = 0; i < options->GetTabs()->count(); ++i)
                tabs.push_back(options->GetTabs()->tabText(i).toStdString());
            options->reject();
        });
        dialog.GetOptionsButton()->click();
        EXPECT_EQ(tabs, page.Tabs);
    }
    // Taken before the options are accepted. The box still shows Compress from the last round of
    // the loop, whose dialog has no General page, so the copy flags must come through unchanged.
    const uint32_t before = command.GetProcessOptions()->GetCopyMetaData();
    // A known start value, so the check for "not 1" below can tell that the accepted pages were
    // written into the command.
    command.GetProcessOptions()->SetStreamCount(1);
    OnNextDialog<TRV_ProcessOptionsDlg>([](TRV_ProcessOptionsDlg* options) {
        // Sets the boxes without knowing which is which: 3 where the range allows it, otherwise
        // the maximum, so a box limited to 2 gets 2.
        for (QSpinBox* box : options->findChildren<QSpinBox*>())
            box->setValue(std::min(box->maximum(), 3));
        options->GetOkButton()->click();
    });
    dialog.GetOptionsButton()->click();
    EXPECT_NE(command.GetProcessOptions()->GetStreamCount(), 1u);
    EXPECT_EQ(command.GetProcessOptions()->GetCopyMetaData(), before);

    // Only UpdateCommand writes the action and the value, as typed.
    dialog.GetActionBox()->setCurrentIndex(static_cast<int>(TRV_HSM_ACTION_COPY_TO));
    // Unlike a browsed directory, typed text keeps its doubled and trailing slashes when it is
    // stored.
    dialog.GetValueEdit()->setText("/srv//typed/");
    // The box has been switched several times by now and options were accepted, yet the command is
    // still a delete.
    EXPECT_EQ(command.GetActionType(), TRV_HSM_ACTION_DELETE);
    EXPECT_EQ(dialog.UpdateCommand(), 1);
    EXPECT_EQ(command.GetActionType(), TRV_HSM_ACTION_COPY_TO);
    EXPECT_STREQ(command.GetActionValue(), "/srv//typed/");
}

// The options dialog: its pages by flag, the defaults of a new operation
// shown and kept, the General page's write-back and the thread limits.
TEST_F(HsmFixture, OptionsDialogPagesDefaultsAndGeneralPage)
{
    TRV_HsmOperation operation(&Configs.User);
    // The last argument is a set of page flags: 1 selects the General page alone, and kAllTabs the
    // four pages checked below.
    TRV_HsmOptionsDlg general(nullptr, &Configs.Config, &Configs.User, &Configs.Params, &operation, 1);
    EXPECT_EQ(TabNames(general), (std::vector<std::string>{"General"}));
    TRV_HsmOptionsDlg dialog(nullptr, &Configs.Config, &Configs.User, &Configs.Params, &operation,
                             TRV_HsmOptionsDlg::kAllTabs);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "File Organizing Options");
    // The given size, wider or taller where this system's font needs it.
    EXPECT_EQ(dialog.size(), QSize(520, 268).expandedTo(dialog.minimumSizeHint()));
    EXPECT_EQ(dialog.GetOkButton()->text().toStdString(), "Ok");
    EXPECT_EQ(TabNames(dialog), (std::vector<std::string>{"General", "Rules", "Exclude", "Misc"}));
    // Compared by address: the Rules page works on the list of the operation handed to the dialog,
    // not on a copy of it.
    EXPECT_EQ(PageOf<TRV_HsmOptionsTabR>(dialog, "Rules")->GetRulesWidget()->GetRuleList(),
              operation.GetSearchRules());
    EXPECT_NE(PageOf<TRV_HsmOptionsTabE>(dialog, "Exclude"), nullptr);
    dialog.FillDialog(&operation);
    auto* page = PageOf<TRV_HsmOptionsTabG>(dialog, "General");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetProcessModeBox()->currentText().toStdString(), "Organize Files With Preview");
    EXPECT_EQ(page->GetCompressionBox()->currentText().toStdString(), "Normal Compression");
    auto* misc = PageOf<TRV_HsmOptionsTabM>(dialog, "Misc");
    ASSERT_NE(misc, nullptr);
    // Rows 0 to 2 are the logs, which have an options button; rows 3 and 4 are the pre-process and
    // post-process actions, for which no button is asked.
    for (int row = 0; row < 5; ++row) {
        EXPECT_FALSE(misc->GetBox(row)->isChecked()) << row;
        EXPECT_FALSE(misc->GetEdit(row)->isEnabled()) << row;
        if (row < 3) {
            EXPECT_FALSE(misc->GetOptionsButton(row)->isEnabled()) << row;
        }
    }
    TakePageScreenshots(&dialog, "hsm_options");
    // A copy by value. Keeping the pointer would compare the options with themselves after the
    // update, and the check could not fail.
    const TRV_ProcessOptions kept = *operation.GetProcessOptions();
    // Written back without touching a page, so a value that the pages show wrongly would surface
    // here as a changed default.
    dialog.UpdateOperation(&operation);
    EXPECT_EQ(operation.GetProcessMode(), TRV_HSM_PROCESS_PREVIEW);
    EXPECT_EQ(operation.GetCompressionLevel(), TRV_HSM_COMPRESSION_NORMAL);
    EXPECT_EQ(operation.GetSaveTaskLog(), 0);
    EXPECT_EQ(operation.GetExecutePostProcessAction(), 0);
    EXPECT_EQ(operation.GetProcessOptions()->GetPerfMode(), kept.GetPerfMode());

    // Levels by item data; a level without an entry shows none and stays.
    const struct {
        // The third case holds level 3, for which the box has no entry: the text is empty, and the
        // stored level must survive the write-back. The scan count 32 in the second case is the
        // upper limit of its box.
        uint32_t Mode, Level, Perf, Scan, Streams;
        std::string ModeText, LevelText;
        uint32_t StoredLevel;
    } cases[] = {
        {1, 9, 2, 4, 16, "Organize Files Without Preview", "Maximum Compression", 9},
        {0, 1, 1, 32, 1, "Organize Files With Preview", "Maximum Speed", 1},
        {1, 3, 0, 2, 2, "Organize Files Without Preview", "", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Level);
        operation.SetProcessMode(c.Mode);
        operation.SetCompressionLevel(c.Level);
        operation.GetProcessOptions()->SetPerfMode(c.Perf);
        operation.GetProcessOptions()->SetDirScanThreads(c.Scan);
        operation.GetProcessOptions()->SetStreamCount(c.Streams);
        // A new page for each case, so a box that is not filled cannot pass by still showing the
        // value of the case before.
        TRV_HsmOptionsTabG tab(nullptr, &Configs.Config, &Configs.User);
        // Goes through the base class overload that takes a TRV_Operation pointer, so the checks
        // below also prove that this route reaches the filling done by the General page.
        tab.TRV_HsmOptionsTab::FillTab(static_cast<TRV_Operation*>(&operation));
        EXPECT_EQ(tab.GetProcessModeBox()->currentText().toStdString(), c.ModeText);
        EXPECT_EQ(tab.GetCompressionBox()->currentText().toStdString(), c.LevelText);
        EXPECT_EQ(tab.GetPerfModeBox()->currentIndex(), static_cast<int>(c.Perf));
        EXPECT_EQ(tab.GetScanThreadsBox()->value(), static_cast<int>(c.Scan));
        EXPECT_EQ(tab.GetStreamsBox()->value(), static_cast<int>(c.Streams));
        // Overwrites the stored values so that the write-back becomes visible. With level 9 the
        // operation is set to 0 and must return to 9. Level 3 is left in place, as the empty box
        // has nothing to write; a page that wrote something anyway would change it.
        operation.SetProcessMode(7);
        operation.SetCompressionLevel(c.Level == 3 ? 3 : 0);
        tab.TRV_HsmOptionsTab::UpdateOperation(static_cast<TRV_Operation*>(&operation));
        EXPECT_EQ(operation.GetProcessMode(), c.Mode);
        EXPECT_EQ(operation.GetCompressionLevel(), c.StoredLevel);
    }
    TRV_HsmOptionsTabG tab(nullptr, &Configs.Config, &Configs.User);
    EXPECT_EQ(tab.GetScanThreadsBox()->minimum(), 1);
    EXPECT_EQ(tab.GetScanThreadsBox()->maximum(), 32);
    EXPECT_EQ(tab.GetStreamsBox()->maximum(), 128);
}

// The Misc rows: checked rows enable their entries; "Ok" tells the first
// checked row without text and keeps the dialog open on the page; written
// anyway, nothing of the page is, while the General page still writes; an
// unchecked row keeps its text;
// log options edited in their dialog reach the operation with the page.
TEST_F(HsmFixture, OptionsDialogMiscRowsAreCheckedAfterOk)
{
    // Rows 2 and 4 are both left empty in one case, and the message for row 2 is expected, so the
    // rows are checked from the top and the first failure ends the check.
    const struct {
        std::vector<int> Checked;  // rows checked with an empty entry
        std::string Message;
    } failing[] = {
        {{0}, "Please enter a tasks log directory."},
        {{1}, "Please enter an error log directory."},
        {{2, 4}, "Please enter a process log directory."},
        {{3}, "Please enter a pre-process action to execute."},
        {{4}, "Please enter a post-process action to execute."},
    };
    for (const auto& c : failing) {
        SCOPED_TRACE(c.Message);
        Prompt.Messages.clear();
        TRV_HsmOperation operation(&Configs.User);
        // Gives the operation a text that a write from the Misc page would replace, while the flag
        // for the action stays off.
        operation.SetPostProcessAction("old post");
        TRV_HsmOptionsDlg dialog(nullptr, &Configs.Config, &Configs.User, &Configs.Params, &operation,
                                 TRV_HsmOptionsDlg::kAllTabs);
        dialog.FillDialog(&operation);
        auto* misc = PageOf<TRV_HsmOptionsTabM>(dialog, "Misc");
        for (int row : c.Checked) {
            // click() checks the row as a user would, which also enables its entry. The entry is
            // cleared afterwards because row 4 was filled with "old post".
            misc->GetBox(row)->click();
            misc->GetEdit(row)->clear();
        }
        // Where row 0 is not the one under test, it gets a text although unchecked. The empty task
        // log directory expected below then shows that a refused page does not write even its
        // valid rows.
        if (!misc->GetBox(0)->isChecked())
            misc->GetEdit(0)->setText("/logs/tasks");
        // A change on another page, used below to tell whether that page is still written when
        // Misc refuses.
        PageOf<TRV_HsmOptionsTabG>(dialog, "General")->GetProcessModeBox()->setCurrentIndex(1);
        dialog.open();
        dialog.GetOkButton()->click();
        EXPECT_TRUE(dialog.isVisible());
        // The check brings the Misc page to the front, so the user sees the row the message is
        // about.
        EXPECT_EQ(dialog.GetPageStack()->currentWidget(), misc);
        ASSERT_EQ(Prompt.Messages.size(), 1u);
        EXPECT_EQ(Prompt.Messages[0].Title, "Warning");
        EXPECT_EQ(Prompt.Messages[0].Text, c.Message);
        dialog.close();
        // Written anyway, the page refuses again and writes nothing.
        EXPECT_EQ(dialog.UpdateOperation(&operation), 1);
        ASSERT_EQ(Prompt.Messages.size(), 2u);
        EXPECT_EQ(Prompt.Messages[1].Text, c.Message);
        // The General page was written in spite of the refusal, while the checks that follow show
        // the Misc page left alone.
        EXPECT_EQ(operation.GetProcessMode(), TRV_HSM_PROCESS_NO_PREVIEW);
        EXPECT_EQ(operation.GetSaveTaskLog(), 0);
        EXPECT_STREQ(operation.GetTaskLogDirectory(), "");
        EXPECT_EQ(operation.GetExecutePostProcessAction(), 0);
        EXPECT_STREQ(operation.GetPostProcessAction(), "old post");
    }

    Prompt.Messages.clear();
    TRV_HsmOperation operation(&Configs.User);
    // The error log row starts out switched on, with a history of 4, so the fill and the options
    // dialog have stored values to show.
    operation.SetSaveErrorLog(1);
    operation.SetErrorLogDirectory("/logs/errors");
    operation.GetErrorLogOptions()->SetHistory(4);
    TRV_HsmOptionsDlg dialog(nullptr, &Configs.Config, &Configs.User, &Configs.Params, &operation,
                             TRV_HsmOptionsDlg::kAllTabs);
    dialog.FillDialog(&operation);
    auto* misc = PageOf<TRV_HsmOptionsTabM>(dialog, "Misc");
    // Row 1 is on and row 0 is off, which shows that the state is set row by row from the stored
    // flags.
    EXPECT_TRUE(misc->GetEdit(1)->isEnabled());
    EXPECT_TRUE(misc->GetOptionsButton(1)->isEnabled());
    EXPECT_FALSE(misc->GetEdit(0)->isEnabled());
    EXPECT_EQ(misc->GetEdit(1)->text().toStdString(), "/logs/errors");
    // The limits depend on the kind of row: 130 characters for the log directory in row 0, 260 for
    // the action in row 3.
    EXPECT_EQ(misc->GetEdit(0)->maxLength(), 130);
    EXPECT_EQ(misc->GetEdit(3)->maxLength(), 260);
    EXPECT_EQ(misc->GetOptionsButton(2)->toolTip().toStdString(), "Process Actions Log Options");
    misc->GetEdit(0)->setText("/logs/tasks");  // unchecked: kept anyway
    misc->GetBox(3)->click();
    misc->GetEdit(3)->setText("/usr/bin/prepare --all");
    // Registered for the QDialog base class and cast inside, so the type of the dialog opened by
    // the button is itself checked. A failed ASSERT leaves the lambda, not the test.
    OnNextDialog<QDialog>([](QDialog* modal) {
        auto* log = dynamic_cast<TRV_LogOptionsDlg*>(modal);
        ASSERT_NE(log, nullptr);
        EXPECT_EQ(log->windowTitle().toStdString(), "Process Errors Log Options");
        EXPECT_EQ(log->GetHistoryBox()->value(), 4);
        // The history goes from 4 to 7 here and is read back from the operation after
        // UpdateOperation.
        log->GetHistoryBox()->setValue(7);
        log->GetOkButton()->click();
    });
    misc->GetOptionsButton(1)->click();
    EXPECT_EQ(dialog.UpdateOperation(&operation), 1);
    EXPECT_TRUE(Prompt.Messages.empty());
    // Row 0 is off but its directory is stored, as no checked row was empty this time and the page
    // was written as a whole.
    EXPECT_EQ(operation.GetSaveTaskLog(), 0);
    EXPECT_STREQ(operation.GetTaskLogDirectory(), "/logs/tasks");
    EXPECT_EQ(operation.GetSaveErrorLog(), 1);
    EXPECT_EQ(operation.GetExecutePreProcessAction(), 1);
    EXPECT_STREQ(operation.GetPreProcessAction(), "/usr/bin/prepare --all");
    EXPECT_EQ(operation.GetErrorLogOptions()->GetHistory(), 7u);
}

// A file organizing member of a command group: its inputs, then the
// commands list; the member keeps the organizing commands, shown again
// when it is edited.
TEST_F(HsmFixture, CommandGroupMembersAreOrganizedInTheseDialogs)
{
    // Serves both as the input directory of the member and as the destination of its command,
    // which has to exist to be accepted.
    TempDir temp;
    TRV_CommandGroup group(&Configs.User);
    TRV_CommandGroupDlg dialog(nullptr, &Configs.Config, &Configs.User, &Configs.Params, &group);
    EXPECT_TRUE(TRV_CommandGroupDlg::CanEdit(TRV_CMD_ORGANIZE));
    // The handlers are nested because the dialogs follow one another: name, inputs, commands list,
    // and from there the name and the settings of one command. Each level registers the next
    // before it accepts, since accepting opens the next dialog. The reference captures hold
    // because the whole chain runs inside AddOrganizeCommand.
    OnNextDialog<TRV_EntryDlg>([&](TRV_EntryDlg* entry) {
        OnNextDialog<TRV_CommandInputsDlg>([&](TRV_CommandInputsDlg* inputs) {
            inputs->GetInputDirs()->AddField(temp.Path().c_str(), "", 1);
            OnNextDialog<TRV_HsmOperationDlg>([&](TRV_HsmOperationDlg* hsm) {
                // The commands list takes the name of the group member as its title.
                EXPECT_EQ(hsm->windowTitle().toStdString(), "Sort Downloads");
                AnswerNames({"Pictures"}, [&](TRV_HsmCommandDlg* command) {
                    AddExtensionRule(command->GetRulesWidget()->GetRuleList(), "jpg");
                    command->GetActionBox()->setCurrentIndex(static_cast<int>(TRV_HSM_ACTION_COPY_TO));
                    command->GetValueEdit()->setText(QString::fromStdString(temp.Path()));
                    command->Accept();
                });
                // Returns after "Pictures" has been named and accepted, so the list has its
                // command by the time Accept checks for one.
                hsm->AddCommand();
                hsm->Accept();
            });
            inputs->Accept();
        });
        entry->GetEdit(0)->setText("Sort Downloads");
        entry->Accept();
    });
    dialog.AddOrganizeCommand();
    TRV_Command* member = nullptr;
    // Must stop the test on failure, because member is dereferenced below.
    ASSERT_EQ(group.GetCommand("Sort Downloads", &member), 1);
    // The member keeps the operation in serialized form. Reading it into a new object checks what
    // was stored and not what a dialog still holds.
    TRV_HsmOperation stored(&Configs.User);
    ASSERT_EQ(stored.Deserialize(member->GetData()), 1);
    EXPECT_EQ(Names(stored), (std::vector<std::string>{"Pictures"}));

    int shown = 0;
    // Editing leads to the inputs and then to the commands list; no answer for a name entry is
    // prepared here.
    OnNextDialog<TRV_CommandInputsDlg>([&](TRV_CommandInputsDlg* inputs) {
        OnNextDialog<TRV_HsmOperationDlg>([&](TRV_HsmOperationDlg* hsm) {
            // Proves that the commands list was opened at all, since the check of its rows would
            // otherwise be skipped without a failure.
            ++shown;
            EXPECT_EQ(RowTexts(hsm->GetView()), (std::vector<std::string>{"Pictures"}));
            hsm->reject();
        });
        inputs->Accept();
    });
    // The commands list is rejected after the inputs were accepted, and that is enough for the
    // edit as a whole to return 0.
    EXPECT_EQ(dialog.EditCommand(member, 1), 0);
    EXPECT_EQ(shown, 1);
}
