/*
 * Runs a cleanup command as a scan, waiting for the manager in the run frame. The command argument
 * is ignored, and a manager that fails to initialise or start gives 0 without waiting.
 */
#include "runners/TRV_HbkCleanupRunner.h"

#include <memory>

#include "cleanup/TRV_ClupManager.h"
#include "commands/TRV_Command.h"
#include "runners/TRV_HbkRunFrame.h"
#include "tool/TRV_HbkContext.h"
#include "tool/TRV_HbkTool.h"

int TRV_HbkCleanupRunner::ExecuteCleanupCommand(TRV_HbkContext* context, TRV_Command*)
{
    // The command holds no settings: the categories are the system's.
    auto manager =
        std::make_unique<TRV_ClupManager>(m_Tool->GetConfig(), m_Tool->GetUserConfig(), m_Tool->GetParams());
    if (!manager->Init(TRV_CLUP_MODE_SCAN) || !manager->StartProcess())
        return 0;
    return TRV_HbkRunFrame(m_Tool).WaitForOperation(context, manager.get());
}
