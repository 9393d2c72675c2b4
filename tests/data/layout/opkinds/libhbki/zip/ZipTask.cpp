// A compression task that asks its task type by number.
int IsPreviewTask(const TRV_Task* task)
{
    return task->GetTaskType() == 24;
}
