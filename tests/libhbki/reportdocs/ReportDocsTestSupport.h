// Test helpers of the report documents: disk space reports built in memory
// from a list of files (and empty directories), as an analysis fills them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "fs/TRV_FileTask.h"
#include "reports/TRV_UserList.h"
#include "libhbk/SizeTestSupport.h"
#include "settings/TRV_SizeOperation.h"
#include "size/TRV_SizeReport.h"
#include "size/TRV_SizeTree.h"

struct DocFile {
    std::string Dir;
    std::string Name;
    uint64_t Size;
    std::string Owner = "";
};

// A disk space report holding the files and the empty directories, its
// header totals those of its tree.
inline std::unique_ptr<TRV_SizeReport> MakeSizeReport(const std::vector<DocFile>& files,
                                                      const std::vector<std::string>& emptyDirs = {},
                                                      uint64_t time = 133500000000000000ull)
{
    auto report = std::make_unique<TRV_SizeReport>(nullptr, nullptr, nullptr);
    TRV_SizeOperation operation(nullptr);
    TRV_FileTask task;
    // As an analysis starts its owner list: "Unknown" takes id 0.
    report->GetUserList()->AddUser("Unknown", nullptr);
    for (const DocFile& file : files) {
        FillFileTask(&task, file.Dir, file.Name, file.Size, file.Owner.c_str());
        report->AddFile(&operation, &task);
    }
    for (const std::string& dir : emptyDirs)
        report->AddDir(&operation, dir.c_str());
    TRV_SizeTree* root = report->GetSizeTree();
    report->SetTotalSpace(root->GetTotalSpace());
    report->SetTotalFiles(root->GetTotalFiles());
    report->SetTotalDirs(root->CalcTotalDirs());
    report->SetAbsTime(time);
    report->SetHostName("host1");
    report->SetCommandName("Nightly");
    report->SetInputDescription("/data");
    return report;
}
