// A synchronization with its preview, run on this computer: the preview
// scan under the process dialog, the preview dialog over the plan it made,
// and, when the user confirms with "Sync", the selected actions of that
// same plan carried out under the process dialog (TRV_SyncPlan, as the
// utility does for a planned synchronization). The configurations are
// borrowed; the operation is the caller's. GUI thread only.
#pragma once

#include <functional>

class QWidget;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_SyncOperation;
class TRV_SyncPreviewDlg;

class TRV_SyncPreviewRun {
public:
    TRV_SyncPreviewRun(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                       TRV_ConfigObj* profile);

    // 1 when the plan was confirmed and its run ended; 0 when the scan
    // could not start, failed, or the preview was closed without "Sync".
    int Run(TRV_SyncOperation* operation, const char* name);

    // Called with the preview dialog before it is run (tests watch it).
    void SetPreviewHook(std::function<void(TRV_SyncPreviewDlg*)> hook) { m_PreviewHook = std::move(hook); }

private:
    QWidget* m_Parent;
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Profile;
    std::function<void(TRV_SyncPreviewDlg*)> m_PreviewHook;
};
