// The dialog in front of every file delete: the inputs to delete, a line
// telling what will be deleted and the "Advanced Options ..." button of the
// delete options. The saving form (save flag 1) edits a saved delete
// command and has the inputs mode list and "Save"; the deleting form
// confirms an immediate delete with "Delete". The caller owns the
// operation and both lists: construct, FillDialog, exec(), and only when
// accepted GetData. GUI thread only.
#pragma once

#include <QDialog>

#include <cstdint>

#include "containers/TRV_List.h"
#include "core/TRV_Object.h"

class QComboBox;
class QKeyEvent;
class QVBoxLayout;
class TRV_ConfigObj;
class TRV_DelOperation;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_InputsWidget;
class TRV_StatusLabel;
class TRV_ToolButton;

class TRV_DeleteDlg : public QDialog, public TRV_Object {
    Q_OBJECT

public:
    TRV_DeleteDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                  TRV_DelOperation* operation, TRV_List<unsigned long>* inputDirs,
                  TRV_List<unsigned long>* inputFiles, const char* title, unsigned long tabFlags, int save);
    ~TRV_DeleteDlg() override;

    int FillDialog();
    int GetData();

    TRV_StatusLabel* GetStatusLabel() const { return m_Status; }
    TRV_InputsWidget* GetInputsWidget() const { return m_Inputs; }
    QComboBox* GetModeBox() const { return m_ModeBox; }
    TRV_ToolButton* GetOptionsButton() const { return m_OptionsButton; }
    TRV_ToolButton* GetAcceptButton() const { return m_AcceptButton; }
    TRV_ToolButton* GetCancelButton() const { return m_CancelButton; }

public slots:
    void Accept();
    void InputsModeChanged(int index);
    void AdvancedDeleteOptions();
    void UpdateDeleteDescription();

protected:
    // Enter and Return press the focused button (Accept for any other
    // control); Escape cancels.
    void keyPressEvent(QKeyEvent* event) override;

private:
    uint32_t CurrentMode() const;

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Profile;
    TRV_DelOperation* m_Operation;
    TRV_List<unsigned long>* m_InputDirs;
    TRV_List<unsigned long>* m_InputFiles;
    uint32_t m_TabFlags;
    int m_Filled = 0;
    QVBoxLayout* m_Layout;
    TRV_StatusLabel* m_Status;
    TRV_InputsWidget* m_Inputs;
    TRV_ToolButton* m_OptionsButton;
    QComboBox* m_ModeBox = nullptr;
    TRV_ToolButton* m_AcceptButton;
    TRV_ToolButton* m_CancelButton;
};
