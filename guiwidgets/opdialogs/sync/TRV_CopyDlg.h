// The file copy (or move) dialog: what to copy, one to three destination
// rows or, from the fourth destination on, the destination list, the inputs
// mode of a saved command, and the way to the copy options. Copy or move
// follows the operation's move flag. Edits the caller's TRV_CopyOperation
// and input lists (borrowed): the options dialog writes into the operation
// when accepted, GetData writes the inputs, destinations and inputs mode.
// Accept refuses what the copy itself would refuse (a destination inside
// an input ...) with the engine's message. GUI thread only.
#pragma once

#include <QDialog>

#include "containers/TRV_List.h"
#include "core/TRV_Object.h"

class QComboBox;
class QKeyEvent;
class QVBoxLayout;
class TRV_ConfigObj;
class TRV_CopyDestDirCtrl;
class TRV_CopyDestDirsCtrl;
class TRV_CopyOperation;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_InputsWidget;
class TRV_StatusLabel;
class TRV_ToolButton;

class TRV_CopyDlg : public QDialog, public TRV_Object {
    Q_OBJECT

public:
    TRV_CopyDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                TRV_CopyOperation* operation, TRV_List<unsigned long>* inputDirs,
                TRV_List<unsigned long>* inputFiles, const char* title, unsigned long tabMask, int edit);
    ~TRV_CopyDlg() override;

    int FillDialog();
    int GetData();

    static constexpr const char* kNoInputs = "Please, select one or more files or directories to copy.";
    static constexpr const char* kNoFilesToRead =
        "Please, specify one or more files or directories to read inputs from.";
    static constexpr const char* kNoDestination = "Please, specify a destination directory.";

    TRV_StatusLabel* GetStatus() const { return m_Status; }
    TRV_InputsWidget* GetInputsWidget() const { return m_Inputs; }
    const TRV_List<TRV_CopyDestDirCtrl*>* GetRows() const { return &m_Rows; }
    TRV_CopyDestDirsCtrl* GetDestList() const { return m_DestList; }
    QComboBox* GetModeBox() const { return m_ModeBox; }
    TRV_ToolButton* GetOptionsButton() const { return m_OptionsButton; }
    TRV_ToolButton* GetAcceptButton() const { return m_AcceptButton; }

public slots:
    void Accept();
    void InputsModeChanged(int index);
    void AdvancedCopyOptions();
    void AddDestControl();
    void DeleteDestControl(int rowId);
    void DoDeleteDestControl();
    void InitDestDirsCtrl();
    void UpdateInputsDescription();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    TRV_CopyDestDirCtrl* AddDestDirCtrl(int firstRow);
    int UpdateDlgSize(unsigned long rows);

private:
    uint32_t CurrentMode() const;
    // The destinations now shown, normalised, in order.
    void CollectDestinations(TRV_List<uint32_t>* dests) const;

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Profile;
    TRV_CopyOperation* m_Operation;
    TRV_List<unsigned long>* m_InputDirs;
    TRV_List<unsigned long>* m_InputFiles;
    int m_Filled = 0;
    unsigned long m_TabMask;
    int m_Edit;
    QVBoxLayout* m_Layout;
    TRV_StatusLabel* m_Status;
    TRV_InputsWidget* m_Inputs;
    TRV_List<TRV_CopyDestDirCtrl*> m_Rows;
    unsigned long m_RowCount = 0;
    TRV_CopyDestDirsCtrl* m_DestList = nullptr;
    int m_NextRowId = 0;
    int m_PendingRowId = -1;
    TRV_ToolButton* m_OptionsButton;
    TRV_ToolButton* m_AcceptButton;
    TRV_ToolButton* m_CancelButton;
    QComboBox* m_ModeBox = nullptr;
};
