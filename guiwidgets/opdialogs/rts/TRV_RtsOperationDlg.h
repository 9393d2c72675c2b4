// The "Real-Time File Synchronization" dialog: the source directory (or
// ";"-separated directories), the destination directory and whether the
// synchronization starts by itself, of the caller's TRV_RtsOperation
// (borrowed). "Advanced Options ..." edits the rest of the operation in
// the real-time sync options dialog, which writes into the operation when
// it is accepted; the caller drops the operation when this dialog is
// cancelled. The accept button is "Save" (saveMode non-zero) or "Sync".
// GUI thread only.
#pragma once

#include <QDialog>

#include "core/TRV_Object.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_RtsOperation;
class TRV_StatusLabel;
class TRV_ToolButton;

class TRV_RtsOperationDlg : public QDialog, public TRV_Object {
    Q_OBJECT

public:
    TRV_RtsOperationDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                        TRV_ConfigObj* profile, TRV_RtsOperation* operation, const char* sourceDir, int saveMode);

    // The operation's directories and auto start. 1.
    int FillDialog();
    // The source as typed, the destination in normal form, the auto start
    // box. 1.
    int UpdateOperation();
    // The directory checks on accept; 0 after a message.
    int ValidateSyncOperation();

    QLineEdit* GetSourceEdit() const { return m_SourceEdit; }
    QLineEdit* GetDestEdit() const { return m_DestEdit; }
    QCheckBox* GetAutoStartBox() const { return m_AutoStartBox; }
    TRV_ToolButton* GetOptionsButton() const { return m_OptionsButton; }
    TRV_ToolButton* GetAcceptButton() const { return m_AcceptButton; }
    TRV_ToolButton* GetCancelButton() const { return m_CancelButton; }

public slots:
    void Accept();
    void AdvancedOptions();

private:
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Profile;
    TRV_RtsOperation* m_Operation;
    TRV_StatusLabel* m_Status = nullptr;
    QLabel* m_SourceLabel = nullptr;
    QLineEdit* m_SourceEdit = nullptr;
    QLabel* m_DestLabel = nullptr;
    QLineEdit* m_DestEdit = nullptr;
    TRV_ToolButton* m_OptionsButton = nullptr;
    QCheckBox* m_AutoStartBox = nullptr;
    TRV_ToolButton* m_AcceptButton = nullptr;
    TRV_ToolButton* m_CancelButton = nullptr;
    QVBoxLayout* m_Layout = nullptr;
};
