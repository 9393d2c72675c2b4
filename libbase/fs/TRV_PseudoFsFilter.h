// TRV_PseudoFsFilter: which directories a tree walk leaves out because they
// are the roots of pseudo file systems - the kernel's state, devices and
// memory (/proc, /sys, /dev, /run, a tmpfs; TRV_IsPseudoFsType names the
// types). Read once from the mount table at the start of a walk; the file
// systems that hold one of the walk's own inputs stay in (an input named
// /proc, /dev/shm or a directory of a tmpfs is walked as asked). A walker
// asks with the device number (st_dev) its listing gives each
// subdirectory. Filled on one thread, then read by any.
#pragma once

#include <cstdint>
#include <vector>

class TRV_PseudoFsFilter {
public:
    // The pseudo file systems mounted now; the inputs follow with AddInput.
    void Init();
    // The file system of an input (links followed) is walked.
    void AddInput(const char* path);
    // 1 when a directory of that device lies on a pseudo file system that
    // holds no input: not entered.
    int IsSkipped(uint64_t device) const;

private:
    std::vector<uint64_t> m_Devices;
};
