// The dialog in front of a compression preview: the input directories and
// files, a line telling how many are selected and the "Advanced Options
// ..." button of the compression options. The saving form (save flag 1)
// edits a saved command ("Save"), the other starts a preview ("Start").
// The caller's two lists follow the inputs from the first change on; the
// operation changes only when the options dialog is accepted. Construct,
// FillDialog, exec(), and when accepted UpdateOperation. GUI thread only.
#pragma once

#include <QDialog>

#include <cstddef>

#include "containers/TRV_List.h"

class QKeyEvent;
class QVBoxLayout;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_InputsWidget;
class TRV_PZipOperation;
class TRV_StatusLabel;
class TRV_ToolButton;

class TRV_PZipOperationDlg : public QDialog {
    Q_OBJECT

public:
    TRV_PZipOperationDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                         TRV_ConfigObj* profile, TRV_PZipOperation* operation, TRV_List<unsigned long>* inputDirs,
                         TRV_List<unsigned long>* inputFiles, const char* title, unsigned long tabFlags, int save);
    ~TRV_PZipOperationDlg() override;

    int FillDialog();
    // The inputs back into the two lists. 1.
    int UpdateOperation();
    TRV_StatusLabel* GetStatusLabel() const { return m_Status; }
    TRV_InputsWidget* GetInputsWidget() const { return m_Inputs; }
    TRV_ToolButton* GetOptionsButton() const { return m_OptionsButton; }
    TRV_ToolButton* GetAcceptButton() const { return m_AcceptButton; }
    TRV_ToolButton* GetCancelButton() const { return m_CancelButton; }

public slots:
    void Accept();
    void AdvancedOptions();
    void UpdateInputsDescription();

protected:
    int BuildSelectDescription(const char* title, char* buffer, size_t size) const;
    // Enter and Return press the focused button (accept for any other
    // control); Escape cancels.
    void keyPressEvent(QKeyEvent* event) override;

private:
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Profile;
    TRV_PZipOperation* m_Operation;
    TRV_List<unsigned long>* m_InputDirs;
    TRV_List<unsigned long>* m_InputFiles;
    unsigned long m_TabFlags;
    QVBoxLayout* m_Layout;
    TRV_StatusLabel* m_Status;
    TRV_InputsWidget* m_Inputs;
    TRV_ToolButton* m_OptionsButton;
    TRV_ToolButton* m_AcceptButton;
    TRV_ToolButton* m_CancelButton;
};
