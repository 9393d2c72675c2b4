// The "File Organize Operation" dialog: one organizing command of a file
// organizing operation - its action (copy, move, delete, execute, move and
// link, compress, compressed copy, compressed move), the action's
// destination directory or command line, the action's process options and
// the file-matching rules that choose its files. The rules widget and the
// process options dialog change the command's rules and process options
// at once; the action and its value are written by UpdateCommand only.
// Callers: construct, FillDialog, exec(), and UpdateCommand when accepted.
// GUI thread only.
#pragma once

#include <QDialog>

#include "core/TRV_Object.h"

class QComboBox;
class QFrame;
class QLineEdit;
class QVBoxLayout;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_HbkSearchRules;
class TRV_HsmCommand;
class TRV_StatusLabel;
class TRV_ToolButton;

class TRV_HsmCommandDlg : public QDialog, public TRV_Object {
    Q_OBJECT

public:
    TRV_HsmCommandDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params,
                      TRV_HsmCommand* command);
    ~TRV_HsmCommandDlg() override;

    // Shows the command: its name in the title and heading, its rules, its
    // action and value. 1.
    int FillDialog();
    // The rules' combination, the action and the value as typed. 1.
    int UpdateCommand();
    // The checks of Save; 0 after telling the user what is wrong.
    int ValidateCommand();

    TRV_StatusLabel* GetStatusLabel() const { return m_Status; }
    QComboBox* GetActionBox() const { return m_ActionBox; }
    QLineEdit* GetValueEdit() const { return m_ValueEdit; }
    TRV_ToolButton* GetBrowseButton() const { return m_BrowseButton; }
    TRV_ToolButton* GetOptionsButton() const { return m_OptionsButton; }
    TRV_HbkSearchRules* GetRulesWidget() const { return m_Rules; }
    TRV_ToolButton* GetSaveButton() const { return m_SaveButton; }
    TRV_ToolButton* GetCancelButton() const { return m_CancelButton; }

public slots:
    void Accept();
    void ActionTypeChanged(int index);
    void BrowseActionValue();
    void EditActionOptions();

private:
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Params;
    TRV_HsmCommand* m_Command;
    QVBoxLayout* m_Layout;
    TRV_StatusLabel* m_Status;
    QComboBox* m_ActionBox;
    QLineEdit* m_ValueEdit;
    TRV_ToolButton* m_BrowseButton;
    TRV_ToolButton* m_OptionsButton;
    QFrame* m_Lines[3];
    TRV_HbkSearchRules* m_Rules;
    TRV_ToolButton* m_SaveButton;
    TRV_ToolButton* m_CancelButton;
};
