// TRV_DirScout: explores one directory tree on a thread of its own and
// counts what is below it - the subdirectories, the files and their bytes -
// calling back once per entry with its directory, its name and whether it
// is a directory. A link to a directory is not entered and not counted
// unless links are followed; any other link counts as a file. The owner
// starts it with Explore and polls GetStatus (11 while it runs, 1 when it
// completed, 0 when a directory could not be listed or the callback refused
// an entry) until it is no longer 11; Stop ends it early.
//
// Threads: the owner's (Explore, Stop, the getters once it ended) and the
// scout's; the callback runs on the scout's thread. The counters are
// atomics.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>

#include "threads/TRV_ThreadObj.h"

// (directory, name, directory flag); 0 stops the exploration as failed.
using TRV_DirScoutCallback = std::function<int(const char* directory, const char* name, int isDirectory)>;

class TRV_DirScout : public TRV_ThreadObj {
public:
    // parseFlags: the listing flags beyond files, subdirectories and their
    // details (TRV_DIR_PARSE_SPECIAL and TRV_DIR_PARSE_HIDDEN, 24 for
    // both); followLinks: links to directories are entered as directories.
    TRV_DirScout(uint32_t parseFlags, int followLinks);
    ~TRV_DirScout() override;
    TRV_DirScout(const TRV_DirScout&) = delete;
    TRV_DirScout& operator=(const TRV_DirScout&) = delete;

    void SetCallback(TRV_DirScoutCallback callback) { m_Callback = std::move(callback); }
    // Starts exploring the directory (counters reset). 1, or 0 when a run
    // is still going or the thread cannot start.
    int Explore(const char* directory);
    // Ends the exploration and waits for the thread.
    void Stop();
    uint32_t GetStatus() const { return m_Status.load(); }
    uint32_t GetDirCount() const { return m_Dirs.load(); }
    uint32_t GetFileCount() const { return m_Files.load(); }
    uint64_t GetTotalSpace() const { return m_Space.load(); }
    // The error of a failed exploration (0 otherwise) and the directory it
    // met it in.
    uint32_t GetError() const { return m_Error.load(); }
    const std::string& GetErrorPath() const { return m_ErrorPath; }

    uint32_t ThreadFunc() override;

private:
    const uint32_t m_ParseFlags;
    const int m_FollowLinks;
    std::string m_Root;
    std::string m_ErrorPath;
    TRV_DirScoutCallback m_Callback;
    std::atomic<uint32_t> m_Status{10};
    std::atomic<uint32_t> m_Dirs{0};
    std::atomic<uint32_t> m_Files{0};
    std::atomic<uint64_t> m_Space{0};
    std::atomic<uint32_t> m_Error{0};
};
