// TRV_DirAffinity: which worker makes the entries of a directory. The copy
// and synchronization workers take their files from one shared queue; a
// small file whose target directory another worker is making entries in at
// that moment goes to that worker (Claim hands it over) instead of being
// copied beside it. One directory then gets its entries from one worker at
// a time: the workers do not queue for the directory's lock, and each makes
// its inodes in its own directory's part of the file system, where the
// kernel looks up the blocks it touched last rather than those of every
// worker in turn (on ext4 the lookups of a new inode share one lock of the
// whole disk).
//
// A worker holds a directory from the file it claims until it has done every
// file handed to it (TakeHanded then finds none and lets its directories
// go). A holder with a backlog of files handed to it already keeps it, and
// the next worker that meets the directory holds it from then on: a
// directory of many files still spreads over the workers, each at most a
// backlog behind the queue, so that no wall time is lost to a large
// directory. Large files are not claimed at all (their copy, not their
// entry, is the cost): the caller copies them where it took them, as long
// as fewer large copies than its slots (half the workers) are at work;
// else the file waits for the next of those copies to end (StartLarge,
// TakeLarge), or for a worker that finds the queue empty. The other
// workers go on with the small files meanwhile: a tree whose large files
// come early (or all at once) would otherwise have every worker waiting on
// the disk for them while the small files wait in the queue, the one after
// the other instead of side by side.
//
// Items are the caller's; the object only keeps pointers between Claim and
// TakeHanded, and between StartLarge and TakeLarge. Threads: any; one lock
// inside, held for a few steps.
#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <mutex>
#include <new>
#include <unordered_map>
#include <vector>

// Files of this size or more are copied where they are taken.
constexpr uint64_t TRV_DIR_AFFINITY_MAX_SIZE = 1u << 20;
// Files handed to a holder before the next worker holds its directory.
constexpr uint32_t TRV_DIR_AFFINITY_BACKLOG = 128;

template <typename Item>
class TRV_DirAffinity {
public:
    // largeSlots: large copies at work at once (0: half the workers, at
    // least one).
    explicit TRV_DirAffinity(uint32_t workers, uint32_t backlog = TRV_DIR_AFFINITY_BACKLOG, uint32_t largeSlots = 0)
        : m_Workers(workers), m_Backlog(backlog),
          m_LargeSlots(largeSlots ? largeSlots : std::max<uint32_t>(1, workers / 2))
    {
    }
    TRV_DirAffinity(const TRV_DirAffinity&) = delete;
    TRV_DirAffinity& operator=(const TRV_DirAffinity&) = delete;

    // Worker (0 ... workers-1) took item, a file for directory key: 1 when
    // the worker copies it itself (it holds the directory now), 0 when it
    // was handed to the worker that holds the directory.
    int Claim(uint32_t worker, uint64_t key, Item* item)
    {
        if (worker >= m_Workers.size())
            return 1;
        std::lock_guard<std::mutex> lock(m_Lock);
        try {
            auto found = m_Holders.find(key);
            if (found != m_Holders.end() && found->second == worker)
                return 1;
            if (found != m_Holders.end()) {
                Slot& holder = m_Workers[found->second];
                if (!holder.Gone && holder.Handed.size() < m_Backlog) {
                    holder.Handed.push_back({key, item});
                    return 0;
                }
                m_Workers[worker].Held.push_back(key);
                found->second = worker;
                return 1;
            }
            m_Workers[worker].Held.push_back(key);
            m_Holders.emplace(key, worker);
        } catch (const std::bad_alloc&) {
            // Copied here: a directory held or not changes no result.
        }
        return 1;
    }

    // Up to maximum of the files handed to the worker into items, those of
    // one directory (the one of the files taken last while it has more,
    // else the oldest file's), oldest first; none (0): the worker's
    // directories are let go.
    uint32_t TakeHanded(uint32_t worker, Item** items, uint32_t maximum)
    {
        if (worker >= m_Workers.size())
            return 0;
        std::lock_guard<std::mutex> lock(m_Lock);
        Slot& slot = m_Workers[worker];
        if (slot.Handed.empty()) {
            LetGo(worker);
            return 0;
        }
        auto same = [&slot](const Entry& entry) { return entry.Key == slot.Current; };
        if (std::find_if(slot.Handed.begin(), slot.Handed.end(), same) == slot.Handed.end())
            slot.Current = slot.Handed.front().Key;
        uint32_t taken = 0;
        for (auto at = slot.Handed.begin(); at != slot.Handed.end() && taken < maximum;) {
            if (!same(*at)) {
                ++at;
                continue;
            }
            items[taken++] = at->File;
            at = slot.Handed.erase(at);
        }
        return taken;
    }

    // The worker ends: nothing is handed to it any more and its
    // directories are let go; what was handed to it before is still taken
    // with TakeHanded.
    void Leave(uint32_t worker)
    {
        if (worker >= m_Workers.size())
            return;
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Workers[worker].Gone = 1;
        LetGo(worker);
    }

    // A worker took item, a large file: 1 when it copies it now (it has a
    // slot until it calls TakeLarge(1)), 0 when every slot is at work: the
    // item waits for TakeLarge.
    int StartLarge(Item* item)
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        if (m_LargeActive < m_LargeSlots) {
            ++m_LargeActive;
            return 1;
        }
        try {
            m_Waiting.push_back(item);
        } catch (const std::bad_alloc&) {
            ++m_LargeActive;
            return 1;
        }
        return 0;
    }

    // A worker's large copy ended (ended 1), or a worker with nothing else
    // to do asks (ended 0): the oldest large file that waits, which it
    // copies in a slot of its own (the ended copy's), or none (the ended
    // copy's slot is free). Items left waiting when the workers stop stay
    // the caller's.
    Item* TakeLarge(int ended)
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        if (m_Waiting.empty()) {
            if (ended && m_LargeActive)
                --m_LargeActive;
            return nullptr;
        }
        Item* next = m_Waiting.front();
        m_Waiting.pop_front();
        if (!ended)
            ++m_LargeActive;
        return next;
    }

private:
    struct Entry {
        uint64_t Key;
        Item* File;
    };
    struct Slot {
        std::deque<Entry> Handed;
        // The directory of the files taken last.
        uint64_t Current = 0;
        // Directories this worker held (some may have moved on since).
        std::vector<uint64_t> Held;
        int Gone = 0;
    };

    void LetGo(uint32_t worker)
    {
        for (const uint64_t key : m_Workers[worker].Held) {
            auto found = m_Holders.find(key);
            if (found != m_Holders.end() && found->second == worker)
                m_Holders.erase(found);
        }
        m_Workers[worker].Held.clear();
    }

    std::mutex m_Lock;
    std::vector<Slot> m_Workers;
    std::unordered_map<uint64_t, uint32_t> m_Holders;
    uint32_t m_Backlog;
    uint32_t m_LargeSlots;
    uint32_t m_LargeActive = 0;
    std::deque<Item*> m_Waiting;
};
