// TRV_CopyRunState: what the workers of one copy, move or synchronization
// run share about the files they copy, so that the copy keeps what
// "cp -a" keeps: the names of a file that has several of them inside the
// run's tree (hard links) become names of one copy, and the counts of
// what could not be kept (extended attributes that could not be set,
// special files left out) are said once per run.
//
// A file of several names: the first worker to meet one of them copies it
// (Claim answers kCopy) and tells how it ended (Copied or Failed); a worker
// that meets another name meanwhile waits for that end, then links its
// name to the copy (kLink), or copies the file itself when the first copy
// failed. Names are grouped by destination (group), as a copy into two
// destinations makes two files. Any thread; one lock.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <tuple>
#include <unordered_set>
#include <utility>
#include <vector>

#include "fs/TRV_MountPointsLeft.h"
#include "fs/TRV_Users.h"

class TRV_ConfigObj;
class TRV_ProcessLog;

class TRV_CopyRunState {
public:
    enum Claim { kCopy, kLink };

    TRV_CopyRunState() = default;
    TRV_CopyRunState(const TRV_CopyRunState&) = delete;
    TRV_CopyRunState& operator=(const TRV_CopyRunState&) = delete;

    // A new run: nothing recorded, counts 0.
    void Clear();

    // The source file (device, inode) of several names, met under a name
    // to copy into group: kCopy (the caller copies it, then Copied or
    // Failed), or kLink with the name, device and inode of the copy that
    // the run made of it.
    Claim ClaimFile(const std::string& group, uint64_t device, uint64_t inode, std::string* first,
                    uint64_t* firstDevice, uint64_t* firstInode);
    // The copy a kCopy claim made: its name (as a person reads it) and
    // what the name leads to now.
    void Copied(const std::string& group, uint64_t device, uint64_t inode, const std::string& name,
                uint64_t copyDevice, uint64_t copyInode);
    // The kCopy claim ended without a copy: the next name copies it.
    void Failed(const std::string& group, uint64_t device, uint64_t inode);
    // Whether a name of the file was claimed in group: a move that removed
    // the names it moved leaves the others with fewer links than the file
    // had when its first name was met.
    int IsClaimed(const std::string& group, uint64_t device, uint64_t inode);
    // 1 for the first copy of the run into the directory (its path as a
    // person reads it), which rids it of the temporaries a killed run left
    // there; 0 for every later one, whichever worker makes it.
    int IsFirstCopyInto(const std::string& directory);

    void AddXattrsNotSet(uint32_t count) { m_XattrsNotSet.fetch_add(count, std::memory_order_relaxed); }
    uint32_t GetXattrsNotSet() const { return m_XattrsNotSet.load(); }
    // A copy whose permission bits the destination's file system keeps not
    // (FAT, exFAT): the copy is kept, the count said once per run.
    void AddModeNotKept() { m_ModesNotKept.fetch_add(1, std::memory_order_relaxed); }
    uint32_t GetModesNotKept() const { return m_ModesNotKept.load(); }
    void AddSpecialLeftOut() { m_SpecialLeftOut.fetch_add(1, std::memory_order_relaxed); }
    uint32_t GetSpecialLeftOut() const { return m_SpecialLeftOut.load(); }
    void AddHardLink() { m_HardLinks.fetch_add(1, std::memory_order_relaxed); }
    // An entry whose copy got another owner or group than its source (a
    // copy as root without the owner option).
    void AddOwnerNotKept() { m_OwnersNotKept.fetch_add(1, std::memory_order_relaxed); }
    // The run is root's (looked at when the state is made and at each
    // Clear): only then is a copy's owner compared with its source's.
    int IsSuperUser() const { return m_SuperUser.load(std::memory_order_relaxed); }
    uint32_t GetOwnersNotKept() const { return m_OwnersNotKept.load(); }
    // A temporary a killed run of the pair recorded and left, removed.
    void AddTempRemoved() { m_TempsRemoved.fetch_add(1, std::memory_order_relaxed); }
    uint32_t GetTempsRemoved() const { return m_TempsRemoved.load(); }
    uint32_t GetHardLinks() const { return m_HardLinks.load(); }
    // A link to a directory the run followed ("Process Directory Links and
    // Junctions") and the directory it led to; the first kMaxFollowedLinks
    // are kept by name, all are counted.
    void AddFollowedLink(const std::string& link, const std::string& target);
    std::vector<std::pair<std::string, std::string>> GetFollowedLinks() const;
    uint32_t GetFollowedLinkCount() const { return m_FollowedCount.load(); }
    static constexpr size_t kMaxFollowedLinks = 100;
    // The mount points below a destination that a synchronization's
    // deletions left ("Mount Points Left").
    TRV_MountPointsLeft* GetMountPointsLeft() { return &m_MountPointsLeft; }

    // The end of a run: the result fields of what was not kept ("Special
    // Files Left Out", "Owners and Groups Not Kept", "Modes Not Kept",
    // "Extended Attributes Not Set", "Temporaries Of A Killed Run Removed", each only when not
    // 0), of the links followed ("Links
    // Followed" and a "Link Followed" field "link -> directory" for each
    // one kept), of the mount points left ("Mount Points Left"), and for
    // attributes that could not be set one line in the process
    // log (operation opTag) with their count; each special file left out
    // has its own line already.
    void Report(TRV_ConfigObj* results, TRV_ProcessLog* log, uint32_t opTag) const;

private:
    using Key = std::tuple<std::string, uint64_t, uint64_t>;
    struct Entry {
        int Busy = 1;
        std::string Name;
        uint64_t Device = 0;
        uint64_t Inode = 0;
    };

    std::mutex m_Lock;
    std::condition_variable m_Ended;
    std::map<Key, Entry> m_Files;
    std::unordered_set<std::string> m_CopiedInto;
    std::atomic<uint32_t> m_XattrsNotSet{0};
    std::atomic<uint32_t> m_SpecialLeftOut{0};
    std::atomic<uint32_t> m_ModesNotKept{0};
    std::atomic<uint32_t> m_HardLinks{0};
    std::atomic<uint32_t> m_OwnersNotKept{0};
    std::atomic<uint32_t> m_TempsRemoved{0};
    std::atomic<int> m_SuperUser{TRV_IsSuperUser()};
    mutable std::mutex m_FollowedLock;
    std::vector<std::pair<std::string, std::string>> m_Followed;
    std::atomic<uint32_t> m_FollowedCount{0};
    TRV_MountPointsLeft m_MountPointsLeft;
};
