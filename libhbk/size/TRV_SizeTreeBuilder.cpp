#include "size/TRV_SizeTreeBuilder.h"

#include <cstring>
#include <string>
#include <unordered_map>

#include "containers/TRV_MemPool.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_FileTask.h"
#include "logs/TRV_ProcessLog.h"
#include "reports/TRV_UserInfo.h"
#include "reports/TRV_UserList.h"
#include "rules/TRV_SearchRuleList.h"
#include "scan/TRV_FileScanner.h"
#include "settings/TRV_SizeOperation.h"
#include "size/TRV_SizeManager.h"
#include "size/TRV_SizeReport.h"
#include "size/TRV_SizeTree.h"
#include "text/TRV_String.h"
#include "threads/TRV_Event.h"

namespace {

// Bytes a lane takes from the report's pool at a time (the pool's largest
// buffer); a buffer longer than a quarter of it is taken on its own.
constexpr uint32_t kLanePage = 32768;
constexpr uint32_t kOwnBuffer = kLanePage / 4;
constexpr uint32_t kAlignment = 8;
// Locks of the tree's nodes: enough that the workers rarely meet on one.
constexpr size_t kNodeLocks = 512;
// Length a directory path is cut to as the object name of a process-log item.
constexpr uint32_t kLogObjectName = 250;

}  // namespace

// The memory of one lane: buffers carved in order out of pages that come
// from the report's pool under the builder's pool lock. Like the pool, it
// never frees a buffer; the pages go when the report resets its pool, so a
// lane drops its page (Reset) whenever the report's data may go.
class TRV_SizeTreeBuilder::LanePool : public TRV_MemPool {
public:
    explicit LanePool(std::mutex* lock) : m_Lock(lock) {}

    void SetSource(TRV_MemPool* source)
    {
        m_Source = source;
        Reset();
    }
    int Init() override { return Reset(); }
    int ClearAll() override { return Reset(); }
    int Reset() override
    {
        m_Page = nullptr;
        m_Left = 0;
        m_Allocated = 0;
        return 1;
    }
    uint8_t* AllocBuffer(uint32_t length) override
    {
        if (!m_Source || length > 0xFFFFFFFFu - kAlignment)
            return nullptr;
        length = (length + kAlignment - 1) / kAlignment * kAlignment;
        if (length > kOwnBuffer) {
            std::lock_guard<std::mutex> guard(*m_Lock);
            return Count(m_Source->AllocBuffer(length), length);
        }
        if (length > m_Left) {
            std::lock_guard<std::mutex> guard(*m_Lock);
            m_Page = m_Source->AllocBuffer(kLanePage);
            m_Left = m_Page ? kLanePage : 0;
            if (!m_Page)
                return nullptr;
        }
        uint8_t* buffer = m_Page;
        m_Page += length;
        m_Left -= length;
        return Count(buffer, length);
    }
    int ReleaseBuffer(void* /*buffer*/) override { return 1; }
    uint64_t GetAllocatedLength() override { return m_Allocated; }

private:
    uint8_t* Count(uint8_t* buffer, uint32_t length)
    {
        if (buffer)
            m_Allocated += length;
        return buffer;
    }

    std::mutex* m_Lock;
    TRV_MemPool* m_Source = nullptr;
    uint8_t* m_Page = nullptr;
    uint32_t m_Left = 0;
    uint64_t m_Allocated = 0;
};

struct alignas(64) TRV_SizeTreeBuilder::Lane {
    struct Owner {
        TRV_UserInfo* Info = nullptr;
        uint32_t Id = 0;
        uint32_t Files = 0;
        uint64_t Space = 0;
    };

    // Written by the lane's worker only (a relaxed load and store), read
    // by anyone.
    static void Add(std::atomic<uint32_t>& counter, uint32_t value)
    {
        counter.store(counter.load(std::memory_order_relaxed) + value, std::memory_order_relaxed);
    }
    static void Add(std::atomic<uint64_t>& counter, uint64_t value)
    {
        counter.store(counter.load(std::memory_order_relaxed) + value, std::memory_order_relaxed);
    }
    void Forget()
    {
        Pool->Reset();
        Dir.clear();
        DirNode = nullptr;
        ScanRoot.clear();
        HaveLimit = false;
        Owners.clear();
        LastOwnerName.clear();
        LastOwner = nullptr;
    }

    std::atomic<uint32_t> TotalFiles{0};
    std::atomic<uint32_t> ProcessFiles{0};
    std::atomic<uint32_t> ExcludedFiles{0};
    std::atomic<uint64_t> TotalSpace{0};
    std::atomic<uint64_t> ProcessSpace{0};
    std::atomic<uint64_t> ExcludedSpace{0};
    // Held while the lane takes a batch: Finish takes it once from every
    // lane, so that what the workers wrote is seen whole.
    std::mutex Busy;
    std::unique_ptr<LanePool> Pool;
    // The directory the last file went into and its node.
    std::string Dir;
    TRV_SizeTree* DirNode = nullptr;
    // The input of the last task and where its report levels end.
    std::string ScanRoot;
    uint32_t Limit = 0;
    bool HaveLimit = false;
    // The owners met, with the files counted for them.
    std::unordered_map<std::string, Owner> Owners;
    std::string LastOwnerName;
    Owner* LastOwner = nullptr;
};

struct alignas(64) TRV_SizeTreeBuilder::NodeLockSlot {
    std::mutex Mutex;
};

TRV_SizeTreeBuilder::TRV_SizeTreeBuilder()
    : m_Lanes(new std::unique_ptr<Lane>[TRV_SCAN_MAX_THREADS]), m_NodeLocks(new NodeLockSlot[kNodeLocks])
{
    m_Lanes[0] = std::make_unique<Lane>();
    m_Lanes[0]->Pool = std::make_unique<LanePool>(&m_PoolLock);
}

TRV_SizeTreeBuilder::~TRV_SizeTreeBuilder() = default;

void TRV_SizeTreeBuilder::Setup(const TRV_SizeOperation* operation, TRV_SizeReport* report,
                                TRV_SearchRuleList* rules, TRV_ProcessLog* log, TRV_Event* stopEvent,
                                TRV_Event* pauseEvent)
{
    m_Operation = operation;
    m_Report = report;
    m_Rules = rules && rules->GetRuleCount() ? rules : nullptr;
    m_Log = log;
    m_StopEvent = stopEvent;
    m_PauseEvent = pauseEvent;
    DropLanes();
    const uint32_t lanes = m_LaneCount.load();
    for (uint32_t i = 0; i < lanes; ++i)
        m_Lanes[i]->Pool->SetSource(report ? report->GetMemPool() : nullptr);
}

int TRV_SizeTreeBuilder::PrepareWorkers(uint32_t count)
{
    if (count == 0 || count > TRV_SCAN_MAX_THREADS)
        return 0;
    const uint32_t lanes = m_LaneCount.load();
    if (count <= lanes)
        return 1;
    for (uint32_t i = lanes; i < count; ++i) {
        m_Lanes[i] = std::make_unique<Lane>();
        m_Lanes[i]->Pool = std::make_unique<LanePool>(&m_PoolLock);
        m_Lanes[i]->Pool->SetSource(m_Report ? m_Report->GetMemPool() : nullptr);
    }
    m_LaneCount.store(count);
    return 1;
}

int TRV_SizeTreeBuilder::TakeTasks(uint32_t worker, TRV_FileTask** tasks, uint32_t count, uint32_t* code)
{
    if (worker >= m_LaneCount.load() || !m_Report) {
        *code = TRV_ERR_INVALID;
        return 0;
    }
    if (m_PauseEvent)
        m_PauseEvent->Wait(TRV_INFINITE);
    if (m_StopEvent && m_StopEvent->Wait(0) == TRV_WAIT_OBJECT) {
        *code = TRV_ERR_STOP_REQUESTED;
        return 0;
    }
    Lane& lane = *m_Lanes[worker];
    std::lock_guard<std::mutex> busy(lane.Busy);
    m_Pending.store(true, std::memory_order_relaxed);
    for (uint32_t i = 0; i < count; ++i)
        ProcessTask(lane, tasks[i]);
    return 1;
}

void TRV_SizeTreeBuilder::TakeTask(TRV_FileTask* task)
{
    if (!m_Report)
        return;
    Lane& lane = *m_Lanes[0];
    std::lock_guard<std::mutex> busy(lane.Busy);
    m_Pending.store(true, std::memory_order_relaxed);
    ProcessTask(lane, task);
}

void TRV_SizeTreeBuilder::ProcessTask(Lane& lane, TRV_FileTask* task)
{
    if (task->GetTaskType() == TRV_FILE_TASK_DIR_ENTER) {
        InsertDirectory(lane, task);
        return;
    }
    const uint64_t size = task->GetSizeOnDisk();
    if (m_Rules && !PassesRules(task)) {
        Lane::Add(lane.ExcludedFiles, 1u);
        Lane::Add(lane.ExcludedSpace, size);
    } else if (!task->GetFileName()[0]) {
        char name[kLogObjectName + 1];
        TRV_StrnCpy(name, task->GetDirName(), sizeof(name));
        if (m_Log)
            m_Log->AddError(TRV_SIZE_LOG_ERROR, TRV_ERR_GENERIC, name, "%s", TRV_SIZE_MSG_NO_NAME);
    } else if (InsertFile(lane, task)) {
        // Only files the tree holds count as processed, so that the totals
        // agree with the report.
        Lane::Add(lane.ProcessFiles, 1u);
        Lane::Add(lane.ProcessSpace, size);
    } else if (m_Log) {
        m_Log->AddError(TRV_SIZE_LOG_ERROR, TRV_ERR_NO_MEMORY, task->GetFullName(), "%s", TRV_SIZE_MSG_NOT_ADDED);
    }
    Lane::Add(lane.TotalFiles, 1u);
    Lane::Add(lane.TotalSpace, size);
}

int TRV_SizeTreeBuilder::PassesRules(const TRV_FileTask* task)
{
    tagTRV_SEARCH_RESULT result{};
    result.State = TRV_SEARCH_STATE_NO_MATCH;
    result.Status = TRV_SEARCH_STATUS_IDLE;
    if (!m_Rules->DoProcess(const_cast<TRV_FileTask*>(task), m_StopEvent, 0, &result))
        return 0;
    return result.State == TRV_SEARCH_STATE_MATCH ? 1 : 0;
}

std::mutex& TRV_SizeTreeBuilder::NodeLock(const TRV_SizeTree* node)
{
    // Nodes are pool records a few dozen bytes apart: the low bits say
    // little, so the address is mixed first.
    const uint64_t address = reinterpret_cast<uintptr_t>(node) >> 3;
    return m_NodeLocks[(address * 0x9E3779B97F4A7C15ull >> 40) % kNodeLocks].Mutex;
}

uint32_t TRV_SizeTreeBuilder::LevelLimit(Lane& lane, const char* scanRoot)
{
    const char* root = scanRoot ? scanRoot : "";
    if (!lane.HaveLimit || lane.ScanRoot != root) {
        lane.ScanRoot = root;
        lane.Limit = TRV_SizeTree::LevelLimit(m_Operation, root);
        lane.HaveLimit = true;
    }
    return lane.Limit;
}

uint32_t TRV_SizeTreeBuilder::OwnerId(Lane& lane, const char* name, bool countFile, uint64_t size)
{
    if (!name || !*name)
        return 0;
    Lane::Owner* owner = lane.LastOwner;
    if (!owner || lane.LastOwnerName != name) {
        auto found = lane.Owners.find(name);
        if (found == lane.Owners.end()) {
            TRV_UserInfo* info = nullptr;
            {
                std::lock_guard<std::mutex> guard(m_UsersLock);
                if (!m_Report->GetUserList()->AddUser(name, &info))
                    info = nullptr;
            }
            Lane::Owner entry;
            entry.Info = info;
            entry.Id = info ? info->GetUserId() : 0;
            found = lane.Owners.emplace(name, entry).first;
        }
        owner = &found->second;
        lane.LastOwnerName = name;
        lane.LastOwner = owner;
    }
    if (countFile && owner->Info) {
        owner->Files += 1;
        owner->Space += size;
    }
    return owner->Id;
}

int TRV_SizeTreeBuilder::WalkPath(Lane& lane, const char* path, uint32_t limit, uint32_t attributes,
                                  uint32_t userId, const tagTRV_FILE_DATE* dates, TRV_SizeTree** node, bool* whole)
{
    TRV_SizeTree* current = m_Report->GetSizeTree();
    TRV_MemPool* pool = lane.Pool.get();
    std::string component;
    uint32_t position = 0;
    for (uint32_t level = 0;; ++level) {
        if (level >= limit) {
            *whole = false;
            break;
        }
        const int parsed = TRV_SizeTree::NextPathComponent(path, &position, &component);
        if (parsed < 0)
            return -1;
        if (parsed == 0) {
            *whole = true;
            break;
        }
        TRV_SizeTree* child = nullptr;
        {
            std::lock_guard<std::mutex> guard(NodeLock(current));
            child = current->FindOrAddChild(pool, component.c_str(), attributes, userId, dates);
        }
        if (!child)
            return 0;
        current = child;
    }
    *node = current;
    return 1;
}

int TRV_SizeTreeBuilder::InsertDirectory(Lane& lane, const TRV_FileTask* task)
{
    const char* path = task->GetDirName();
    const uint32_t limit = LevelLimit(lane, task->GetScanRoot());
    const uint32_t userId = OwnerId(lane, task->GetDirUserName(), false, 0);
    TRV_SizeTree* node = nullptr;
    bool whole = false;
    const int walked = WalkPath(lane, path, limit, task->GetDirAttributes(), userId, task->GetDirDate(), &node, &whole);
    if (walked <= 0) {
        if (walked < 0)
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeTree::AddTree: cannot parse UNC path - %s", path);
        return 0;
    }
    {
        std::lock_guard<std::mutex> guard(NodeLock(node));
        node->AddOwnDir();
    }
    // The directory's files follow: its node is kept for them.
    if (whole) {
        lane.Dir = path;
        lane.DirNode = node;
    }
    return 1;
}

int TRV_SizeTreeBuilder::InsertFile(Lane& lane, const TRV_FileTask* task)
{
    const char* dir = task->GetDirName();
    const uint32_t limit = LevelLimit(lane, task->GetScanRoot());
    const uint64_t size = task->GetSizeOnDisk();
    const uint32_t userId = OwnerId(lane, task->GetUserName(), true, size);
    TRV_SizeTree* node = lane.DirNode && lane.Dir == dir ? lane.DirNode : nullptr;
    bool whole = node != nullptr;
    if (!node) {
        const uint32_t dirOwner = OwnerId(lane, task->GetDirUserName(), false, 0);
        const int walked = WalkPath(lane, dir, limit, task->GetDirAttributes(), dirOwner, task->GetDirDate(), &node,
                                    &whole);
        if (walked <= 0) {
            if (walked < 0)
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SizeTree::AddFile: error parsing UNC path - %s", dir);
            return 0;
        }
        if (whole) {
            lane.Dir = dir;
            lane.DirNode = node;
        }
    }
    std::lock_guard<std::mutex> guard(NodeLock(node));
    // A directory at the end of the report levels keeps no structure: the
    // file only adds to the totals there.
    if (!whole || node->GetLevel() >= limit) {
        node->AddOwnSpace(size);
        return 1;
    }
    return node->AddOwnFile(lane.Pool.get(), task, userId,
                            m_Operation ? m_Operation->GetItemsPerLevel() : TRV_INFINITE);
}

int TRV_SizeTreeBuilder::Finish()
{
    if (!m_Pending.exchange(false) || !m_Report)
        return 1;
    const uint32_t lanes = m_LaneCount.load();
    TRV_UserList* users = m_Report->GetUserList();
    for (uint32_t i = 0; i < lanes; ++i) {
        Lane& lane = *m_Lanes[i];
        std::lock_guard<std::mutex> busy(lane.Busy);
        for (auto& [name, owner] : lane.Owners) {
            if (!owner.Info || !users)
                continue;
            owner.Info->SetTotalFiles(owner.Info->GetTotalFiles() + owner.Files);
            owner.Info->SetTotalSpace(owner.Info->GetTotalSpace() + owner.Space);
        }
        lane.Forget();
    }
    return m_Report->GetSizeTree()->TotalUp();
}

void TRV_SizeTreeBuilder::DropLanes()
{
    const uint32_t lanes = m_LaneCount.load();
    for (uint32_t i = 0; i < lanes; ++i) {
        std::lock_guard<std::mutex> busy(m_Lanes[i]->Busy);
        m_Lanes[i]->Forget();
    }
}

void TRV_SizeTreeBuilder::Drop()
{
    DropLanes();
    m_Pending.store(false);
}

void TRV_SizeTreeBuilder::ResetCounters()
{
    const uint32_t lanes = m_LaneCount.load();
    for (uint32_t i = 0; i < lanes; ++i) {
        Lane& lane = *m_Lanes[i];
        lane.TotalFiles.store(0);
        lane.ProcessFiles.store(0);
        lane.ExcludedFiles.store(0);
        lane.TotalSpace.store(0);
        lane.ProcessSpace.store(0);
        lane.ExcludedSpace.store(0);
    }
}

template <typename T>
T TRV_SizeTreeBuilder::Sum(std::atomic<T> Lane::*field) const
{
    T sum = 0;
    const uint32_t lanes = m_LaneCount.load();
    for (uint32_t i = 0; i < lanes; ++i)
        sum += ((*m_Lanes[i]).*field).load(std::memory_order_relaxed);
    return sum;
}

uint32_t TRV_SizeTreeBuilder::GetTotalFiles() const
{
    return Sum(&Lane::TotalFiles);
}

uint64_t TRV_SizeTreeBuilder::GetTotalSpace() const
{
    return Sum(&Lane::TotalSpace);
}

uint32_t TRV_SizeTreeBuilder::GetProcessFiles() const
{
    return Sum(&Lane::ProcessFiles);
}

uint64_t TRV_SizeTreeBuilder::GetProcessSpace() const
{
    return Sum(&Lane::ProcessSpace);
}

uint32_t TRV_SizeTreeBuilder::GetExcludedFiles() const
{
    return Sum(&Lane::ExcludedFiles);
}

uint64_t TRV_SizeTreeBuilder::GetExcludedSpace() const
{
    return Sum(&Lane::ExcludedSpace);
}
