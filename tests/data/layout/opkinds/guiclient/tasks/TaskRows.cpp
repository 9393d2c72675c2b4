// A variable set to nothing yet, then to a named type: no constant.
uint32_t TaskRowType(const TRV_Task* task)
{
    uint32_t taskType = 0;
    if (task)
        taskType = TRV_CMD_MONITOR;
    return taskType;
}
