// The "Synchronize Files and Directories" dialog: the source directory (or
// several, separated by ";") and the destination of one synchronization,
// whether it previews its actions first, and the way to its options. Edits
// the caller's TRV_SyncOperation (borrowed): the options dialog writes into
// it when accepted, UpdateOperation writes the directories and the process
// mode. Mode 0 starts a run ("Preview" or "Sync"); any other mode edits a
// saved command ("Save" and the preview-mode combo). GUI thread only.
#pragma once

#include <QDialog>

#include "core/TRV_Object.h"

class QComboBox;
class QLineEdit;
class QVBoxLayout;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_StatusLabel;
class TRV_SyncOperation;
class TRV_ToolButton;

class TRV_SyncOperationDlg : public QDialog, public TRV_Object {
    Q_OBJECT

public:
    TRV_SyncOperationDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                         TRV_ConfigObj* profile, TRV_SyncOperation* operation, const char* sourceDir, int mode);

    int FillDialog();
    int UpdateOperation();

    static constexpr const char* kNoSource = "Source directory is missing.";
    static constexpr const char* kNoDest = "Destination directory is missing.";
    static constexpr const char* kIdentical = "Source and destination directories are identical.";
    static constexpr const char* kSourceMissing = "The specified source directory (%s) does not exist.";

    // The checks of the sync dialogs on accept: a source and a destination,
    // not the same text, and (not on a server) every ";"-separated source
    // directory existing here. The first failing one is told in a
    // "Message" box on the parent; 0 then, else 1.
    static int CheckDirectories(QWidget* parent, TRV_HbkConfig* config, const QString& source, const QString& dest);

    QLineEdit* GetSourceEdit() const { return m_SourceEdit; }
    QLineEdit* GetDestEdit() const { return m_DestEdit; }
    TRV_ToolButton* GetSourceButton() const { return m_SourceButton; }
    TRV_ToolButton* GetDestButton() const { return m_DestButton; }
    QComboBox* GetModeBox() const { return m_ModeBox; }
    TRV_ToolButton* GetPreviewButton() const { return m_PreviewButton; }
    TRV_ToolButton* GetSyncButton() const { return m_SyncButton; }
    TRV_ToolButton* GetOptionsButton() const { return m_OptionsButton; }
    TRV_ToolButton* GetCancelButton() const { return m_CancelButton; }

public slots:
    void Sync();
    void Preview();
    void BrowseSourceDirectory();
    void BrowseDestDirectory();
    void AdvancedOptions();

protected:
    int ValidateSyncOperation();

private:
    void Browse(const char* caption, QLineEdit* edit);

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Profile;
    TRV_SyncOperation* m_Operation;
    int m_Mode;
    QVBoxLayout* m_Layout;
    TRV_StatusLabel* m_Status;
    QLineEdit* m_SourceEdit;
    QLineEdit* m_DestEdit;
    TRV_ToolButton* m_SourceButton = nullptr;
    TRV_ToolButton* m_DestButton = nullptr;
    TRV_ToolButton* m_OptionsButton;
    QComboBox* m_ModeBox = nullptr;
    TRV_ToolButton* m_PreviewButton = nullptr;
    TRV_ToolButton* m_SyncButton;
    TRV_ToolButton* m_CancelButton;
};
