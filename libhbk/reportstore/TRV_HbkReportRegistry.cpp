/*
 * Keeps two process-wide tables keyed by report type, one of creator functions and one of hook
 * sets, behind a single mutex. An entry is inserted once and the first registration wins: a later
 * one is only compared with it. Lookups return the creator itself but a pointer into the hook
 * table, which remains usable after the lock is released because no entry is erased or changed
 * here.
 */
#include "reportstore/TRV_HbkReportRegistry.h"

#include <cinttypes>
#include <map>
#include <mutex>

#include "core/TRV_Reporter.h"

namespace {

// Built on first use: registrars of other files may run before this file's
// own static objects would be constructed.
struct Registry {
    std::mutex Lock;
    std::map<uint32_t, TRV_HbkReportCreator> Creators;
    std::map<uint32_t, TRV_HbkReportHooks> Hooks;  // a node map: found hooks stay where they are
};

// Two sets are equal when all six function pointers match. A member added to TRV_HbkReportHooks
// has to be compared here too, or differing hooks would pass as a repeat.
bool SameHooks(const TRV_HbkReportHooks& a, const TRV_HbkReportHooks& b)
{
    return a.Categories == b.Categories && a.Directories == b.Directories && a.LoadForAnalysis == b.LoadForAnalysis &&
           a.GroupName == b.GroupName && a.Merge == b.Merge && a.Free == b.Free;
}

Registry& GetRegistry()
{
    static Registry* registry = new Registry();  // never destroyed: registrars outlive static destruction order
    return *registry;
}

}  // namespace

int TRV_HbkRegisterReportCreator(uint32_t reportType, TRV_HbkReportCreator creator)
{
    if (!creator) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkRegisterReportCreator: invalid report creator - %" PRIu32, reportType);
        return 0;
    }
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> lock(registry.Lock);
    // emplace leaves an existing entry untouched, so position then points at the earlier creator
    // to compare with.
    auto [position, added] = registry.Creators.emplace(reportType, creator);
    if (!added && position->second != creator) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkRegisterReportCreator: report type already registered - %" PRIu32,
                   reportType);
        return 0;
    }
    return 1;
}

TRV_HbkReportCreator TRV_HbkFindReportCreator(uint32_t reportType)
{
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> lock(registry.Lock);
    auto position = registry.Creators.find(reportType);
    return position == registry.Creators.end() ? nullptr : position->second;
}

int TRV_HbkRegisterReportHooks(uint32_t reportType, const TRV_HbkReportHooks& hooks)
{
    // The two negations differ when exactly one of the pair is set: GroupName set and Merge null
    // gives false != true, which is refused, while both set or both null pass.
    if (!hooks.Free || !hooks.GroupName != !hooks.Merge) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkRegisterReportHooks: invalid report hooks - %" PRIu32, reportType);
        return 0;
    }
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> lock(registry.Lock);
    auto [position, added] = registry.Hooks.emplace(reportType, hooks);
    if (!added && !SameHooks(position->second, hooks)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkRegisterReportHooks: report type already registered - %" PRIu32,
                   reportType);
        return 0;
    }
    return 1;
}

const TRV_HbkReportHooks* TRV_HbkFindReportHooks(uint32_t reportType)
{
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> lock(registry.Lock);
    auto position = registry.Hooks.find(reportType);
    return position == registry.Hooks.end() ? nullptr : &position->second;
}

void TRV_HbkReportMissingHook(uint32_t reportType, const char* caller)
{
    TRV_REPORT(TRV_LEVEL_ERROR, "%s: report type without this function - %" PRIu32, caller ? caller : "",
               reportType);
}
