#include "runners/TRV_HbkSigScanRunner.h"

#include <cstdio>
#include <memory>
#include <string>

#include "console/TRV_HbkActionCtrl.h"
#include "core/TRV_Types.h"
#include "fs/TRV_FileSystem.h"
#include "runners/TRV_HbkInputRunner.h"
#include "runners/TRV_HbkRunFrame.h"
#include "runners/TRV_HbkRunnerSteps.h"
#include "settings/TRV_SDupOperation.h"
#include "sigscan/TRV_SDupManager.h"
#include "tool/TRV_HbkContext.h"
#include "tool/TRV_HbkTool.h"

int TRV_HbkSigScanRunner::CmdSignatureScan()
{
    TRV_SDupOperation operation(m_Tool->GetUserConfig());
    if (!ParseSettings(&operation))
        return 0;
    TRV_HbkContext* context = m_Tool->GetContext();
    return ProcessSignatureScan(context, &operation, context->GetInputDirs(), context->GetInputFiles(),
                                context->GetInputsMode());
}

int TRV_HbkSigScanRunner::ParseSettings(TRV_SDupOperation* operation)
{
    // Workers and scanners by the machine, as every other engine takes
    // them; -workers and -scanners still decide.
    TRV_HbkRunFrame::ApplyMachineDefaults(operation->GetProcessOptions());
    if (!TRV_HbkRunFrame(m_Tool).ParseProcessOptions(operation->GetProcessOptions()))
        return 0;
    const std::string data = m_Tool->HasOption("data") ? m_Tool->GetOption("data", TRV_MAX_PATH) : std::string();
    if (data.empty()) {
        printf("Please, specify a data directory.\n");
        return 0;
    }
    if (!TRV_IsDirExists(data.c_str())) {
        printf("The specified data directory does not exist.\n");
        return 0;
    }
    operation->SetDataDir(data.c_str());
    return 1;
}

int TRV_HbkSigScanRunner::ProcessSignatureScan(TRV_HbkContext* context, TRV_SDupOperation* operation,
                                               TRV_List<uint32_t>* dirs, TRV_List<uint32_t>* files,
                                               uint32_t inputsMode)
{
    TRV_HbkActionCtrl actionCtrl(m_Tool);
    if (!TRV_HbkRunnerSteps::HasInputs(dirs, files) || !TRV_HbkInputRunner::CheckInputs(dirs, files))
        return 0;
    auto manager =
        std::make_unique<TRV_SDupManager>(m_Tool->GetConfig(), m_Tool->GetUserConfig(), m_Tool->GetParams());
    manager->SetActionCtrl(&actionCtrl);
    if (!manager->Init(operation, dirs, files, inputsMode) || !manager->StartProcess())
        return 0;
    const int result = TRV_HbkRunFrame(m_Tool).WaitForOperation(context, manager.get());
    manager->SetActionCtrl(nullptr);
    return result;
}
