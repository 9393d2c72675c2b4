// The dialog of a compression into ZIP archives: the input directories and
// files, where the archives go (one archive, one per year, per user or per
// file type, or each file compressed in place), the destination, and the
// "Advanced Options ..." of the compression. The saving form (save flag 1)
// edits a saved command ("Save"), the other starts a compression at once
// ("Start"). The caller's two lists follow the inputs from the first change
// on, a directory picked with "..." is the destination at once, and an
// accepted options dialog changes the whole operation; the caller discards
// them on cancel. Construct, FillDialog, exec(), and when accepted
// UpdateOperation. GUI thread only.
#pragma once

#include <QDialog>

#include <cstddef>

#include "containers/TRV_List.h"

class QComboBox;
class QKeyEvent;
class QLineEdit;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_InputsWidget;
class TRV_StatusLabel;
class TRV_ToolButton;
class TRV_ZipOperation;

class TRV_ZipOperationDlg : public QDialog {
    Q_OBJECT

public:
    TRV_ZipOperationDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                        TRV_ConfigObj* profile, TRV_ZipOperation* operation, TRV_List<unsigned long>* inputDirs,
                        TRV_List<unsigned long>* inputFiles, const char* title, unsigned long tabFlags, int save);
    ~TRV_ZipOperationDlg() override;

    int FillDialog();
    // The destination mode and name into the operation, the inputs into
    // the two lists. 1.
    int UpdateOperation();
    TRV_StatusLabel* GetStatusLabel() const { return m_Status; }
    TRV_InputsWidget* GetInputsWidget() const { return m_Inputs; }
    QComboBox* GetDestModeBox() const { return m_DestMode; }
    QLineEdit* GetDestEdit() const { return m_DestEdit; }
    TRV_ToolButton* GetBrowseButton() const { return m_BrowseButton; }
    TRV_ToolButton* GetOptionsButton() const { return m_OptionsButton; }
    TRV_ToolButton* GetAcceptButton() const { return m_AcceptButton; }

public slots:
    void Accept();
    void AdvancedOptions();
    void BrowseDestinationDirectory();
    void DestModeChanged(int index);
    void UpdateInputsDescription();

protected:
    int BuildSelectDescription(const char* title, char* buffer, size_t size) const;
    // Enter and Return accept through the same checks as the OK button;
    // every other key (Escape too) is consumed.
    void keyPressEvent(QKeyEvent* event) override;

private:
    uint32_t CurrentMode() const;

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Profile;
    TRV_ZipOperation* m_Operation;
    TRV_List<unsigned long>* m_InputDirs;
    TRV_List<unsigned long>* m_InputFiles;
    unsigned long m_TabFlags;
    char m_Title[260];
    char m_Summary[260];
    TRV_StatusLabel* m_Status;
    TRV_InputsWidget* m_Inputs;
    QComboBox* m_DestMode;
    QLineEdit* m_DestEdit;
    TRV_ToolButton* m_BrowseButton;
    TRV_ToolButton* m_OptionsButton;
    TRV_ToolButton* m_AcceptButton;
    TRV_ToolButton* m_CancelButton;
};
