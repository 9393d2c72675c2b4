// The statistics of a selection of directories and files for the file
// properties window: everything below the selected directories is walked on
// a thread of its own (an explicit stack, no recursion), counting
// directories, files, their total size and space on disk, the deepest level,
// the longest name, long and non-ASCII names, empty files, the smallest and
// largest file and the directory links met (followed only when asked). The
// owner starts it with Explore and reads the counters from its own thread at
// any time (they are atomic); status 11 means the walk still runs. The
// destructor stops a running walk.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "containers/TRV_List.h"
#include "threads/TRV_ThreadObj.h"

// The start value of the smallest file size (no file seen yet): the 64-bit
// maximum, so that a selection of files all larger than 256 MiB still has a
// smallest one.
constexpr uint64_t TRV_SCOUT_NO_MIN_SIZE = UINT64_MAX;
// A name longer than this is a long file name.
constexpr uint32_t TRV_SCOUT_LONG_NAME = 255;

class TRV_SelectScout : public TRV_ThreadObj {
public:
    explicit TRV_SelectScout(int followLinks);
    ~TRV_SelectScout() override;

    // Walks the items (names are full paths) of both lists, the directories
    // to at most maxDepth levels below them (0: no limit); the lists are
    // copied. 1 when the walk started.
    int Explore(const TRV_List<unsigned long>* directories, const TRV_List<unsigned long>* files, uint32_t maxDepth);
    // Stops the walk and waits for it. 1.
    int StopAll(int wait);

    unsigned long GetSelectedDirs() const { return m_Dirs.load(); }
    unsigned long GetSelectedFiles() const { return m_Files.load(); }
    uint64_t GetSelectedSpace() const { return m_Space.load(); }
    uint64_t GetSpaceOnDisk() const { return m_SpaceOnDisk.load(); }
    uint64_t GetMinFileSize() const
    {
        const uint64_t value = m_MinSize.load();
        return value == TRV_SCOUT_NO_MIN_SIZE ? 0 : value;
    }
    uint64_t GetMaxFileSize() const { return m_MaxSize.load(); }
    unsigned long GetMaxLevel() const { return m_MaxLevel.load(); }
    unsigned long GetMaxNameLength() const { return m_MaxNameLength.load(); }
    unsigned long GetLongFileNames() const { return m_LongNames.load(); }
    unsigned long GetUnicodeFileNames() const { return m_UnicodeNames.load(); }
    unsigned long GetZeroLengthFiles() const { return m_ZeroFiles.load(); }
    unsigned long GetDirLinks() const { return m_DirLinks.load(); }
    unsigned long GetProcessStatus() const { return m_Status.load(); }

protected:
    uint32_t ThreadFunc() override;

private:
    void CountName(const char* name);
    void CountFile(uint64_t size, uint64_t onDisk);

    const int m_FollowLinks;
    uint32_t m_MaxDepth = 0;
    std::vector<std::string> m_StartDirs;
    std::vector<std::string> m_StartFiles;
    std::atomic<unsigned long> m_Dirs{0};
    std::atomic<unsigned long> m_Files{0};
    std::atomic<uint64_t> m_Space{0};
    std::atomic<uint64_t> m_SpaceOnDisk{0};
    std::atomic<uint64_t> m_MinSize{TRV_SCOUT_NO_MIN_SIZE};
    std::atomic<uint64_t> m_MaxSize{0};
    std::atomic<unsigned long> m_MaxLevel{0};
    std::atomic<unsigned long> m_MaxNameLength{0};
    std::atomic<unsigned long> m_LongNames{0};
    std::atomic<unsigned long> m_UnicodeNames{0};
    std::atomic<unsigned long> m_ZeroFiles{0};
    std::atomic<unsigned long> m_DirLinks{0};
    std::atomic<unsigned long> m_Status{10};
};
