// "Disk Space Monitor": the editor of one monitor - its name, the disk,
// share or directory it watches, the check interval, disabling after
// errors, the periodic disk usage analysis, and its actions (edited in
// TRV_SpaceMonActionsDlg). It works on its own copy and hands the result
// back only on Ok; it never talks to the server. GUI thread only.
#pragma once

#include <QDialog>

#include "monitors/TRV_SpaceMon.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class TRV_HbkConfig;
class TRV_ToolButton;

class TRV_SpaceMonDlg : public QDialog {
    Q_OBJECT
public:
    TRV_SpaceMonDlg(QWidget* parent, TRV_HbkConfig* config);

    // Copies the monitor and shows it; 0 (nothing set) when it cannot be
    // copied.
    int FillDialog(const TRV_SpaceMon* monitor);
    // The fields as shown, with the copy's actions, into the monitor; the
    // result of the copy.
    int GetData(TRV_SpaceMon* monitor);

    QLineEdit* GetNameEdit() const { return m_Name; }
    QLineEdit* GetPathEdit() const { return m_Path; }
    QCheckBox* GetEnabledBox() const { return m_Enabled; }
    QSpinBox* GetFrequencyBox() const { return m_Frequency; }
    QCheckBox* GetAutoDisableBox() const { return m_AutoDisable; }
    QSpinBox* GetErrorCountBox() const { return m_ErrorCount; }
    QCheckBox* GetAnalyzeBox() const { return m_Analyze; }
    QSpinBox* GetAnalyzeFrequencyBox() const { return m_AnalyzeFrequency; }
    QSpinBox* GetThresholdBox() const { return m_Threshold; }
    QLineEdit* GetLabelEdit() const { return m_Label; }
    TRV_ToolButton* GetActionsButton() const { return m_Actions; }
    TRV_ToolButton* GetOkButton() const { return m_Ok; }
    const TRV_SpaceMon* GetMonitor() const { return &m_Monitor; }

public slots:
    void Accept();
    void EnabledClicked();
    void AnalyzeDiskSpaceClicked();
    void AutoDisableClicked();
    void EditActions();

private:
    TRV_HbkConfig* m_Config;
    TRV_SpaceMon m_Monitor;
    QLineEdit* m_Name;
    QLineEdit* m_Path;
    QCheckBox* m_Enabled;
    QSpinBox* m_Frequency;
    QCheckBox* m_AutoDisable;
    QSpinBox* m_ErrorCount;
    QCheckBox* m_Analyze;
    QSpinBox* m_AnalyzeFrequency;
    QLabel* m_ThresholdLabel;
    QSpinBox* m_Threshold;
    QLabel* m_LabelLabel;
    QLineEdit* m_Label;
    TRV_ToolButton* m_Actions;
    TRV_ToolButton* m_Ok;
    TRV_ToolButton* m_Cancel;
};
