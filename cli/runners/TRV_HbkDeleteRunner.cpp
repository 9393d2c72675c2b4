#include "runners/TRV_HbkDeleteRunner.h"

#include <cstdio>
#include <memory>

#include "commands/TRV_Command.h"
#include "containers/TRV_List.h"
#include "console/TRV_HbkActionCtrl.h"
#include "core/TRV_Types.h"
#include "delete/TRV_DelManager.h"
#include "delete/export/TRV_DelReporter.h"
#include "options/TRV_ProcessOptions.h"
#include "platform/TRV_ConsoleKeyboard.h"
#include "runners/TRV_HbkRunFrame.h"
#include "runners/TRV_HbkRunnerSteps.h"
#include "settings/TRV_DelOperation.h"
#include "tool/TRV_HbkContext.h"
#include "tool/TRV_HbkTool.h"

namespace {

constexpr const char* kDeleteName = "File Delete";
// Inputs the question names one by one; the rest are counted.
constexpr uint32_t kNamedInputs = 10;

// The question names what it asks about: each input directory (with all it
// holds) and file.
void PrintInputsToDelete(const TRV_List<uint32_t>* dirs, const TRV_List<uint32_t>* files, bool wipe)
{
    printf("%s:\n", wipe ? "To be wiped and deleted" : "To be deleted");
    uint32_t shown = 0;
    uint32_t total = 0;
    for (const TRV_List<uint32_t>* list : {dirs, files}) {
        for (auto* node = list ? list->GetHead() : nullptr; node; node = node->m_Next) {
            ++total;
            if (shown == kNamedInputs)
                continue;
            ++shown;
            if (list == dirs)
                printf("  Directory %s and all it holds\n", node->m_Name ? node->m_Name : "");
            else
                printf("  File %s\n", node->m_Name ? node->m_Name : "");
        }
    }
    if (total > shown)
        printf("  ... and %u more input%s\n", total - shown, total - shown == 1 ? "" : "s");
}

}  // namespace

const TRV_HbkReportTexts TRV_HbkDeleteRunner::kReportTexts = {
    "File Delete",
    "\nSaving File Delete Report ...\n",
    "\nFile Delete Report Saved To:\n\n%s\n\n",
    5,
    TRV_HBK_REPORT_JSON,
};

int TRV_HbkDeleteRunner::CmdDelete()
{
    TRV_DelOperation operation(m_Tool->GetUserConfig());
    operation.InitDefaultOptions();
    operation.SetCommandName(kDeleteName);
    // A new command shares its directories among the machine's processors.
    TRV_HbkRunFrame::ApplyMachineDefaults(operation.GetProcessOptions());
    return RunDelete(m_Tool->GetContext(), &operation, 1);
}

int TRV_HbkDeleteRunner::ExecuteDeleteCommand(TRV_HbkContext* context, TRV_Command* command)
{
    TRV_DelOperation operation(m_Tool->GetUserConfig());
    if (!operation.Deserialize(command->GetData()))
        operation.InitDefaultOptions();
    operation.SetCommandName(command->GetName());
    return RunDelete(context, &operation, 0);
}

int TRV_HbkDeleteRunner::RunDelete(TRV_HbkContext* context, TRV_DelOperation* operation, int ask)
{
    auto process = [&](TRV_List<uint32_t>* dirs, TRV_List<uint32_t>* files, uint32_t inputsMode) {
        if (!(dirs && dirs->Count()) && !(files && files->Count())) {
            printf("No directories or files specified.\n");
            return 0;
        }
        if (ask && !m_Tool->HasOption("confirm")) {
            PrintInputsToDelete(dirs, files, m_Tool->HasOption("wipe"));
            printf("\nAre you sure (Y/N)?");
            fflush(stdout);
            const int key = TRV_ConsoleKeyboard::ReadKey();
            if (key != 'Y' && key != 'y') {
                printf("\n\nOperation Aborted.\n");
                return 0;
            }
            printf("\n\n");
        }
        if (!TRV_HbkRunFrame(m_Tool).ParseProcessOptions(operation->GetProcessOptions()))
            return 0;
        if (m_Tool->HasOption("wipe"))
            operation->GetProcessOptions()->SetDoWipe(1);
        operation->SetInputsMode(inputsMode);
        TRV_HbkActionCtrl actionCtrl(m_Tool);
        auto manager =
            std::make_unique<TRV_DelManager>(m_Tool->GetConfig(), m_Tool->GetUserConfig(), m_Tool->GetParams());
        manager->SetActionCtrl(&actionCtrl);
        if (!manager->Init(operation, {dirs, files}) || !manager->StartProcess())
            return 0;
        int result = TRV_HbkRunFrame(m_Tool).WaitForOperation(context, manager.get());
        TRV_HbkReportOutput output(m_Tool, kReportTexts);
        uint32_t saved = 0;
        if (!output.SaveReportFiles<TRV_DelReporter>(manager->GetDelReport(), "", &saved))
            result = 0;
        return result;
    };
    return TRV_HbkRunnerSteps::RunOnInputs(m_Tool, context, operation, process);
}
