// Outside the folders of operation types: another number space.
int IsFileTask(const TRV_CopyTask* task)
{
    return task->GetTaskType() != 1;
}
