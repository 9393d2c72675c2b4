// TRV_DupPreviewDlg: the last look before the duplicates window runs its
// removal actions - one checkable row per file the action executor would
// act on (its path, the operation), selection commands and the question
// that confirms the run. The check boxes write the entries' enabled flags
// in place; the executor (initialised by the caller, neither started nor
// freed here) runs only the checked entries. exec() gives Accepted only
// after the user confirmed. "Options" edits the duplicates settings' Advanced
// page (a copy of the user's defaults owned here); the performance mode
// chosen there is the executor's. GUI thread only, before the executor
// starts.
#pragma once

#include <cstdint>

#include <QDialog>
#include <QTreeWidget>

#include "core/TRV_Object.h"
#include "settings/TRV_DupOperation.h"

class TRV_ConfigObj;
class TRV_DupActionProc;
class TRV_DupPreviewDlg;
class TRV_FileVerbs;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_StatusLabel;
class TRV_ToolButton;
struct tagTRV_DUP_ACTION;

class TRV_DupActionView : public QTreeWidget {
    Q_OBJECT
public:
    TRV_DupActionView(QWidget* parent, TRV_DupPreviewDlg* dialog);

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TRV_DupPreviewDlg* m_Dialog;
};

class TRV_DupPreviewDlg : public QDialog, public TRV_Object {
    Q_OBJECT
public:
    TRV_DupPreviewDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                      TRV_DupActionProc* executor);

    int FillDialog();
    void UpdateStatus();
    int ContextMenuEvent(QContextMenuEvent* event);

    // The operation text and icon of an entry ("Hard Link To: <original>").
    static QString OperationText(const tagTRV_DUP_ACTION* action, const QString& originalPath);
    static const char* OperationIcon(int32_t actionType);

    TRV_DupActionView* GetView() const { return m_View; }
    TRV_FileVerbs* GetFileVerbs() const { return m_Verbs; }
    TRV_StatusLabel* GetStatusLabel() const { return m_Status; }
    TRV_ToolButton* GetExecuteButton() const { return m_Execute; }
    TRV_ToolButton* GetOptionsButton() const { return m_Options; }
    const TRV_DupOperation* GetOperation() const { return &m_Operation; }
    uint32_t GetSelectedCount() const { return m_SelectedCount; }
    uint64_t GetSelectedSize() const { return m_SelectedSize; }

public slots:
    void ExecuteActions();
    void ActionClicked(QTreeWidgetItem* item, int column);
    void ActionDoubleClicked(QTreeWidgetItem* item, int column);
    void OpenFileWith();
    void FileProperties();
    void SelectActions();
    void UnselectActions();
    void SelectAllActions();
    void UnselectAllActions();
    void SelectAllDeleteActions();
    void UnselectAllDeleteActions();
    void AdvancedOptions();

private:
    // Checks or unchecks the rows (all, or those of one action code, or
    // the highlighted ones) and keeps the counters.
    void MarkRows(int check, int onlyCode, int onlyHighlighted);
    void Mark(QTreeWidgetItem* item, int check);
    tagTRV_DUP_ACTION* Entry(QTreeWidgetItem* item) const;

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Profile;
    TRV_DupActionProc* m_Executor;
    TRV_DupOperation m_Operation;
    TRV_StatusLabel* m_Status;
    TRV_DupActionView* m_View;
    TRV_FileVerbs* m_Verbs = nullptr;
    TRV_ToolButton* m_Select;
    TRV_ToolButton* m_Options;
    TRV_ToolButton* m_Execute;
    TRV_ToolButton* m_Close;
    uint32_t m_SelectedCount = 0;
    uint64_t m_SelectedSize = 0;
};
