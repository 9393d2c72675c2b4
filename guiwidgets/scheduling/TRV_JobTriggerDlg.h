// Edits one trigger of a periodic job: a combo box chooses the trigger mode
// and the view of that mode beneath it shows the mode's controls. The
// trigger belongs to the caller and is written only by UpdateTrigger, which
// the caller calls after the dialog was accepted; Cancel leaves it as it
// was. The dialog owns the shown view. GUI thread only, run modally.
#pragma once

#include <QDialog>

class QComboBox;
class QVBoxLayout;
class TRV_JobTrigger;
class TRV_JobTriggerView;
class TRV_ToolButton;

class TRV_JobTriggerDlg : public QDialog {
    Q_OBJECT

public:
    TRV_JobTriggerDlg(QWidget* parent, TRV_JobTrigger* trigger, int isNew);

    // Selects the trigger's mode and shows its view. 1.
    int FillDialog();
    // The shown view's values into the trigger; 0 (reported) without a view
    // or when the view cannot write them.
    int UpdateTrigger();

    QComboBox* GetModeCombo() const { return m_ModeCombo; }
    TRV_JobTriggerView* GetView() const { return m_View; }
    TRV_ToolButton* GetOkButton() const { return m_OkButton; }

public slots:
    void TriggerModeChanged(int index);
    void Accept();

private:
    TRV_JobTrigger* m_Trigger;
    int m_Filled = 0;
    QVBoxLayout* m_Layout;
    QComboBox* m_ModeCombo;
    TRV_JobTriggerView* m_View = nullptr;
    TRV_ToolButton* m_OkButton;
    TRV_ToolButton* m_CancelButton;
};
