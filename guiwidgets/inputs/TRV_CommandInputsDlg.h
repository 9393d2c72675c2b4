// The inputs page of the editors of saved commands whose option dialogs have
// no inputs panel: the command's input directories and files and its inputs
// mode. It works on its own copies of the two lists, filled from the command
// in FillDialog and written back only by UpdateCommand; the command and the
// configurations belong to the caller, which saves the command. GUI thread
// only, run modally.
#pragma once

#include <QDialog>
#include <QTreeWidget>

#include <cstdint>

#include "configobj/TRV_ConfigObj.h"

class QComboBox;
class TRV_Command;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_StatusLabel;
class TRV_ToolButton;

class TRV_CommandInputsDlg : public QDialog {
    Q_OBJECT

public:
    // The accept button shows acceptText (UTF-8) with the icon; browse
    // gives the entry dialogs of the two Add buttons their "..."; without
    // fileInputs only directories can be added.
    TRV_CommandInputsDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_Command* command,
                         const char* acceptText, const char* acceptIcon, int browse, int fileInputs);

    // The inputs as the first page of a command's set-up ("Next"): filled,
    // run, and on acceptance written into the command. 0 when cancelled
    // or the inputs do not go in.
    static int RunAsFirstPage(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                              TRV_Command* command, int browse, int fileInputs);

    int FillDialog();
    int UpdateCommand();
    int UpdateInputView();

    QTreeWidget* GetView() const { return m_View; }
    QComboBox* GetModeCombo() const { return m_ModeCombo; }
    TRV_StatusLabel* GetStatusLabel() const { return m_Status; }
    TRV_ToolButton* GetAddDirButton() const { return m_AddDirButton; }
    TRV_ToolButton* GetAddFileButton() const { return m_AddFileButton; }
    TRV_ToolButton* GetDeleteButton() const { return m_DeleteButton; }
    TRV_ToolButton* GetAcceptButton() const { return m_AcceptButton; }
    TRV_ConfigObj* GetInputDirs() { return &m_InputDirs; }
    TRV_ConfigObj* GetInputFiles() { return &m_InputFiles; }

public slots:
    void InputClicked(QTreeWidgetItem* item, int column);
    void AddInputDirectory();
    void AddInputFiles();
    void DeleteInput();
    void InputsModeChanged(int index);
    void Accept();

private:
    uint32_t CurrentMode() const;

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_Command* m_Command;
    TRV_ConfigObj m_InputDirs;
    TRV_ConfigObj m_InputFiles;
    int m_FileInputs;
    int m_Browse;
    TRV_StatusLabel* m_Status;
    QTreeWidget* m_View;
    TRV_ToolButton* m_AddDirButton;
    TRV_ToolButton* m_AddFileButton = nullptr;
    TRV_ToolButton* m_DeleteButton;
    QComboBox* m_ModeCombo;
    TRV_ToolButton* m_AcceptButton;
};
