// The client's operation rows against the kinds table: every saved command
// kind has a row (an editor and the name prompt of its Add entry, or no
// editor), the wizard and the quick starts find theirs, the command group
// dialog's member kinds are command kinds with their own prompts, and the
// three "Add New" menus built from the rows hold their entries in order.
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "ClientTestSupport.h"
#include "commands/TRV_ClientOperationKinds.h"
#include "commands/TRV_OperationKinds.h"
#include "configobj/TRV_ConfigObj.h"
#include "opdialogs/group/TRV_CommandGroupDlg.h"
#include "opdialogs/wizard/TRV_HbkWizardDlg.h"
#include "shell/TRV_ClientConnectDlg.h"
#include "shell/TRV_ClientGui.h"

namespace {

// The name prompt of each kind's Add entry, as the user reads it, for the
// kinds up to the file compression (a kind added later has its own).
const std::map<uint32_t, std::string> kPrompts = {
    {TRV_CMD_SEARCH, "Enter Search Command Name"},
    {TRV_CMD_ORGANIZE, "Enter Organize Command Name"},
    {TRV_CMD_CLASSIFY, "Enter Classify Command Name"},
    {TRV_CMD_ANALYZE, "Enter Analyze Command Name"},
    {TRV_CMD_DUPLICATES, "Enter Duplicates Command Name"},
    {TRV_CMD_COPY, "Enter Copy Command Name"},
    {TRV_CMD_MOVE, "Enter Move Command Name"},
    {TRV_CMD_DELETE, "Enter Delete Command Name"},
    {TRV_CMD_SYNC, "Enter File Sync Command Name"},
    {TRV_CMD_MONITOR, "Enter Monitor Command Name"},
    {TRV_CMD_FIM, "Enter Command Name"},
    {TRV_CMD_ATTRIBUTES, "Enter File Attributes Command Name"},
    {TRV_CMD_SCOPY, "Enter Secure File Copy Command Name"},
    {TRV_CMD_SSYNC, "Enter Secure File Sync Command Name"},
    {TRV_CMD_GROUP, "Enter Command Group Name"},
    {TRV_CMD_COMPARE, "Enter Command Name"},
    {TRV_CMD_RTSYNC, "Enter Real-Time Sync Command Name"},
    {TRV_CMD_PZIP, "Enter Command Name"},
    {TRV_CMD_ZIP, "Enter Command Name"},
};

// The group dialog's prompts (its synchronization prompt is its own), for
// the kinds up to the file compression.
const std::map<uint32_t, std::string> kGroupPrompts = {
    {TRV_CMD_SEARCH, "Enter Search Command Name"},
    {TRV_CMD_ORGANIZE, "Enter Organize Command Name"},
    {TRV_CMD_CLASSIFY, "Enter Classify Command Name"},
    {TRV_CMD_ANALYZE, "Enter Analyze Command Name"},
    {TRV_CMD_DUPLICATES, "Enter Duplicates Command Name"},
    {TRV_CMD_COPY, "Enter Copy Command Name"},
    {TRV_CMD_MOVE, "Enter Move Command Name"},
    {TRV_CMD_DELETE, "Enter Delete Command Name"},
    {TRV_CMD_SYNC, "Enter Sync Command Name"},
    {TRV_CMD_ATTRIBUTES, "Enter File Attributes Command Name"},
    {TRV_CMD_SCOPY, "Enter Secure File Copy Command Name"},
    {TRV_CMD_SSYNC, "Enter Secure File Sync Command Name"},
};

std::vector<std::string> MenuTexts(const QMenu* menu)
{
    std::vector<std::string> texts;
    for (const QAction* action : menu->actions())
        texts.push_back(action->isSeparator() ? "-" : action->text().toStdString());
    return texts;
}

// What the rows put in one of the "Add New" menus: the entry of every kind
// placed there, in place order, a separator between two groups.
std::vector<std::string> PlacedEntries(uint8_t TRV_ClientAddPlaces::*place)
{
    std::vector<const TRV_ClientOperationKind*> placed;
    for (const TRV_ClientOperationKind& row : TRV_ClientOperationKinds()) {
        if (row.Places.*place)
            placed.push_back(&row);
    }
    std::stable_sort(placed.begin(), placed.end(), [place](const auto* a, const auto* b) {
        return a->Places.*place < b->Places.*place;
    });
    std::vector<std::string> texts;
    int group = -1;
    for (const TRV_ClientOperationKind* row : placed) {
        const int rowGroup = row->Places.*place / 10;
        if (group >= 0 && rowGroup != group)
            texts.push_back("-");
        group = rowGroup;
        texts.push_back(TRV_ClientAddEntryText(row->Type).toStdString());
    }
    return texts;
}

// The entries among the texts that the names list, in the texts' order; a
// separator that the other entries leave doubled or at an end goes too.
std::vector<std::string> NamedEntries(const std::vector<std::string>& texts, const std::vector<std::string>& names)
{
    std::vector<std::string> kept;
    for (const std::string& text : texts) {
        if (text == "-") {
            if (!kept.empty() && kept.back() != "-")
                kept.push_back(text);
        } else if (std::find(names.begin(), names.end(), text) != names.end()) {
            kept.push_back(text);
        }
    }
    if (!kept.empty() && kept.back() == "-")
        kept.pop_back();
    return kept;
}

}  // namespace

TEST(ClientOperationKinds, EveryCommandKindHasARowWithItsEditorAndPrompt)
{
    size_t named = 0;
    for (const TRV_OperationKind& kind : TRV_OperationKinds()) {
        const TRV_ClientOperationKind* row = TRV_FindClientOperationKind(kind.Type);
        if (!(kind.Flags & TRV_OP_COMMAND)) {
            if (row) {
                EXPECT_EQ(row->NamePrompt, nullptr) << kind.Type;
                EXPECT_EQ(row->Editor, nullptr) << kind.Type;
            }
            continue;
        }
        ASSERT_NE(row, nullptr) << "no client row for " << kind.Word;
        if (row->Flags & TRV_CLIENT_NO_EDITOR) {
            EXPECT_EQ(row->NamePrompt, nullptr) << kind.Word;
            EXPECT_EQ(row->Editor, nullptr) << kind.Word;
            EXPECT_EQ(row->Places.Menu + row->Places.Button + row->Places.Context, 0) << kind.Word;
            EXPECT_EQ(kPrompts.count(kind.Type), 0u) << kind.Word;
            continue;
        }
        ASSERT_NE(row->Editor, nullptr) << kind.Word;
        ASSERT_NE(row->NamePrompt, nullptr) << kind.Word;
        EXPECT_STRNE(row->NamePrompt, "") << kind.Word;
        auto prompt = kPrompts.find(kind.Type);
        if (prompt != kPrompts.end()) {
            ++named;
            EXPECT_EQ(row->NamePrompt, prompt->second) << kind.Word;
        } else {
            EXPECT_GT(kind.Type, TRV_CMD_ZIP) << "no prompt listed for " << kind.Word;
        }
        EXPECT_NE(row->Places.Menu, 0) << kind.Word;
        EXPECT_NE(row->Places.Button, 0) << kind.Word;
    }
    // Each listed prompt is an addable kind's.
    EXPECT_EQ(named, kPrompts.size());
    // One row per type.
    std::map<uint32_t, int> seen;
    for (const TRV_ClientOperationKind& row : TRV_ClientOperationKinds())
        EXPECT_EQ(++seen[row.Type], 1) << row.Type;
    // The hash signatures kind is listed, and left to the utility.
    EXPECT_TRUE(TRV_ClientKindHas(TRV_CMD_HASH, TRV_CLIENT_NO_EDITOR));
}

TEST(ClientOperationKinds, TheWizardAndTheQuickStartsFindTheirKinds)
{
    const std::map<uint32_t, uint32_t> wizard = {{TRV_WIZARD_ANALYZE, TRV_CMD_ANALYZE},
                                                 {TRV_WIZARD_CLASSIFY, TRV_CMD_CLASSIFY},
                                                 {TRV_WIZARD_DUPLICATES, TRV_CMD_DUPLICATES},
                                                 {TRV_WIZARD_SEARCH, TRV_CMD_SEARCH},
                                                 {TRV_WIZARD_MONITOR, TRV_CMD_MONITOR}};
    for (const auto& [wizardType, type] : wizard) {
        const TRV_ClientOperationKind* row = TRV_FindClientWizardKind(wizardType);
        ASSERT_NE(row, nullptr) << wizardType;
        EXPECT_EQ(row->Type, type);
        EXPECT_NE(row->Editor, nullptr);
    }
    EXPECT_EQ(TRV_FindClientWizardKind(TRV_WIZARD_MONITOR + 1), nullptr);
    const std::map<uint32_t, std::string> quick = {{TRV_CMD_ANALYZE, "Disk Space Analysis"},
                                                   {TRV_CMD_CLASSIFY, "File Classification"},
                                                   {TRV_CMD_DUPLICATES, "Duplicate Files"},
                                                   {TRV_CMD_SEARCH, "File Search"}};
    size_t quickRows = 0;
    for (const TRV_ClientOperationKind& row : TRV_ClientOperationKinds()) {
        if (!row.QuickTitle)
            continue;
        ++quickRows;
        ASSERT_EQ(quick.count(row.Type), 1u) << row.Type;
        EXPECT_EQ(row.QuickTitle, quick.at(row.Type));
        // A quick start is an analysis the batch and network runs take.
        EXPECT_TRUE(TRV_OperationHas(row.Type, TRV_OP_BATCH_ANALYSIS)) << row.Type;
    }
    EXPECT_EQ(quickRows, quick.size());
    // What a started task shows.
    EXPECT_TRUE(TRV_ClientKindHas(TRV_CMD_MONITOR, TRV_CLIENT_MONITOR_WINDOW));
    EXPECT_TRUE(TRV_ClientKindHas(TRV_CMD_FIM, TRV_CLIENT_STATE_FIRST | TRV_CLIENT_EDITOR_ADDS));
    EXPECT_TRUE(TRV_ClientKindHas(TRV_CMD_MOVE, TRV_CLIENT_MOVES));
    EXPECT_FALSE(TRV_ClientKindHas(TRV_CMD_COPY, TRV_CLIENT_MOVES));
    EXPECT_EQ(TRV_FindClientOperationKind(TRV_CMD_SYNC)->Results, TRV_ClientResults::SyncPreview);
    EXPECT_EQ(TRV_FindClientOperationKind(TRV_CMD_ORGANIZE_SCAN)->Results, TRV_ClientResults::OrganizePreview);
    // Every kind whose task leaves results a client can show has a way to
    // show them, but the hash signatures the client does not run.
    for (const TRV_OperationKind& kind : TRV_OperationKinds()) {
        if (!(kind.Flags & TRV_OP_HAS_RESULTS) || kind.Type == TRV_CMD_HASH)
            continue;
        const TRV_ClientOperationKind* row = TRV_FindClientOperationKind(kind.Type);
        ASSERT_NE(row, nullptr) << kind.Word;
        EXPECT_TRUE(row->Results != TRV_ClientResults::None || (row->Flags & TRV_CLIENT_MONITOR_WINDOW)) << kind.Word;
    }
}

TEST(ClientOperationKinds, TheGroupDialogsMembersAreCommandKindsWithTheirPrompts)
{
    size_t named = 0;
    for (const TRV_CommandGroupDlg::MemberKind& kind : TRV_CommandGroupDlg::MemberKinds()) {
        EXPECT_TRUE(TRV_OperationHas(kind.Type, TRV_OP_COMMAND)) << kind.Type;
        EXPECT_FALSE(TRV_OperationHas(kind.Type, TRV_OP_NOT_IN_GROUP)) << kind.Type;
        ASSERT_NE(kind.NamePrompt, nullptr) << kind.Type;
        auto prompt = kGroupPrompts.find(kind.Type);
        if (prompt != kGroupPrompts.end()) {
            ++named;
            EXPECT_EQ(kind.NamePrompt, prompt->second);
        } else {
            EXPECT_GT(kind.Type, TRV_CMD_ZIP) << "no prompt listed for " << kind.Type;
        }
        EXPECT_EQ(TRV_CommandGroupDlg::CanEdit(kind.Type), kind.Edit != nullptr);
    }
    EXPECT_EQ(named, kGroupPrompts.size());
    EXPECT_FALSE(TRV_CommandGroupDlg::CanEdit(TRV_CMD_HASH));
}

TEST(ClientOperationKinds, TheAddMenusListTheRowsInTheirOrder)
{
    client_test::ClientServer places;
    TRV_ConfigObj params("Params", nullptr);
    TRV_ClientGui window(nullptr, &params);
    ASSERT_EQ(window.LoadConfig(), 1);
    // A first start opens the connect dialog once the window shows; it is
    // answered before the menus are opened, so that it never opens inside
    // a menu's own event loop with nobody to close it.
    bool asked = false;
    client_test::OnModal<TRV_ClientConnectDlg>([&](TRV_ClientConnectDlg* dialog) {
        asked = true;
        dialog->reject();
    });
    ASSERT_EQ(window.InitGui(), 1);
    ASSERT_TRUE(WaitUntil([&] { return asked; }));
    const std::vector<std::string> rest = {
        "-", "File Compression Command ...", "Compression Preview Command ...", "-",
        "Change File Attributes Command ...", "Compare Directories Command ...", "File Organizing Command ...", "-",
        "Disk Change Monitoring Command ...", "File Integrity Monitoring Command ...", "-",
        "File Synchronization Command ...", "Real-Time File Sync Command ...", "-", "Secure File Copy Command ...",
        "Secure File Sync Command ...", "-", "File Copy Command ...", "File Move Command ...",
        "File Delete Command ...", "-", "Command Group ..."};
    std::vector<std::string> menu = {"File Search Command ...", "Disk Space Analysis Command ...",
                                     "File Classification Command ...", "Duplicate Files Search Command ..."};
    std::vector<std::string> button = {"Disk Space Analysis Command ...", "Duplicate Files Search Command ...",
                                       "File Classification Command ...", "File Search Command ..."};
    menu.insert(menu.end(), rest.begin(), rest.end());
    std::vector<std::string> context = button;
    button.insert(button.end(), rest.begin(), rest.end());
    context.insert(context.end(),
                   {"-", "File Compression Command ...", "Compression Preview Command ...", "-",
                    "Change File Attributes Command ...", "Compare Directories Command ...",
                    "File Synchronization Command ...", "File Organizing Command ...", "-",
                    "Disk Change Monitoring Command ...", "File Integrity Monitoring Command ...", "-",
                    "Secure File Copy Command ...", "Secure File Sync Command ...", "-", "File Copy Command ...",
                    "File Move Command ...", "File Delete Command ...", "-", "Command Group ..."});

    // Each menu holds the rows' entries in place order; those of the kinds
    // up to the file compression in the order above.
    const QMenu* command = window.menuBar()->actions().at(1)->menu();
    ASSERT_NE(command, nullptr);
    ASSERT_NE(command->actions().at(0)->menu(), nullptr);
    const std::vector<std::string> inMenu = MenuTexts(command->actions().at(0)->menu());
    EXPECT_EQ(inMenu, PlacedEntries(&TRV_ClientAddPlaces::Menu));
    EXPECT_EQ(NamedEntries(inMenu, menu), menu);
    const QMenu* add = nullptr;
    for (QAction* action : window.GetToolBar()->actions()) {
        if (action->text() == "Add")
            add = qobject_cast<QToolButton*>(window.GetToolBar()->widgetForAction(action))->menu();
    }
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(MenuTexts(add), PlacedEntries(&TRV_ClientAddPlaces::Button));
    EXPECT_EQ(NamedEntries(MenuTexts(add), button), button);
    // Each entry shows its kind's icon.
    for (const QAction* action : add->actions())
        EXPECT_TRUE(action->isSeparator() || !action->icon().isNull()) << action->text().toStdString();

    std::vector<std::string> shown;
    QTimer::singleShot(0, [&] {
        if (WaitUntil([] { return QApplication::activePopupWidget() != nullptr; })) {
            auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (popup && !popup->actions().isEmpty() && popup->actions().at(0)->menu())
                shown = MenuTexts(popup->actions().at(0)->menu());
            QApplication::activePopupWidget()->close();
        }
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(10, 10), window.mapToGlobal(QPoint(40, 80)));
    window.ShowCommandMenu(&event);
    EXPECT_EQ(shown, PlacedEntries(&TRV_ClientAddPlaces::Context));
    EXPECT_EQ(NamedEntries(shown, context), context);

    TRV_CommandGroupDlg group(nullptr, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(MenuTexts(group.GetAddMenu()),
              (std::vector<std::string>{"File Search Command ...", "File Synchronization Command ...",
                                        "Disk Space Analysis Command ...", "File Classification Command ...",
                                        "Duplicate Files Search Command ...", "Change File Attributes Command ...",
                                        "File Organizing Command ...", "-", "Secure File Copy Command ...",
                                        "Secure File Sync Command ...", "-", "File Copy Command ...",
                                        "File Move Command ...", "File Delete Command ..."}));
}
