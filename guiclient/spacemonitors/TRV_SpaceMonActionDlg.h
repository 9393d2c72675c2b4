// "Disk Space Monitor Action": the editor of one action of a disk space
// monitor - the free space condition, the severity and status text the
// monitor then shows, an e-mail notification, a command to run, and the
// repetition. It holds no record: FillDialog and GetData read and write the
// caller's action. GUI thread only.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;
class TRV_HbkConfig;
class TRV_SpaceMonAction;
class TRV_ToolButton;

class TRV_SpaceMonActionDlg : public QDialog {
    Q_OBJECT
public:
    TRV_SpaceMonActionDlg(QWidget* parent, TRV_HbkConfig* config);

    int FillDialog(const TRV_SpaceMonAction* action);
    int GetData(TRV_SpaceMonAction* action);

    QComboBox* GetConditionBox() const { return m_Condition; }
    QSpinBox* GetValueBox() const { return m_Value; }
    QComboBox* GetUnitsBox() const { return m_Units; }
    QComboBox* GetSeverityBox() const { return m_Severity; }
    QLineEdit* GetStatusEdit() const { return m_StatusText; }
    QCheckBox* GetEmailBox() const { return m_SendEmail; }
    QComboBox* GetEmailFormatBox() const { return m_EmailFormat; }
    QLineEdit* GetAddressEdit() const { return m_Address; }
    QCheckBox* GetCommandBox() const { return m_Execute; }
    QComboBox* GetCommandTypeBox() const { return m_CommandType; }
    QLineEdit* GetCommandEdit() const { return m_Command; }
    QCheckBox* GetRepeatBox() const { return m_Repeat; }
    QSpinBox* GetRepeatValueBox() const { return m_RepeatValue; }
    QComboBox* GetRepeatUnitsBox() const { return m_RepeatUnits; }
    TRV_ToolButton* GetOkButton() const { return m_Ok; }

public slots:
    void Accept();
    void ExecuteCommandClicked();
    void SendEmailClicked();
    void RepeatActionClicked();
    void CommandTypeChanged(int index);

private:
    TRV_HbkConfig* m_Config;
    QComboBox* m_Condition;
    QSpinBox* m_Value;
    QComboBox* m_Units;
    QComboBox* m_Severity;
    QLineEdit* m_StatusText;
    QCheckBox* m_SendEmail;
    QComboBox* m_EmailFormat;
    QLineEdit* m_Address;
    QCheckBox* m_Execute;
    QComboBox* m_CommandType;
    QLineEdit* m_Command;
    QCheckBox* m_Repeat;
    QSpinBox* m_RepeatValue;
    QComboBox* m_RepeatUnits;
    TRV_ToolButton* m_Ok;
    TRV_ToolButton* m_Cancel;
};
