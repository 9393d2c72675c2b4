/*
 * Runs a saved organizing command over its inputs. ExecuteOrganizeCommand refuses report options,
 * loads the command and prepares its rules, and RunOrganize then passes a function to RunOnInputs
 * that builds and follows one engine per call. The rules must all be initialized before that,
 * because the engine works from the same operation.
 */
#include "runners/TRV_HbkOrganizeRunner.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "commands/TRV_Command.h"
#include "console/TRV_HbkActionCtrl.h"
#include "organize/TRV_HsmEngine.h"
#include "runners/TRV_HbkReportOutput.h"
#include "runners/TRV_HbkRunFrame.h"
#include "runners/TRV_HbkRunnerSteps.h"
#include "settings/TRV_HsmOperation.h"
#include "tool/TRV_HbkContext.h"
#include "tool/TRV_HbkTool.h"

int TRV_HbkOrganizeRunner::ExecuteOrganizeCommand(TRV_HbkContext* context, TRV_Command* command)
{
    // Organizing keeps logs and makes no report: an option that asks for
    // one is refused before anything runs, never left unsaid.
    const TRV_HbkReportTexts texts = {"", "", "", 0, TRV_HBK_REPORT_INPUT_LIST | TRV_HBK_REPORT_JSON};
    // Both extra flags are set in the texts so that Requested also finds the input list and JSON
    // options, which it otherwise leaves out.
    std::vector<const TRV_HbkReportOption*> asked = TRV_HbkReportOutput(m_Tool, texts).Requested();
    // The database option has no row in the table of report options, so a null entry stands for it
    // and the message below supplies the name.
    if (asked.empty() && m_Tool->HasOption("save_to_database"))
        asked.push_back(nullptr);
    if (!asked.empty()) {
        printf("The option '-%s' does not apply to a file organizing command: it makes no report.\n",
               asked.front() ? asked.front()->Name : "save_to_database");
        return 0;
    }
    TRV_HsmOperation operation(m_Tool->GetUserConfig());
    if (!TRV_HbkRunFrame::LoadCommand(&operation, command, "organize"))
        return 0;
    // One rule that cannot be prepared ends the command before an engine exists, so no run starts
    // with part of the rules.
    for (auto* node = operation.GetCommandList()->GetHead(); node; node = node->m_Next) {
        if (!node->m_Item->Init(m_Tool->GetConfig(), m_Tool->GetParams())) {
            printf("Unable to init HSM operation - %s\n", node->m_Item->GetName());
            return 0;
        }
    }
    operation.SetCommandName(command->GetName());
    return RunOrganize(context, &operation, command->GetName());
}

int TRV_HbkOrganizeRunner::RunOrganize(TRV_HbkContext* context, TRV_HsmOperation* operation, const char* name)
{
    auto process = [&](TRV_List<uint32_t>* dirs, TRV_List<uint32_t>* files, uint32_t inputsMode) {
        if (!TRV_HbkRunnerSteps::HasInputs(dirs, files))
            return 0;
        // Has to outlive the engine that points to it, hence its place before the engine. Both are
        // made anew for each call.
        TRV_HbkActionCtrl actionCtrl(m_Tool);
        auto engine =
            std::make_unique<TRV_HsmEngine>(m_Tool->GetConfig(), m_Tool->GetUserConfig(), m_Tool->GetParams());
        engine->SetActionCtrl(&actionCtrl);
        if (!engine->Init(operation, dirs, files, inputsMode, name) || !engine->StartProcess())
            return 0;
        return TRV_HbkRunFrame(m_Tool).WaitForOperation(context, engine.get());
    };
    return TRV_HbkRunnerSteps::RunOnInputs(m_Tool, context, operation, process);
}
