// TRV_SizeActionsPreviewDlg: the modal dialog in which the user reviews the
// disk space actions an analysis triggered (one row per action result of the
// report, with its description), ticks those to run and confirms with
// Execute. Each tick is written at once into the result's process status
// (1 to run, 0 not); the dialog runs nothing - after Accepted the caller
// hands the report to the size action controller. The report is borrowed.
// GUI thread only.
#pragma once

#include <cstdint>

#include <QDialog>

#include "core/TRV_Object.h"

class QBoxLayout;
class QContextMenuEvent;
class QTreeWidgetItem;
class TRV_SizeActionResult;
class TRV_SizeActionsView;
class TRV_SizeReport;
class TRV_StatusLabel;
class TRV_ToolButton;

class TRV_SizeActionsPreviewDlg : public QDialog, public TRV_Object {
    Q_OBJECT
public:
    TRV_SizeActionsPreviewDlg(QWidget* parent, TRV_SizeReport* report);
    ~TRV_SizeActionsPreviewDlg() override;
    TRV_SizeActionsPreviewDlg(const TRV_SizeActionsPreviewDlg&) = delete;
    TRV_SizeActionsPreviewDlg& operator=(const TRV_SizeActionsPreviewDlg&) = delete;

    // Fills the list from the report. 1.
    int UpdateDialog();
    // The list's context menu: 1 when it was shown (a highlighted current row).
    int ContextMenuEvent(QContextMenuEvent* event);

    uint32_t GetSelectedCount() const { return m_SelectedCount; }
    TRV_SizeActionsView* GetView() const { return m_View; }
    TRV_StatusLabel* GetStatusLabel() const { return m_Status; }
    TRV_ToolButton* GetSelectButton() const { return m_Select; }
    TRV_ToolButton* GetExecuteButton() const { return m_Execute; }
    TRV_ToolButton* GetCloseButton() const { return m_Close; }

protected slots:
    void ExecuteActions();
    void ActionClicked(QTreeWidgetItem* item, int column);
    void ActionDoubleClicked(QTreeWidgetItem* item, int column);
    void SelectActions();
    void UnselectActions();
    void SelectAllActions();
    void UnselectAllActions();

protected:
    int CreateActionsView();
    int UpdateActionsView();
    int UpdateActionsStatus(int setButtons);

private:
    static TRV_SizeActionResult* ResultOf(QTreeWidgetItem* item);
    // Checks or unchecks the row with its result and the count. 1 when it changed.
    int SetRowSelected(QTreeWidgetItem* item, int selected);

    uint32_t m_SelectedCount = 0;
    QBoxLayout* m_MainLayout = nullptr;
    QBoxLayout* m_ButtonLayout = nullptr;
    TRV_SizeReport* m_Report;
    TRV_StatusLabel* m_Status = nullptr;
    TRV_SizeActionsView* m_View = nullptr;
    TRV_ToolButton* m_Select = nullptr;
    TRV_ToolButton* m_Execute = nullptr;
    TRV_ToolButton* m_Close = nullptr;
};
