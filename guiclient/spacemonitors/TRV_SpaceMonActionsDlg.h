// "Disk Space Monitor Actions": the actions of one monitor, added, edited
// (TRV_SpaceMonActionDlg) and deleted on the dialog's own copy of the
// monitor, which goes back to the caller only on Ok. GUI thread only.
#pragma once

#include <QDialog>

#include "monitors/TRV_SpaceMon.h"

class QPoint;
class QTreeWidgetItem;
class TRV_HbkConfig;
class TRV_SpaceMonActionsView;
class TRV_ToolButton;

class TRV_SpaceMonActionsDlg : public QDialog {
    Q_OBJECT
public:
    TRV_SpaceMonActionsDlg(QWidget* parent, TRV_HbkConfig* config);

    // Copies the monitor with its actions and lists them; 0 (reported) when
    // it cannot be copied.
    int FillDialog(const TRV_SpaceMon* monitor);
    // The copy back into the monitor; the result of the copy.
    int GetData(TRV_SpaceMon* monitor);
    int UpdateActionList();
    int ShowContextMenu(const QPoint& position);

    TRV_SpaceMonActionsView* GetActionsView() const { return m_View; }
    TRV_SpaceMon* GetMonitor() { return &m_Monitor; }

public slots:
    void ActionClicked(QTreeWidgetItem* item, int column);
    void AddAction();
    void EditAction();
    void DeleteAction();
    void DeleteAllActions();

private:
    // The action of the selected current row, or null.
    TRV_SpaceMonAction* SelectedAction() const;

    TRV_HbkConfig* m_Config;
    TRV_SpaceMon m_Monitor;
    TRV_SpaceMonActionsView* m_View;
    TRV_ToolButton* m_Ok;
    TRV_ToolButton* m_Cancel;
};
