// Test helpers of the search result views and writers: a search report
// made from a table of results (directory, name, size, type, times,
// attributes, owner, matching rule; deleted ones marked), a product setup
// with a reporter over it, and the default classification plug-in.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "clsmodel/TRV_ClsModuleInfo.h"
#include "clsmodel/TRV_ClsModuleList.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "fs/TRV_FileSystem.h"
#include "reports/TRV_HbkPathHash.h"
#include "reports/TRV_UserInfo.h"
#include "reports/TRV_UserList.h"
#include "search/TRV_SearchFilePool.h"
#include "search/TRV_SearchReport.h"
#include "search/export/TRV_SearchReporter.h"
#include "support/TempDir.h"

// A time every writer can show (2024).
constexpr uint64_t kSearchTestTime = 133540000000000000ull;

struct SearchSpecResult {
    std::string Dir;
    std::string Name;
    uint64_t Size = 0;
    uint32_t Type = TRV_SEARCH_RESULT_FILE;
    uint64_t Time = kSearchTestTime;  // all three times
    uint32_t Attributes = 0x20;
    std::string Owner = "";  // empty: id 0, the "Unknown" entry the search adds first
    std::string Rule = "";
    bool Deleted = false;
};

// Adds the results in order; owners join the report's owner list as met,
// after "Unknown" (id 0), as the search engine adds them.
inline void AddSearchResults(TRV_SearchReport* report, const std::vector<SearchSpecResult>& results)
{
    report->GetUserList()->AddUser("Unknown", nullptr);
    for (const SearchSpecResult& spec : results) {
        uint32_t userId = 0;
        if (!spec.Owner.empty()) {
            TRV_UserInfo* user = nullptr;
            if (!report->GetUserList()->GetUserInfo(spec.Owner.c_str(), &user))
                report->GetUserList()->AddUser(spec.Owner.c_str(), &user);
            userId = user->GetUserId();
        }
        const tagTRV_FILE_DATE dates {spec.Time, spec.Time, spec.Time};
        uint32_t error = 0;
        const uint32_t index = report->GetResultCount();
        ASSERT_EQ(report->GetFilePool()->AddResult(report->GetMemPool(), spec.Name.c_str(), spec.Type,
                                                   report->GetPathHash()->GetPathId(spec.Dir.c_str()), userId,
                                                   spec.Attributes, spec.Size, &dates, spec.Rule.c_str(), nullptr,
                                                   &error),
                  1);
        report->SetResultsSpace(report->GetResultsSpace() + spec.Size);
        if (spec.Deleted) {
            ASSERT_EQ(report->DeleteResult(index), 1);
        }
    }
    report->UpdateResults();
}

// n files "f<i>.txt" of i bytes in "/srv/data".
inline std::vector<SearchSpecResult> ManyResults(uint32_t count)
{
    std::vector<SearchSpecResult> results;
    results.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
        results.push_back({"/srv/data", "f" + std::to_string(i) + ".txt", i});
    return results;
}

// Registers the project's default classification plug-in for the user.
inline void RegisterSearchDefaultPlugin(TRV_HbkConfigUser* user)
{
    TRV_ClsModuleInfo info;
    info.SetModuleName("Default File Classification Plugin");
    info.SetFileName(
        (std::string(HBK_TEST_DATA_DIR) + "/../../data/plugins/Default File Classification Plugin.qly").c_str());
    ASSERT_EQ(user->GetModuleList()->AddModule(&info), 1);
}

struct SearchViewSetup {
    TRV_HbkConfig Product{23};
    TRV_ConfigObj Params{"Params", nullptr};
    TRV_HbkConfigUser User{&Product, &Params};
    TRV_SearchReport Report{&Product, &User, &Params};
    TRV_SearchReporter Reporter{&Product, &User, &Params};
    TempDir Dir;

    std::string Path(const std::string& name) const { return Dir / name; }

    // Runs one job on a new reporter (set up by configure) to its end: the
    // final status, or 0xFFFF when it did not start.
    uint32_t Export(uint32_t format, uint32_t mode, const std::string& path,
                    const std::function<void(TRV_SearchReporter&)>& configure = {})
    {
        TRV_SearchReporter reporter(&Product, &User, &Params);
        if (configure)
            configure(reporter);
        if (!reporter.StartExport(&Report, format, mode, path.c_str()))
            return 0xFFFF;
        return reporter.WaitDone();
    }
};
