// The Actions page of the disk change monitor dialog: whether and after how
// many changes a running monitor executes its actions (with the finer
// triggers of the trigger dialog), and each action with its target: an
// e-mail notification (subject and format in the e-mail dialog), a saved
// command, a custom command line and a report in one of nine forms. The
// trigger record, subject and format live in working copies until
// UpdateOperation, so a cancelled monitor dialog changes nothing. GUI
// thread only.
#pragma once

#include <cstdint>

#include "core/TRV_Types.h"
#include "opdialogs/monitor/TRV_MonOperationTab.h"
#include "opdialogs/TRV_OpDlgSupport.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QSpinBox;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_ToolButton;

class TRV_MonOperationTabA : public TRV_MonOperationTab {
    Q_OBJECT

public:
    TRV_MonOperationTabA(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                         TRV_ConfigObj* profile);

    int FillTab(TRV_MonOperation* operation) override;
    // Stores every field, whatever the enabled states. 1.
    int UpdateOperation(TRV_MonOperation* operation) override;
    int Validate() override;

    QCheckBox* GetActionsCheck() const { return m_ActionsCheck; }
    QSpinBox* GetCountBox() const { return m_CountBox; }
    TRV_ToolButton* GetTriggerButton() const { return m_TriggerButton; }
    QCheckBox* GetEmailCheck() const { return m_EmailCheck; }
    QLineEdit* GetEmailEdit() const { return m_EmailEdit; }
    TRV_ToolButton* GetEmailButton() const { return m_EmailButton; }
    QCheckBox* GetUserCommandCheck() const { return m_UserCommandCheck; }
    QLineEdit* GetUserCommandEdit() const { return m_UserCommandEdit; }
    TRV_ToolButton* GetUserCommandButton() const { return m_UserCommandButton; }
    QCheckBox* GetCustomCommandCheck() const { return m_CustomCommandCheck; }
    QLineEdit* GetCustomCommandEdit() const { return m_CustomCommandEdit; }
    TRV_ToolButton* GetCustomCommandButton() const { return m_CustomCommandButton; }
    QCheckBox* GetReportCheck() const { return m_ReportCheck; }
    QComboBox* GetReportTypeBox() const { return m_ReportTypeBox; }
    QLineEdit* GetReportEdit() const { return m_ReportEdit; }
    TRV_ToolButton* GetReportButton() const { return m_ReportButton; }
    const tagTRV_MON_TRIGGER_OPTIONS& GetWorkingTriggers() const { return m_Triggers; }
    const char* GetWorkingSubject() const { return m_Subject; }
    uint32_t GetWorkingFormat() const { return m_Format; }

    static constexpr const char* kNoCustomCommand = "Custom command is missing.";
    static constexpr const char* kNoUserCommand = "User-defined command is missing.";
    static constexpr const char* kNoAddress = "Notification e-mail address is missing.";
    static constexpr const char* kNoAction = "At least one action should be selected.";
    static constexpr const char* kNoTable = "Please, specify an SQL database table name.";
    static constexpr const char* kBadTable =
        "The SQL database table name may hold only letters, digits and '_', must not begin with a digit and must "
        "not name a table of the report database.";

public slots:
    void CheckBoxClicked();
    void BrowseReportClicked();
    void BrowseUserCommandClicked();
    void BrowseCustomCommandClicked();
    void ReportTypeChanged(int index);
    void TriggerOptionsClicked();
    void EmailOptionsClicked();

private:
    void UpdateReportControls();

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Profile;
    tagTRV_MON_TRIGGER_OPTIONS m_Triggers{};
    char m_Subject[TRV_MAX_NAME] = "";
    uint32_t m_Format = 0;
    QGridLayout* m_Layout;
    QCheckBox* m_ActionsCheck;
    QSpinBox* m_CountBox;
    TRV_ToolButton* m_TriggerButton;
    QCheckBox* m_EmailCheck;
    QLineEdit* m_EmailEdit;
    TRV_ToolButton* m_EmailButton;
    QCheckBox* m_UserCommandCheck;
    QLineEdit* m_UserCommandEdit;
    TRV_ToolButton* m_UserCommandButton;
    QCheckBox* m_CustomCommandCheck;
    QLineEdit* m_CustomCommandEdit;
    TRV_ToolButton* m_CustomCommandButton;
    QCheckBox* m_ReportCheck;
    QComboBox* m_ReportTypeBox;
    QLineEdit* m_ReportEdit;
    TRV_ToolButton* m_ReportButton;
};
