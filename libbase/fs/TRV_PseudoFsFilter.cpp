/*
 * Keeps the device numbers a walk leaves out; Init replaces the whole list, so AddInput, which
 * takes a device out, must come after it.
 */
#include "fs/TRV_PseudoFsFilter.h"

#include <sys/stat.h>

#include <algorithm>

#include "fs/TRV_Path.h"

void TRV_PseudoFsFilter::Init()
{
    m_Devices = TRV_GetPseudoFileSystemDevices();
}

void TRV_PseudoFsFilter::AddInput(const char* path)
{
    struct stat st {};
    // An input that cannot be examined changes nothing.
    if (!path || stat(path, &st) != 0)
        return;
    const uint64_t device = static_cast<uint64_t>(st.st_dev);
    m_Devices.erase(std::remove(m_Devices.begin(), m_Devices.end(), device), m_Devices.end());
}

int TRV_PseudoFsFilter::IsSkipped(uint64_t device) const
{
    return std::find(m_Devices.begin(), m_Devices.end(), device) != m_Devices.end() ? 1 : 0;
}
