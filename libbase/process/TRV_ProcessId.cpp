#include "process/TRV_ProcessId.h"

#include <unistd.h>

int32_t TRV_GetCurrentProcessId()
{
    return static_cast<int32_t>(getpid());
}
