// The "File Search Action" dialog: what to do when a search ends (a
// notification, a report, a command) and on which condition (more than,
// less than or exactly a number of results or bytes). Edits one
// TRV_SearchAction of the caller's list (not owned); it changes only in
// UpdateAction. GUI thread only.
#pragma once

#include <QDialog>

#include "core/TRV_Object.h"
#include "opdialogs/TRV_OpDlgSupport.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_SearchAction;
class TRV_StatusLabel;
class TRV_ToolButton;

class TRV_SearchActionDlg : public QDialog, public TRV_Object {
    Q_OBJECT

public:
    TRV_SearchActionDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                        TRV_SearchAction* action);

    int FillDialog();
    int UpdateAction();
    int Validate();
    int UpdateControls();

    QCheckBox* GetEnableBox() const { return m_EnableBox; }
    QComboBox* GetOperatorBox() const { return m_OperatorBox; }
    QSpinBox* GetTriggerBox() const { return m_TriggerBox; }
    QComboBox* GetUnitBox() const { return m_UnitBox; }
    QComboBox* GetTypeBox() const { return m_TypeBox; }
    QLineEdit* GetValueEdit() const { return m_ValueEdit; }
    TRV_ToolButton* GetOkButton() const { return m_OkButton; }

    static constexpr const char* kBadAddress = TRV_BAD_MAIL_ADDRESS;

public slots:
    void Accept();
    void EnableClicked();
    void ActionTypeChanged(int index);

private:
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_SearchAction* m_Action;
    TRV_StatusLabel* m_Status;
    QCheckBox* m_EnableBox;
    QComboBox* m_OperatorBox;
    QSpinBox* m_TriggerBox;
    QComboBox* m_UnitBox;
    QComboBox* m_TypeBox;
    QLineEdit* m_ValueEdit;
    TRV_ToolButton* m_OkButton;
    TRV_ToolButton* m_CancelButton;
    TRV_CodeCombo m_Operator;
    TRV_CodeCombo m_Unit;
    TRV_CodeCombo m_Type;
};
