/*
 * Walks a directory tree on the object's own thread with a stack of pending paths instead of
 * recursion. Explore resets the results and starts the thread, ThreadFunc lists one directory
 * after another and updates the atomic counters, and the final status is stored last. The root and
 * error path are plain strings, so they may be touched by the owner only while no run is going.
 * The callback has to be set before Explore for the same reason.
 */
#include "fs/TRV_DirScout.h"

#include <vector>

#include "core/TRV_Errors.h"
#include "core/TRV_Types.h"
#include "fs/TRV_Directory.h"
#include "fs/TRV_Path.h"
#include "fs/TRV_PseudoFsFilter.h"

namespace {

constexpr const char* kDirScoutSource = "TRV_DirScout";
constexpr uint32_t kScoutRunning = 11;
constexpr uint32_t kScoutCompleted = 1;
constexpr uint32_t kScoutFailed = 0;

// Adds a slash only where one is missing: "/" and "etc" give "/etc", "/home" and "a" give
// "/home/a".
std::string ScoutJoin(const std::string& directory, const char* name)
{
    return directory + (!directory.empty() && directory.back() == '/' ? "" : "/") + name;
}

}  // namespace

TRV_DirScout::TRV_DirScout(uint32_t parseFlags, int followLinks)
    : m_ParseFlags(parseFlags), m_FollowLinks(followLinks ? 1 : 0)
{
}

TRV_DirScout::~TRV_DirScout()
{
    // The thread uses members of this class, so it has to end before they are destroyed.
    Unlock(kDirScoutSource);
}

int TRV_DirScout::Explore(const char* directory)
{
    if (!directory || !*directory || m_Status.load() == kScoutRunning)
        return 0;
    Unlock(kDirScoutSource);
    m_Root = directory;
    m_ErrorPath.clear();
    m_Dirs.store(0);
    m_Files.store(0);
    m_Space.store(0);
    m_Error.store(0);
    // Set before the thread starts: a quick run could otherwise finish first and have its final
    // status overwritten with 11.
    m_Status.store(kScoutRunning);
    uint32_t error = 0;
    if (!Lock(kDirScoutSource, &error)) {
        m_Error.store(error);
        m_Status.store(kScoutFailed);
        return 0;
    }
    return 1;
}

void TRV_DirScout::Stop()
{
    Unlock(kDirScoutSource);
    uint32_t running = kScoutRunning;
    // Changes only a status still at 11; a run that completed in the meantime keeps its 1.
    m_Status.compare_exchange_strong(running, kScoutFailed);
}

uint32_t TRV_DirScout::ThreadFunc()
{
    const uint32_t flags = TRV_DIR_PARSE_FILES | TRV_DIR_PARSE_DIRS | TRV_DIR_PARSE_DETAILS | m_ParseFlags;
    // The path and error are written before the status, so an owner that sees 0 can read both. An
    // error of 0 is replaced so that a failed run always carries one.
    auto fail = [&](const std::string& path, uint32_t error) {
        m_ErrorPath = path;
        m_Error.store(error ? error : TRV_ERR_INVALID_PARAM);
        m_Status.store(kScoutFailed);
        return kScoutFailed;
    };
    // Pseudo file systems below the root (/proc, /sys, a tmpfs) are not
    // counted, as the scanner does not walk them.
    TRV_PseudoFsFilter pseudo;
    pseudo.Init();
    pseudo.AddInput(m_Root.c_str());
    std::vector<std::string> pending{m_Root};
    while (!pending.empty()) {
        // Checked once per directory, so a stop takes effect after the listing in progress.
        if (GetStopEvent() && GetStopEvent()->Wait(0) == TRV_WAIT_OBJECT)
            return fail(m_Root, TRV_ERR_STOP_REQUESTED);
        const std::string directory = pending.back();
        pending.pop_back();
        TRV_Directory listing;
        uint32_t error = 0;
        if (!listing.Parse(directory.c_str(), "*", flags, 0, 0, &error))
            return fail(directory, error);
        listing.Sort();
        std::vector<std::string> below;
        for (const tagTRV_DIR_ITEM* item = listing.GetDirList()->First; item; item = item->Next) {
            if ((item->LinkFlag && !m_FollowLinks) || pseudo.IsSkipped(item->Device))
                continue;
            // Counted before the callback is asked, so an entry it refuses is included in the
            // totals.
            m_Dirs.fetch_add(1);
            if (m_Callback && !m_Callback(directory.c_str(), item->Name, 1))
                return fail(directory, TRV_ERR_INVALID_PARAM);
            below.push_back(ScoutJoin(directory, item->Name));
        }
        for (const tagTRV_DIR_ITEM* item = listing.GetFileList()->First; item; item = item->Next) {
            m_Files.fetch_add(1);
            m_Space.fetch_add(item->Size);
            if (m_Callback && !m_Callback(directory.c_str(), item->Name, 0))
                return fail(directory, TRV_ERR_INVALID_PARAM);
        }
        // Depth first, in name order.
        pending.insert(pending.end(), below.rbegin(), below.rend());
    }
    m_Status.store(kScoutCompleted);
    return kScoutCompleted;
}
