/*
 * Lets several copying threads share one run's state, so that a file with several names is copied
 * once per group and its other names are linked to that copy. ClaimFile hands the copy to the
 * first caller and holds later ones until Copied records the result or Failed withdraws the claim.
 * One mutex guards the claims and the directories already copied into, another the list of
 * followed links, while the counts are atomics. Report turns what was gathered into result fields.
 */
#include "sync/TRV_CopyRunState.h"

#include <cinttypes>
#include <new>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Errors.h"
#include "engine/TRV_HbkEngineKit.h"
#include "logs/TRV_ProcessLog.h"

void TRV_CopyRunState::Clear()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Files.clear();
    m_CopiedInto.clear();
    m_XattrsNotSet.store(0);
    m_SpecialLeftOut.store(0);
    m_ModesNotKept.store(0);
    m_HardLinks.store(0);
    m_OwnersNotKept.store(0);
    m_TempsRemoved.store(0);
    m_SuperUser.store(TRV_IsSuperUser());
    m_MountPointsLeft.Clear();
}

// The outputs are filled for kLink and left untouched for kCopy. A caller given kCopy must end the
// claim with Copied or Failed, or threads asking for the same key keep waiting. The group is part
// of the key, so one inode copied to two destinations is claimed once in each.
TRV_CopyRunState::Claim TRV_CopyRunState::ClaimFile(const std::string& group, uint64_t device, uint64_t inode,
                                                    std::string* first, uint64_t* firstDevice,
                                                    uint64_t* firstInode)
{
    std::unique_lock<std::mutex> lock(m_Lock);
    const Key key(group, device, inode);
    for (;;) {
        // Looked up afresh after each wait, because Failed may have erased the entry. With names
        // A, B and C of one file, A copies while B and C wait; if A fails, whichever of them gets
        // the lock first finds no entry and copies, and the other waits again.
        auto found = m_Files.find(key);
        if (found == m_Files.end()) {
            m_Files.emplace(key, Entry());
            return kCopy;
        }
        if (!found->second.Busy) {
            *first = found->second.Name;
            *firstDevice = found->second.Device;
            *firstInode = found->second.Inode;
            return kLink;
        }
        // The first name is being copied: its end comes, copied or not.
        m_Ended.wait(lock);
    }
}

void TRV_CopyRunState::Copied(const std::string& group, uint64_t device, uint64_t inode, const std::string& name,
                              uint64_t copyDevice, uint64_t copyInode)
{
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        Entry& entry = m_Files[Key(group, device, inode)];
        entry.Busy = 0;
        entry.Name = name;
        entry.Device = copyDevice;
        entry.Inode = copyInode;
    }
    // All waiters are woken because one condition variable serves every key: a single wake-up
    // could reach a thread waiting for another file.
    m_Ended.notify_all();
}

void TRV_CopyRunState::Failed(const std::string& group, uint64_t device, uint64_t inode)
{
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Files.erase(Key(group, device, inode));
    }
    m_Ended.notify_all();
}

int TRV_CopyRunState::IsFirstCopyInto(const std::string& directory)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    try {
        return m_CopiedInto.insert(directory).second ? 1 : 0;
    } catch (const std::bad_alloc&) {
        // The directory could not be recorded, so it counts as new: the caller may repeat its
        // first-copy work but never skips it.
        return 1;
    }
}

// Answers without waiting, and gives 1 for a copy still under way as well as for a finished one.
int TRV_CopyRunState::IsClaimed(const std::string& group, uint64_t device, uint64_t inode)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Files.count(Key(group, device, inode)) ? 1 : 0;
}

void TRV_CopyRunState::AddFollowedLink(const std::string& link, const std::string& target)
{
    // Counted before the limit is tested, so the total stays right when the list is full.
    m_FollowedCount.fetch_add(1, std::memory_order_relaxed);
    std::lock_guard<std::mutex> lock(m_FollowedLock);
    if (m_Followed.size() < kMaxFollowedLinks)
        m_Followed.emplace_back(link, target);
}

std::vector<std::pair<std::string, std::string>> TRV_CopyRunState::GetFollowedLinks() const
{
    // The caller gets its own copy and can walk it without holding the lock.
    std::lock_guard<std::mutex> lock(m_FollowedLock);
    return m_Followed;
}

void TRV_CopyRunState::Report(TRV_ConfigObj* results, TRV_ProcessLog* log, uint32_t opTag) const
{
    // A count of zero adds no field, and without results the counts tested here are skipped.
    if (const uint32_t followed = GetFollowedLinkCount(); followed && results) {
        results->AddField(TRV_HBK_FIELD_LINKS_FOLLOWED, std::to_string(followed).c_str(), 1);
        for (const auto& [link, target] : GetFollowedLinks())
            results->AddField(TRV_HBK_FIELD_LINK_FOLLOWED, (link + " -> " + target).c_str(), 0);
    }
    m_MountPointsLeft.Report(results);
    if (const uint32_t leftOut = GetSpecialLeftOut(); leftOut && results)
        results->AddField(TRV_HBK_FIELD_SPECIAL_LEFT_OUT, std::to_string(leftOut).c_str(), 1);
    // The owner option's default: said with how to keep them.
    if (const uint32_t owners = GetOwnersNotKept(); owners && results)
        results->AddField("Owners and Groups Not Kept",
                          (std::to_string(owners) + (owners == 1 ? " entry" : " entries") + "; -copy_owner keeps them").c_str(),
                          1);
    // Said once, with why: the copies themselves were kept.
    if (const uint32_t modes = GetModesNotKept(); modes && results)
        results->AddField(TRV_HBK_FIELD_MODES_NOT_KEPT,
                          (std::to_string(modes) + (modes == 1 ? " entry; " : " entries; ") +
                           TRV_HBK_TEXT_MODES_NOT_KEPT)
                              .c_str(),
                          1);
    if (const uint32_t temps = GetTempsRemoved(); temps && results)
        results->AddField("Temporaries Of A Killed Run Removed", std::to_string(temps).c_str(), 1);
    TRV_HbkEngineKit::SayXattrsNotSet(GetXattrsNotSet(), opTag, results, log);
}
