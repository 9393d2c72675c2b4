// Test helpers of the synchronization tests: trees written with exact
// modification times, a tree read back as a sorted listing, the actions of
// a preview in a readable form, and one run of the synchronization manager
// on its own thread (waited for, then stopped).
#pragma once

#include <fcntl.h>
#include <sys/stat.h>

#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Types.h"
#include "settings/TRV_SyncOperation.h"
#include "sync/TRV_SyncManager.h"
#include "sync/TRV_DirAffinity.h"
#include "sync/TRV_SyncReport.h"

// A fixed base time (seconds since 1970) and the 100 ns file-time units.
constexpr int64_t kSyncBaseSeconds = 1700000000;

// Writes the file (parents made) and sets its modification time to the
// base plus the given 100 ns units.
inline void WriteSyncFile(const std::string& path, const std::string& content, int64_t units = 0)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << content;
    }
    const int64_t total = kSyncBaseSeconds * 10000000 + units;
    struct timespec times[2];
    times[0].tv_sec = static_cast<time_t>(total / 10000000);
    times[0].tv_nsec = static_cast<long>((total % 10000000) * 100);
    times[1] = times[0];
    utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// Three directories of more small files than one worker is handed before
// another takes a directory on (d0, d1, d2 of 300 each), and one file above
// the size that any worker copies (d1/large), under root.
inline void WriteManySmallFiles(const std::string& root)
{
    for (int dir = 0; dir < 3; ++dir) {
        for (int file = 0; file < 300; ++file)
            WriteSyncFile(root + "/d" + std::to_string(dir) + "/f" + std::to_string(file), std::to_string(file * dir));
    }
    WriteSyncFile(root + "/d1/large", std::string(TRV_DIR_AFFINITY_MAX_SIZE + 1, 'L'));
}

inline std::string ReadSyncFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// "dir/" for directories, "dir/file=content" for files, sorted.
inline std::vector<std::string> ListSyncTree(const std::string& root)
{
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        const std::string rel = std::filesystem::relative(it->path(), root).string();
        if (it->is_directory(ec) && !it->is_symlink(ec))
            out.push_back(rel + "/");
        else
            out.push_back(rel + "=" + ReadSyncFile(it->path().string()));
    }
    std::sort(out.begin(), out.end());
    return out;
}

// The settings and objects one synchronization needs.
class SyncFixture {
public:
    explicit SyncFixture(const std::string& stateDir) : m_Product(23), m_Params("Params", nullptr),
        m_User(&m_Product, &m_Params)
    {
        m_User.SetDataDirectory(stateDir.c_str());
    }
    TRV_HbkConfig* Product() { return &m_Product; }
    TRV_HbkConfigUser* User() { return &m_User; }
    TRV_ConfigObj* Params() { return &m_Params; }

    std::unique_ptr<TRV_SyncOperation> Operation(const std::string& source, const std::string& dest, uint32_t mode,
                                                 uint32_t processMode)
    {
        auto operation = std::make_unique<TRV_SyncOperation>(&m_User);
        operation->SetSourceDir(source.c_str());
        operation->SetDestDir(dest.c_str());
        operation->SetSyncMode(mode);
        operation->SetProcessMode(processMode);
        operation->GetProcessOptions()->SetStreamCount(2);
        return operation;
    }

    // Init, start, wait for the thread, stop. The final status.
    uint32_t Run(TRV_SyncManager* manager, const TRV_SyncOperation* operation, const char* name = "Sync Test")
    {
        if (!manager->Init(operation, name, 1))
            return 1000;
        return Start(manager);
    }
    static uint32_t Start(TRV_SyncManager* manager)
    {
        if (!manager->StartProcess())
            return 1001;
        manager->Wait(TRV_INFINITE);
        manager->StopProcess(0);
        return manager->GetProcessStatus();
    }

private:
    TRV_HbkConfig m_Product;
    TRV_ConfigObj m_Params;
    TRV_HbkConfigUser m_User;
};

// One action as "type from to name[ gz]" with the roots written S and D.
inline std::string DescribeSyncAction(TRV_SyncReport* report, const tagTRV_SYNC_ACTION* action,
                                      const std::string& source, const std::string& dest)
{
    auto rel = [&](int32_t id) {
        std::string path;
        if (id < 0 || !report->GetPath(static_cast<uint32_t>(id), &path))
            return std::string("-");
        if (path.compare(0, source.size(), source) == 0)
            return "S" + path.substr(source.size());
        if (path.compare(0, dest.size(), dest) == 0)
            return "D" + path.substr(dest.size());
        return path;
    };
    std::string text = std::to_string(action->ActionType) + " " + rel(action->SourceDirId) + " " +
                       rel(action->DestDirId) + " " + (action->FileName ? action->FileName : "*");
    if (action->Compress)
        text += " gz";
    return text;
}

inline std::vector<std::string> DescribeSyncActions(TRV_SyncReport* report, const std::string& source,
                                                    const std::string& dest)
{
    std::vector<std::string> out;
    for (const tagTRV_SYNC_ACTION* a = report->GetActionList()->Head; a; a = a->Next)
        out.push_back(DescribeSyncAction(report, a, source, dest));
    return out;
}

// The plan a preview of the ends in the mode makes, as DescribeSyncActions
// gives it; a preview that does not complete gives its status alone.
inline std::vector<std::string> PlanSync(SyncFixture* fixture, const std::string& source, const std::string& dest,
                                         uint32_t mode)
{
    TRV_SyncManager manager(fixture->Product(), fixture->User(), fixture->Params());
    auto operation = fixture->Operation(source, dest, mode, TRV_SYNC_PROCESS_PREVIEW);
    const uint32_t status = fixture->Run(&manager, operation.get());
    if (status != TRV_STATUS_COMPLETED)
        return {"the preview ended with status " + std::to_string(status)};
    return DescribeSyncActions(manager.GetSyncReport(), source, dest);
}

// Synchronizes the ends in the mode; the final status.
inline uint32_t RunSync(SyncFixture* fixture, const std::string& source, const std::string& dest, uint32_t mode)
{
    TRV_SyncManager manager(fixture->Product(), fixture->User(), fixture->Params());
    auto operation = fixture->Operation(source, dest, mode, TRV_SYNC_PROCESS_STREAM);
    return fixture->Run(&manager, operation.get());
}
