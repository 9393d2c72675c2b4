/*
 * Moves CAP_DAC_READ_SEARCH from the calling thread's permitted set into its effective set with a
 * raw capget and capset; nothing is written when it is already effective.
 */
#include "fs/TRV_Privileges.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace {

int Fail(uint32_t* error, int code)
{
    if (error)
        *error = static_cast<uint32_t>(code);
    return 0;
}

}  // namespace

int TRV_EnableBackupPrivileges(uint32_t* error)
{
    __user_cap_header_struct header{};
    header.version = _LINUX_CAPABILITY_VERSION_3;
    header.pid = 0;
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (syscall(SYS_capget, &header, data) != 0)
        return Fail(error, errno);
    const uint32_t index = CAP_TO_INDEX(CAP_DAC_READ_SEARCH);
    const uint32_t mask = CAP_TO_MASK(CAP_DAC_READ_SEARCH);
    if (data[index].effective & mask)
        return 1;
    if (!(data[index].permitted & mask))
        return Fail(error, EPERM);
    // The sets just read go back with one bit added, so the other capabilities stay as they are.
    data[index].effective |= mask;
    if (syscall(SYS_capset, &header, data) != 0)
        return Fail(error, errno);
    return 1;
}
