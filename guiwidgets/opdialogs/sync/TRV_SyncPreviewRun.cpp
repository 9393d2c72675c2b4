/*
 * Carries out a sync in three modal steps: a planning scan, the preview of its report, and a run
 * of what the user left selected. The planner owns the report that the preview edits, so it must
 * live until StartReviewed has taken over the choice. Run returns 1 only if the final run
 * completed; a failed start, an unfinished scan and a rejected preview all give 0.
 */
#include "opdialogs/sync/TRV_SyncPreviewRun.h"

#include <memory>

#include "controls/TRV_HbkStatusList.h"
#include "core/TRV_Types.h"
#include "dialogs/TRV_HbkProcessDlg.h"
#include "settings/TRV_SyncOperation.h"
#include "sync/TRV_SyncManager.h"
#include "sync/TRV_SyncPlan.h"
#include "opdialogs/sync/TRV_SyncPreviewDlg.h"

namespace {

// Runs the started manager under the process dialog until it ends. 1 when
// it completed.
int RunUnderProcessDialog(QWidget* parent, TRV_HbkConfigUser* userConfig, TRV_SyncManager* manager,
                          const char* title)
{
    {
        TRV_HbkProcessDlg dialog(parent, userConfig, manager, title);
        dialog.SetAutoClose(1);
        dialog.SetCloseWhenEmpty(1);
        dialog.GetStatusList()->Init(manager);
        dialog.StartProcess();
        dialog.exec();
    }
    // Read before StopProcess, so that the result tells how the run ended and not what the stop
    // made of it.
    const uint32_t status = manager->GetProcessStatus();
    // A dialog closed while the run goes on stops it; the threads end here.
    manager->StopProcess(0);
    return status == TRV_STATUS_COMPLETED ? 1 : 0;
}

}  // namespace

TRV_SyncPreviewRun::TRV_SyncPreviewRun(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                       TRV_ConfigObj* profile)
    : m_Parent(parent), m_Config(config), m_UserConfig(userConfig), m_Profile(profile)
{
}

int TRV_SyncPreviewRun::Run(TRV_SyncOperation* operation, const char* name)
{
    std::unique_ptr<TRV_SyncManager> planner =
        TRV_SyncPlan::StartPreview(m_Config, m_UserConfig, m_Profile, operation, name, nullptr);
    if (!planner || !RunUnderProcessDialog(m_Parent, m_UserConfig, planner.get(), name))
        return 0;
    {
        // Without a task the preview follows nothing and works on the finished report. The block
        // destroys it before the planner, whose report it borrows.
        TRV_SyncPreviewDlg preview(m_Parent, m_Config, m_UserConfig, m_Profile, nullptr, nullptr,
                                   planner->GetSyncReport(), 0);
        preview.UpdateDialog();
        if (m_PreviewHook)
            m_PreviewHook(&preview);
        if (preview.exec() != QDialog::Accepted)
            return 0;
    }
    std::unique_ptr<TRV_SyncManager> manager =
        TRV_SyncPlan::StartReviewed(m_Config, m_UserConfig, m_Profile, planner.get(), operation, name, nullptr);
    // Released before the long run, since only StartReviewed still needed it.
    planner.reset();
    if (!manager)
        return 0;
    return RunUnderProcessDialog(m_Parent, m_UserConfig, manager.get(), name);
}
