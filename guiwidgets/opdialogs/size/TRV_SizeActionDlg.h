// The "Disk Space Analysis Action" dialog: one size action of a disk space
// analysis - which directories it looks at, the condition on what they hold
// and what is done when it holds. Edits the caller's action (borrowed) only
// in UpdateAction, after an accepted exec(). GUI thread only.
#pragma once

#include <QDialog>

#include "core/TRV_Object.h"
#include "opdialogs/TRV_OpDlgSupport.h"

class QComboBox;
class QLineEdit;
class QSpinBox;
class QVBoxLayout;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_SizeAction;
class TRV_StatusLabel;
class TRV_ToolButton;

class TRV_SizeActionDlg : public QDialog, public TRV_Object {
    Q_OBJECT

public:
    TRV_SizeActionDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                      TRV_SizeAction* action);

    int FillDialog();
    int UpdateAction();
    // The check Accept makes; shows the refusal. 1 when the dialog may close.
    int ValidateAction();
    int UpdateControls();

    static constexpr const char* kNoConditionDir = "Condition directory is missing.";
    static constexpr const char* kNoAddress = "Destination E-Mail address is missing.";
    static constexpr const char* kNoCommandName = "Harbrook command name is missing.";
    static constexpr const char* kNoCustomCommand = "Custom command name is missing.";

    QComboBox* GetScopeBox() const { return m_ScopeBox; }
    QLineEdit* GetCondDirEdit() const { return m_CondDirEdit; }
    TRV_ToolButton* GetCondDirButton() const { return m_CondDirButton; }
    QComboBox* GetCompareBox() const { return m_CompareBox; }
    QSpinBox* GetValueBox() const { return m_ValueBox; }
    QComboBox* GetUnitBox() const { return m_UnitBox; }
    QComboBox* GetActionBox() const { return m_ActionBox; }
    QLineEdit* GetActionValueEdit() const { return m_ActionValueEdit; }
    TRV_ToolButton* GetActionValueButton() const { return m_ActionValueButton; }
    TRV_ToolButton* GetOkButton() const { return m_OkButton; }
    TRV_ToolButton* GetCancelButton() const { return m_CancelButton; }

public slots:
    void Accept();
    void ConditionModeChanged(int index);
    void ActionTypeChanged(int index);
    void BrowseConditionDir();
    void BrowseActionValue();

private:
    // The code of the current action item; 0 when none is current.
    uint32_t CurrentActionType() const;

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Profile;
    TRV_SizeAction* m_Action;
    int m_Filling = 0;
    QVBoxLayout* m_Layout;
    TRV_StatusLabel* m_Status;
    QComboBox* m_ScopeBox;
    QLineEdit* m_CondDirEdit;
    TRV_ToolButton* m_CondDirButton;
    QComboBox* m_CompareBox;
    QSpinBox* m_ValueBox;
    QComboBox* m_UnitBox;
    QComboBox* m_ActionBox;
    QLineEdit* m_ActionValueEdit;
    TRV_ToolButton* m_ActionValueButton;
    TRV_ToolButton* m_OkButton;
    TRV_ToolButton* m_CancelButton;
};
