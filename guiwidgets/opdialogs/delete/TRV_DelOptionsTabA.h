// The Advanced page of the file delete options: wiping (on/off and the
// method), the delete logs (on/off, format, mode, history, directory or SQL
// table prefix) and the error and status e-mail notifications (on/off,
// address and e-mail options). The e-mail options are edited on the page's
// own copies and written into the operation by UpdateOperation. GUI thread
// only.
#pragma once

#include "options/TRV_EmailOptions.h"
#include "opdialogs/delete/TRV_DelOptionsTab.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QSpinBox;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_ToolButton;

class TRV_DelOptionsTabA : public TRV_DelOptionsTab {
    Q_OBJECT

public:
    TRV_DelOptionsTabA(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                       TRV_ConfigObj* profile);

    // A checked notification needs one valid address; the SQL log format a
    // table prefix usable as an SQL name. The first refusal is told.
    int Validate() override;
    int FillTab(TRV_DelOperation* operation) override;
    int UpdateOperation(TRV_DelOperation* operation) override;
    int UpdateLogControls();

    QCheckBox* GetWipeBox() const { return m_Wipe; }
    QComboBox* GetWipeModeBox() const { return m_WipeMode; }
    QCheckBox* GetSaveLogBox() const { return m_SaveLog; }
    QComboBox* GetLogFormatBox() const { return m_LogFormat; }
    QComboBox* GetLogModeBox() const { return m_LogMode; }
    QSpinBox* GetLogHistoryBox() const { return m_LogHistory; }
    QLabel* GetLogDirLabel() const { return m_LogDirLabel; }
    QLineEdit* GetLogDirEdit() const { return m_LogDir; }
    TRV_ToolButton* GetBrowseButton() const { return m_Browse; }
    QCheckBox* GetErrorBox() const { return m_SendErrors; }
    QLineEdit* GetErrorAddress() const { return m_ErrorAddress; }
    TRV_ToolButton* GetErrorOptionsButton() const { return m_ErrorOptions; }
    QCheckBox* GetStatusBox() const { return m_SendStatus; }
    QLineEdit* GetStatusAddress() const { return m_StatusAddress; }
    TRV_ToolButton* GetStatusOptionsButton() const { return m_StatusOptions; }
    TRV_EmailOptions* GetErrorOptions() { return &m_ErrorMail; }

public slots:
    void WipeDataClicked();
    void SaveLogClicked();
    void LogTypeChanged(int index);
    void BrowseLogDir();
    void SendErrorNotificationsClicked();
    void ErrorNotificationsOptionsClicked();
    void SendStatusNotificationsClicked();
    void StatusNotificationsOptionsClicked();

private:
    uint32_t CurrentFormat() const;

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Profile;
    QGridLayout* m_Layout;
    QCheckBox* m_Wipe;
    QComboBox* m_WipeMode;
    QCheckBox* m_SaveLog;
    QComboBox* m_LogFormat;
    QComboBox* m_LogMode;
    QSpinBox* m_LogHistory;
    QLabel* m_LogDirLabel;
    QLineEdit* m_LogDir;
    TRV_ToolButton* m_Browse;
    QCheckBox* m_SendErrors;
    QLineEdit* m_ErrorAddress;
    TRV_ToolButton* m_ErrorOptions;
    QCheckBox* m_SendStatus;
    QLineEdit* m_StatusAddress;
    TRV_ToolButton* m_StatusOptions;
    TRV_EmailOptions m_ErrorMail;
    TRV_EmailOptions m_StatusMail;
};
