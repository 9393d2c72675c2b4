// The file organizing commands dialog: the organizing commands of a file
// organizing operation in run order - added (a unique name, then the
// command dialog), edited, deleted and reordered - and the options of the
// whole operation. Every accepted change goes straight into the caller's
// operation, which the caller drops unless this dialog is accepted; a
// cancelled command or options dialog changes nothing (not even the rules
// edited in it). The dialog itself saves nothing. Accepting needs at least
// one command. GUI thread only.
#pragma once

#include <QDialog>

#include <cstdint>

class QBoxLayout;
class QContextMenuEvent;
class QMenu;
class QTreeWidgetItem;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_HsmOperation;
class TRV_HsmView;
class TRV_StatusLabel;
class TRV_ToolButton;

class TRV_HsmOperationDlg : public QDialog {
    Q_OBJECT

public:
    // save: the accept button reads "Save" (else "Preview").
    TRV_HsmOperationDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params,
                        TRV_HsmOperation* operation, const char* title, int save);
    ~TRV_HsmOperationDlg() override;

    // Pops the view's menu up at the event's place. 1.
    int ContextMenuEvent(QContextMenuEvent* event);
    // One row per command of the operation, in list order. 1.
    int UpdateCommandView();
    // Selects, makes current and shows the row of the command id. 1.
    int SelectCommand(uint32_t commandId);
    // The menu the view shows on a right click (built anew each time).
    QMenu* BuildContextMenu(QWidget* parent);

    TRV_StatusLabel* GetStatusLabel() const { return m_Status; }
    TRV_HsmView* GetView() const { return m_View; }
    TRV_ToolButton* GetAddButton() const { return m_AddButton; }
    TRV_ToolButton* GetEditButton() const { return m_EditButton; }
    TRV_ToolButton* GetDeleteButton() const { return m_DeleteButton; }
    TRV_ToolButton* GetOptionsButton() const { return m_OptionsButton; }
    TRV_ToolButton* GetAcceptButton() const { return m_AcceptButton; }
    TRV_ToolButton* GetCancelButton() const { return m_CancelButton; }

public slots:
    void CommandClicked(QTreeWidgetItem* item, int column);
    void Accept();
    void AddCommand();
    void EditCommand();
    void DeleteCommand();
    void ViewAdvancedOptions();
    void MoveCommandUp();
    void MoveCommandDown();

private:
    // The selected current row, null without one.
    QTreeWidgetItem* SelectedRow() const;
    // Asks for a name no command bears; 0 when cancelled.
    int GetCommandName(char* name, uint32_t size);
    void MoveSelected(int up);

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Params;
    TRV_HsmOperation* m_Operation;
    TRV_StatusLabel* m_Status;
    TRV_HsmView* m_View;
    TRV_ToolButton* m_AddButton;
    TRV_ToolButton* m_EditButton;
    TRV_ToolButton* m_DeleteButton;
    TRV_ToolButton* m_OptionsButton;
    TRV_ToolButton* m_AcceptButton;
    TRV_ToolButton* m_CancelButton;
    QBoxLayout* m_Layout;
    QBoxLayout* m_ButtonRow;
};
