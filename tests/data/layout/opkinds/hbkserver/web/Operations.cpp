// A switch on a command's type, whatever its cases, and one on a file
// task's type (another number space).
int LoadOperation(const TRV_CommandInfo* info, const TRV_FileTask* task)
{
    switch (info->GetType()) {
    case 0:
        return 1;
    }
    switch (task->GetTaskType()) {
    case TRV_FILE_TASK_SCAN:
        return 2;
    }
    return 0;
}
