// What the launch dialogs of the duplicates, classification and search
// operations share: the header line telling what is selected, the inputs
// panel, the inputs mode (chosen when a command is saved), the check that
// there is something to process, and the button row. The dialogs edit their
// own copies: the caller's operation and input lists change only in the
// dialog's write-back after an accepted exec(), so Cancel loses nothing -
// neither the inputs dropped by a change of mode nor what the options
// dialog changed. The caller's objects are borrowed. GUI thread only.
#pragma once

#include <QDialog>

#include <cstdint>

#include "containers/TRV_List.h"

class QComboBox;
class QHBoxLayout;
class QVBoxLayout;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_InputsWidget;
class TRV_StatusLabel;
class TRV_ToolButton;

// The texts of one launch dialog.
struct TRV_LaunchTexts {
    const char* Title;
    const char* Icon;
    const char* Header;
    const char* InputsCaption;
    // "Classification" or "Search": the end of "... Selected For %s".
    const char* Purpose;
    const char* NoSelection;
    const char* NoInputs;
};

class TRV_LaunchDlg : public QDialog {
    Q_OBJECT

public:
    // The inputs modes: their labels, and which need no inputs.
    static const char* ModeName(uint32_t mode);
    static int UsesNoInputs(uint32_t mode) { return mode == 1 || mode == 2; }
    static constexpr const char* kNoFilesToRead =
        "Please, specify one or more files or directories to read inputs from.";

    TRV_StatusLabel* GetHeader() const { return m_Header; }
    TRV_InputsWidget* GetInputsWidget() const { return m_Inputs; }
    QComboBox* GetModeBox() const { return m_ModeBox; }
    TRV_ToolButton* GetAcceptButton() const { return m_AcceptButton; }
    TRV_ToolButton* GetOptionsButton() const { return m_OptionsButton; }
    TRV_ToolButton* GetCancelButton() const { return m_CancelButton; }
    int IsEditing() const { return m_Edit; }

public slots:
    void Accept();
    virtual void AdvancedOptions() = 0;
    void UpdateInputsDescription();
    void InputsModeChanged(int index);

protected:
    TRV_LaunchDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                  TRV_List<unsigned long>* inputDirs, TRV_List<unsigned long>* inputFiles, int edit,
                  const TRV_LaunchTexts& texts);

    // The parts the dialogs put together in their own order.
    void AddHeader(int spacingAfter);
    void AddInputs();
    // "Start"/"Search" or "Save", "Options" and "Cancel", not yet placed.
    void MakeButtons(const char* startText, const char* startIcon, int startWidth, int optionsWidth);
    // The inputs-mode combo of a saved command (null when launching a run).
    QComboBox* MakeModeBox();
    // The button row under the inputs: Start, Options, the dialog's own
    // control (null: none; given the stretch), the mode combo and Cancel,
    // centred when launching a run.
    void AddButtonRow(QWidget* own, int ownStretch);
    // The whole layout of the dialogs with nothing of their own (duplicates,
    // disk space): the header, the inputs, then the button row, 420 x 238.
    void BuildStartLayout();
    // The inputs mode now chosen: the combo's (0 without one or without a
    // choice), or the dialog's own.
    virtual uint32_t CurrentMode() const;
    // Enables the inputs panel by the mode and updates the header.
    void ApplyMode(uint32_t mode);
    // Loads the inputs panel from the caller's lists. 1.
    int FillInputs(uint32_t mode);
    // Writes the inputs panel into the caller's lists. 1.
    int UpdateInputs();
    // The dialog's own checks before the inputs (the search rule rows). 1.
    virtual int ValidateMore() { return 1; }
    int Validate();
    // Runs the operation's options dialog on a scratch copy of the working
    // operation, which takes the copy only when the dialog is accepted: its
    // Cancel undoes even the rule and action edits its pages make in place.
    template <class OptionsDlg, class Operation>
    void RunOptionsDialog(Operation* working, unsigned long flags)
    {
        Operation scratch(*working);
        OptionsDlg dialog(this, m_Config, m_UserConfig, m_Profile, &scratch, flags);
        dialog.FillDialog(&scratch);
        if (dialog.exec() != QDialog::Accepted)
            return;
        dialog.UpdateOperation(&scratch);
        *working = scratch;
    }
    // Clears the inputs the panel holds.
    void ClearInputs();
    // The mode chosen by the user (combo or menu), after the dialog is filled.
    void ModeChosen(uint32_t mode);

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Profile;
    TRV_List<unsigned long>* m_InputDirs;
    TRV_List<unsigned long>* m_InputFiles;
    int m_Edit;
    int m_Filled = 0;
    TRV_LaunchTexts m_Texts;
    QVBoxLayout* m_Layout;
    TRV_StatusLabel* m_Header = nullptr;
    TRV_InputsWidget* m_Inputs = nullptr;
    QComboBox* m_ModeBox = nullptr;
    TRV_ToolButton* m_AcceptButton = nullptr;
    TRV_ToolButton* m_OptionsButton = nullptr;
    TRV_ToolButton* m_CancelButton = nullptr;
};
