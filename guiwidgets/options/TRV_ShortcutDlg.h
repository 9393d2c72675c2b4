// The shortcut capture dialog of the Shortcuts page ("Customize Shortcut:
// <command>"): while it is open it grabs the keyboard, and every key press
// (Esc and Enter included) is a candidate sequence, refused in the status
// line when a built-in command, a bookmark or a saved user command has it.
// Ok is enabled only after a free sequence. It closes only through its
// buttons. Made on the stack for one edit; GUI thread only.
#pragma once

#include <QDialog>

class QKeyEvent;
class QLabel;
class TRV_HbkConfigUser;
class TRV_StatusLabel;
class TRV_ToolButton;

class TRV_ShortcutDlg : public QDialog {
    Q_OBJECT

public:
    TRV_ShortcutDlg(QWidget* parent, TRV_HbkConfigUser* userConfig, const char* description, const char* currentKey);
    ~TRV_ShortcutDlg() override;

    const char* GetNewKey() const { return m_NewKey; }

    TRV_StatusLabel* GetStatusLabel() const { return m_Status; }
    QLabel* GetHintLabel() const { return m_Hint; }
    TRV_ToolButton* GetOkButton() const { return m_Ok; }
    TRV_ToolButton* GetCancelButton() const { return m_Cancel; }

    // The capture of one pressed sequence (also what keyPressEvent does).
    void CaptureKey(int key, Qt::KeyboardModifiers modifiers);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Refuse(const QString& status);

    TRV_HbkConfigUser* m_UserConfig;
    char m_Description[260] = "";
    char m_CurrentKey[260] = "";
    char m_NewKey[260] = "";
    TRV_StatusLabel* m_Status;
    QLabel* m_Hint;
    TRV_ToolButton* m_Ok;
    TRV_ToolButton* m_Cancel;
};
