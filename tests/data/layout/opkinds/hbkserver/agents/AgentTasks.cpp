// Answers 1 for a task typed TRV_CMD_MONITOR or 10, otherwise 0.
constexpr uint32_t kTypeMonitor = 10;

int HasReportState(TRV_Task* task)
{
    if (task->GetTaskType() == TRV_CMD_MONITOR)
        return 1;
    return task->GetTaskType() == 10;
}
