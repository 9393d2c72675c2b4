// The "Edit Command Group" dialog: the member commands of a command group
// in run order, added through the settings dialogs of their types, edited,
// renamed, copied, deleted, reordered, imported from command files and
// exported as command files. Every change goes straight into the caller's
// group, which the caller drops on Cancel. The per-type editors of the
// members live in TRV_CommandGroupEditors.cpp. GUI thread only.
#pragma once

#include <QDialog>

#include <cstdint>
#include <functional>
#include <span>

class QContextMenuEvent;
class QMenu;
class QTreeWidgetItem;
class QVBoxLayout;
class TRV_Command;
class TRV_CommandGroup;
class TRV_CommandGroupView;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_ToolButton;

class TRV_CommandGroupDlg : public QDialog {
    Q_OBJECT

public:
    TRV_CommandGroupDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                        TRV_ConfigObj* params, TRV_CommandGroup* group);
    ~TRV_CommandGroupDlg() override;

    int FillDialog();
    // The group was edited in place. 1.
    int UpdateCommandGroup() { return 1; }

    int ContextMenuEvent(QContextMenuEvent* event);
    int UpdateCommandView();
    // A new name no member bears yet; 0 when cancelled.
    int GetCommandName(const char* prompt, char* name);
    int SelectCommand(uint32_t id);
    // Runs the editor of the command's type; 1 when its settings were
    // rewritten.
    int EditCommand(TRV_Command* command, int existing);

    TRV_CommandGroupView* GetView() const { return m_View; }
    QMenu* GetAddMenu() const { return m_AddMenu; }
    TRV_ToolButton* GetSaveButton() const { return m_SaveButton; }
    TRV_ToolButton* GetCancelButton() const { return m_CancelButton; }
    // The menu the view shows on a right click (built anew each time).
    QMenu* BuildContextMenu(QWidget* parent);

    // A kind of member this dialog adds and edits: its type, its place in
    // the Add menu (group * 10 + rank, a separator between groups), the
    // title of its name prompt and its editor (1 when the member's settings
    // were rewritten). The menu text and icon are the kind's own
    // (TRV_OperationKinds).
    struct MemberKind {
        uint32_t Type;
        uint8_t Place;
        const char* NamePrompt;
        int (TRV_CommandGroupDlg::*Edit)(TRV_Command* command, int existing);
    };
    // Every member kind, in type order (TRV_CommandGroupEditors.cpp).
    static std::span<const MemberKind> MemberKinds();
    // The kind of the type; null for a type the dialog does not edit.
    static const MemberKind* FindMemberKind(uint32_t type);
    // Whether this editor has a settings dialog for the type.
    static bool CanEdit(uint32_t type);

public slots:
    void Accept();
    void AddSearchCommand();
    void AddOrganizeCommand();
    void AddSyncCommand();
    void AddClassifyCommand();
    void AddAnalyzeCommand();
    void AddDuplicatesCommand();
    void AddAttributesCommand();
    void AddScopyCommand();
    void AddSsyncCommand();
    void AddCopyCommand();
    void AddMoveCommand();
    void AddDeleteCommand();
    void ItemClicked(QTreeWidgetItem* item, int column);
    void EditCommand();
    void RenameCommand();
    void CopyCommand();
    void ExportCommandXml();
    void ExportCommandQly();
    void ImportCommand();
    void MoveCommandUp();
    void MoveCommandDown();
    void DeleteCommand();

private:
    void AddOfType(uint32_t type);
    // The selected current row's command; 0 with the message when none.
    int CurrentCommand(const char* missing, const char* caller, TRV_Command** command);
    void RenameOrCopy(int copy);
    void Export(int xml);
    void Move(int up);

    // The editors of the member kinds (TRV_CommandGroupEditors.cpp): the
    // inputs inside the settings dialog (search, classification, disk
    // space, duplicates, copy and move, delete), settings without inputs
    // (synchronization), and the inputs page before the settings dialog
    // (attributes, file organizing).
    // The shape of the analyses: the operation's own dialog over the
    // member's inputs, the defaults set on a new member.
    template <class Operation, class Dialog>
    int EditInOperationDialog(TRV_Command* command, int existing, const std::function<void(Operation*)>& defaults,
                              int (Dialog::*update)());
    int EditSearchMember(TRV_Command* command, int existing);
    int EditClassifyMember(TRV_Command* command, int existing);
    int EditAnalyzeMember(TRV_Command* command, int existing);
    int EditDuplicatesMember(TRV_Command* command, int existing);
    int EditCopyMember(TRV_Command* command, int existing);
    int EditMoveMember(TRV_Command* command, int existing);
    int EditCopyOrMove(TRV_Command* command, int existing, int move);
    int EditDeleteMember(TRV_Command* command, int existing);
    int EditSyncCommand(TRV_Command* command, int existing);
    int EditAttributesMember(TRV_Command* command, int existing);
    int EditOrganizeMember(TRV_Command* command, int existing);

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Params;
    TRV_CommandGroup* m_Group;
    QVBoxLayout* m_Layout;
    TRV_CommandGroupView* m_View;
    QMenu* m_AddMenu;
    TRV_ToolButton* m_AddButton;
    TRV_ToolButton* m_EditButton;
    TRV_ToolButton* m_DeleteButton;
    TRV_ToolButton* m_ImportButton;
    TRV_ToolButton* m_ExportButton;
    TRV_ToolButton* m_SaveButton;
    TRV_ToolButton* m_CancelButton;
};
