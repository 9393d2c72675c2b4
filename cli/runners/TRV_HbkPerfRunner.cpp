#include "runners/TRV_HbkPerfRunner.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "commands/TRV_Command.h"
#include "perf/TRV_PerfManager.h"
#include "runners/TRV_HbkRunFrame.h"
#include "settings/TRV_PerfOperation.h"
#include "tool/TRV_HbkContext.h"
#include "tool/TRV_HbkTool.h"

namespace {

constexpr const char* kNoTestDirectory = "Please, specify a test directory.\n";
constexpr const char* kTestTimeVariable = "HARBROOK_PERF_TEST_TIME";

}  // namespace

int TRV_HbkPerfRunner::CmdBenchmark()
{
    TRV_PerfOperation operation(m_Tool->GetUserConfig());
    if (!operation.InitDefaultTasks())
        return 0;
    TRV_HbkContext* context = m_Tool->GetContext();
    const TRV_List<uint32_t>* dirs = context->GetInputDirs();
    if (!dirs || !dirs->GetHead() || !dirs->GetHead()->m_Name) {
        printf("%s", kNoTestDirectory);
        return 0;
    }
    operation.SetTestDirectory(dirs->GetHead()->m_Name);
    return ProcessBenchmark(context, &operation);
}

int TRV_HbkPerfRunner::ExecuteBenchmarkCommand(TRV_HbkContext* context, TRV_Command* command)
{
    TRV_PerfOperation operation(m_Tool->GetUserConfig());
    if (!TRV_HbkRunFrame::LoadCommand(&operation, command, "perf"))
        return 0;
    operation.SetCommandName(command->GetName());
    return ProcessBenchmark(context, &operation);
}

int TRV_HbkPerfRunner::ProcessBenchmark(TRV_HbkContext* context, TRV_PerfOperation* operation)
{
    if (!*operation->GetTestDirectory()) {
        printf("%s", kNoTestDirectory);
        return 0;
    }
    auto manager =
        std::make_unique<TRV_PerfManager>(m_Tool->GetConfig(), m_Tool->GetUserConfig(), m_Tool->GetParams());
    if (const char* testTime = getenv(kTestTimeVariable)) {
        const unsigned long milliseconds = strtoul(testTime, nullptr, 10);
        if (milliseconds > 0 && milliseconds < TRV_PERF_TEST_TIME)
            manager->SetTestTime(static_cast<uint32_t>(milliseconds));
    }
    if (!manager->Init(operation) || !manager->StartProcess())
        return 0;
    TRV_HbkRunFrame frame(m_Tool);
    const int result = frame.WaitForOperation(context, manager.get());
    manager->GetPerfReport()->Show();
    return result;
}
