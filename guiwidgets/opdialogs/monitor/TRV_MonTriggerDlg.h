// When a running disk change monitor executes its actions: after every given
// number of changes, additionally when the change rate exceeds a limit and
// additionally always after a time-out. Works on the trigger record passed
// to FillDialog and GetData; keeps no pointer to it. Nothing is validated:
// the spin boxes keep the values in their ranges. GUI thread only.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;
class TRV_ToolButton;
struct tagTRV_MON_TRIGGER_OPTIONS;

class TRV_MonTriggerDlg : public QDialog {
    Q_OBJECT

public:
    TRV_MonTriggerDlg(QWidget* parent, const char* title);

    // Shows the seven values and sets the enabled states. 1.
    int FillDialog(const tagTRV_MON_TRIGGER_OPTIONS* options);
    // Writes all seven values, whatever the enabled states; a unit box
    // without a choice gives -1. 1.
    int GetData(tagTRV_MON_TRIGGER_OPTIONS* options) const;

    QSpinBox* GetCountBox() const { return m_CountBox; }
    QCheckBox* GetRateCheck() const { return m_RateCheck; }
    QSpinBox* GetRateBox() const { return m_RateBox; }
    QComboBox* GetRateUnitBox() const { return m_RateUnitBox; }
    QCheckBox* GetTimeoutCheck() const { return m_TimeoutCheck; }
    QSpinBox* GetTimeoutBox() const { return m_TimeoutBox; }
    QComboBox* GetTimeoutUnitBox() const { return m_TimeoutUnitBox; }
    TRV_ToolButton* GetOkButton() const { return m_OkButton; }
    TRV_ToolButton* GetCancelButton() const { return m_CancelButton; }

public slots:
    // The rate (time-out) box and unit are enabled exactly when the check
    // box is checked; their values stay.
    void TriggerChangeRateClicked();
    void TriggerTimeoutClicked();

private:
    QLabel* m_CountLabel;
    QSpinBox* m_CountBox;
    QCheckBox* m_RateCheck;
    QSpinBox* m_RateBox;
    QComboBox* m_RateUnitBox;
    QCheckBox* m_TimeoutCheck;
    QSpinBox* m_TimeoutBox;
    QComboBox* m_TimeoutUnitBox;
    TRV_ToolButton* m_OkButton = nullptr;
    TRV_ToolButton* m_CancelButton = nullptr;
};
