// One command of a meta-search rule: the file extensions it serves, the
// command and its time-out. The record belongs to the caller. GUI thread
// only.
#pragma once

#include <QDialog>

struct tagTRV_HBK_CMDEX_COMMAND;
class QComboBox;
class QLineEdit;

class TRV_SearchRuleCmdExCmdDlg : public QDialog {
    Q_OBJECT

public:
    TRV_SearchRuleCmdExCmdDlg(QWidget* parent, const char* title);

    int FillDialog(tagTRV_HBK_CMDEX_COMMAND* command);
    // The texts are cut at a character boundary to fit their fields. 1.
    int UpdateCommand(tagTRV_HBK_CMDEX_COMMAND* command);

    QLineEdit* GetExtensionsEdit() const { return m_Extensions; }
    QLineEdit* GetCommandEdit() const { return m_Command; }
    QComboBox* GetTimeoutBox() const { return m_Timeout; }

public slots:
    void Accept();

private:
    QLineEdit* m_Extensions;
    QLineEdit* m_Command;
    QComboBox* m_Timeout;
};
