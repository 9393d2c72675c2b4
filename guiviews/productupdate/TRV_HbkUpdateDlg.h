// The "Update Harbrook" window: asks the update server through the update
// manager whether a newer version of the product exists, shows the answer
// and, on request, downloads the package into the temporary directory. The
// manager offers a package only after its size, digest and signature
// checked; the window checks the digest once more and never runs the
// package itself: it asks before handing the verified file to the
// desktop's package installer, and is accepted only then (the main window
// then closes). Anything else closes it rejected and leaves no package.
// Built by the main window, run once; GUI thread only (the manager has its
// own thread, which the window only starts, polls and stops).
#pragma once

#include <QDialog>

#include <memory>

#include "core/TRV_Object.h"
#include "core/TRV_Types.h"

class QTimerEvent;
class QVBoxLayout;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_HbkUpdate;
class TRV_HbkUpdateManager;
class TRV_ProgressBar;
class TRV_StatusLabel;
class TRV_ToolButton;

class TRV_HbkUpdateDlg : public QDialog, public TRV_Object {
    Q_OBJECT

public:
    TRV_HbkUpdateDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, const char* serverHost);
    ~TRV_HbkUpdateDlg() override;

    // Starts the check; 0 when it cannot start (the dialog is then not run).
    int GetUpdate();
    // 1 when the checked record offers a newer version of this product.
    int ShowAvailableUpdate();

    TRV_HbkUpdateManager* GetManager() const { return m_Manager.get(); }
    TRV_HbkUpdate* GetRecord() const { return m_Update.get(); }
    TRV_StatusLabel* GetStatusLabel() const { return m_Status; }
    TRV_ProgressBar* GetProgressBar() const { return m_Progress; }
    TRV_ToolButton* GetUpdateButton() const { return m_UpdateButton; }
    TRV_ToolButton* GetNotesButton() const { return m_NotesButton; }
    TRV_ToolButton* GetCancelButton() const { return m_CancelButton; }
    const char* GetPackagePath() const { return m_PackagePath; }
    int IsPolling() const { return m_TimerId != -1; }

    static constexpr const char* kDamagedPackage = "The Update Package Is Damaged";

public slots:
    void InstallUpdate();
    void ViewReleaseNotes();
    void CancelUpdate();

protected:
    void timerEvent(QTimerEvent* event) override;
    void StopProcess();

private:
    // The downloaded file exists and has the record's digest.
    bool IsPackageVerified() const;
    void HandOverPackage();

    char m_ServerHost[TRV_MAX_NAME] = "";
    char m_PackagePath[TRV_MAX_PATH] = "";
    int m_TimerId = -1;
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    std::unique_ptr<TRV_HbkUpdateManager> m_Manager;
    std::unique_ptr<TRV_HbkUpdate> m_Update;
    QVBoxLayout* m_Layout;
    TRV_StatusLabel* m_Status;
    TRV_ProgressBar* m_Progress;
    TRV_ToolButton* m_UpdateButton;
    TRV_ToolButton* m_NotesButton;
    TRV_ToolButton* m_CancelButton;
};
