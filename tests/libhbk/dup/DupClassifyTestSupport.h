// Test helpers of the duplicate classifier and filter tests: a duplicate
// report made from a table of sets and files (and, through
// StopRuleTestSupport.h, a rule that stops the run that evaluates it).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/TRV_Types.h"
#include "dup/TRV_DupReport.h"
#include "dup/TRV_DupSet.h"
#include "reports/TRV_HbkPathHash.h"
#include "reports/TRV_UserInfo.h"
#include "reports/TRV_UserList.h"
#include "libhbk/StopRuleTestSupport.h"

struct DupSpecFile {
    std::string Dir;
    std::string Name;
    uint64_t Time = 133540000000000000ull;  // all three times
    uint32_t Attributes = 0x20;
    std::string Owner = "";                 // empty: an id the owner list lacks
};

struct DupSpecSet {
    uint64_t Size;
    std::vector<DupSpecFile> Files;
};

// Adds the sets to the report; owners are added to its owner list as met.
inline void AddDupSets(TRV_DupReport* report, const std::vector<DupSpecSet>& sets)
{
    for (const DupSpecSet& spec : sets) {
        TRV_DupSet* set = nullptr;
        report->AddSet(&set);
        set->SetFileSize(spec.Size);
        for (const DupSpecFile& f : spec.Files) {
            TRV_DupFile* file = nullptr;
            set->AddFile(TRV_NO_ID, &file);
            file->SetName(f.Name.c_str());
            file->SetPathId(report->GetPathHash()->GetPathId(f.Dir.c_str()));
            file->SetFileSize(spec.Size);
            file->SetDate({f.Time, f.Time, f.Time});
            file->SetAttributes(f.Attributes);
            uint32_t userId = 999;
            if (!f.Owner.empty()) {
                TRV_UserInfo* user = nullptr;
                if (!report->GetUserList()->GetUserInfo(f.Owner.c_str(), &user))
                    report->GetUserList()->AddUser(f.Owner.c_str(), &user);
                userId = user->GetUserId();
            }
            file->SetUserId(userId);
        }
        set->SetDiskSpace(spec.Size * set->GetFileCount());
    }
}
