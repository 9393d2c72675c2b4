// Test helpers of the change monitor: the configuration objects a monitor
// works with, a report filled with changes, and a wait for the changes a
// running manager has recorded.
#pragma once

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "monitor/TRV_MonManager.h"
#include "monitor/TRV_MonReport.h"
#include "support/Eventually.h"

// The product, run parameters and user configuration of a test.
struct MonTestConfig {
    MonTestConfig() : Product(23), Params("Params", nullptr), User(&Product, &Params) {}
    TRV_HbkConfig Product;
    TRV_ConfigObj Params;
    TRV_HbkConfigUser User;
};

// One change as a test compares it: type, full path, owner.
using MonSeen = std::tuple<uint32_t, std::string, std::string>;

inline std::vector<MonSeen> MonChangesOf(TRV_MonReport* report)
{
    std::vector<MonSeen> seen;
    char path[4096];
    for (const tagTRV_MONITOR_CHANGE* change = report->GetChangeList()->First; change; change = change->Next) {
        report->BuildFullName(change, path, sizeof(path));
        seen.emplace_back(change->ChangeType, path, change->Owner ? change->Owner : "");
    }
    return seen;
}

// The changes of a running manager once it holds count of them (or the
// tests' wait bound has passed), read under its lock.
inline std::vector<MonSeen> WaitForMonChanges(TRV_MonManager* manager, size_t count)
{
    std::vector<MonSeen> seen;
    test_support::Eventually([&] {
        manager->GetReady()->Wait(TRV_INFINITE);
        seen = MonChangesOf(manager->GetMonReport());
        manager->GetReady()->Set();
        return seen.size() >= count;
    });
    return seen;
}

inline std::string MonTestOwner()
{
    const passwd* entry = getpwuid(geteuid());
    return entry ? entry->pw_name : std::to_string(geteuid());
}

// Adds count changes to the report: files "f<i>.txt" of one directory,
// sizes i, times one second apart from start.
inline void FillMonReport(TRV_MonReport* report, uint32_t count, uint64_t start = 130000000000000000ull,
                          uint64_t step = 10000000ull)
{
    for (uint32_t i = 0; i < count; ++i) {
        const std::string name = "f" + std::to_string(i) + ".txt";
        report->AddChange("/data/dir", name.c_str(), i % 2 ? "alice" : nullptr, i % 5, 0x20, i, start + i * step,
                          nullptr);
    }
}
