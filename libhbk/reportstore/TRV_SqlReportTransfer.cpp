/*
 * Keeps two maps keyed by report type, one for load/store pairs and one for category loaders,
 * behind one mutex. Registering inserts a type once: a repeat with the same functions succeeds,
 * and a conflicting one is reported and leaves the first entry in place. Lookups take the same
 * mutex and hand back copies, so a caller runs the functions it got without holding the lock.
 */
#include "reportstore/TRV_SqlReportTransfer.h"

#include <cinttypes>
#include <map>
#include <mutex>

#include "core/TRV_Reporter.h"

namespace {

// Every access to either map below is made with Lock held, the logging of a refused duplicate
// included.
struct Registry {
    std::mutex Lock;
    std::map<uint32_t, tagTRV_SQL_REPORT_TRANSFER> Transfers;
    std::map<uint32_t, TRV_SqlCategoryLoad> CategoryLoads;
};

// Built on first use: registrars of other files may run before this file's
// static objects would be constructed.
Registry& GetRegistry()
{
    static Registry* registry = new Registry();  // never destroyed: registrars outlive static destruction order
    return *registry;
}

}  // namespace

int TRV_HbkRegisterSqlReportTransfer(uint32_t reportType, TRV_SqlReportLoad load, TRV_SqlReportStore store)
{
    if (!load || !store) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkRegisterSqlReportTransfer: invalid report transfer - %" PRIu32,
                   reportType);
        return 0;
    }
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> lock(registry.Lock);
    tagTRV_SQL_REPORT_TRANSFER transfer;
    transfer.Load = load;
    transfer.Store = store;
    auto [position, added] = registry.Transfers.emplace(reportType, transfer);
    // emplace leaves an existing entry as it is, so position then shows the first registration: a
    // second pair with the same Load but another Store is refused.
    if (!added && (position->second.Load != load || position->second.Store != store)) {
        TRV_REPORT(TRV_LEVEL_ERROR,
                   "TRV_HbkRegisterSqlReportTransfer: report type already registered - %" PRIu32, reportType);
        return 0;
    }
    return 1;
}

int TRV_HbkFindSqlReportTransfer(uint32_t reportType, tagTRV_SQL_REPORT_TRANSFER* transfer)
{
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> lock(registry.Lock);
    auto position = registry.Transfers.find(reportType);
    if (position == registry.Transfers.end())
        return 0;
    // A null transfer makes this a plain test of whether the type is registered.
    if (transfer)
        *transfer = position->second;
    return 1;
}

int TRV_HbkRegisterSqlCategoryLoad(uint32_t reportType, TRV_SqlCategoryLoad load)
{
    if (!load) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkRegisterSqlCategoryLoad: invalid category loader - %" PRIu32, reportType);
        return 0;
    }
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> lock(registry.Lock);
    auto [position, added] = registry.CategoryLoads.emplace(reportType, load);
    if (!added && position->second != load) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkRegisterSqlCategoryLoad: report type already registered - %" PRIu32,
                   reportType);
        return 0;
    }
    return 1;
}

TRV_SqlCategoryLoad TRV_HbkFindSqlCategoryLoad(uint32_t reportType)
{
    Registry& registry = GetRegistry();
    std::lock_guard<std::mutex> lock(registry.Lock);
    auto position = registry.CategoryLoads.find(reportType);
    return position == registry.CategoryLoads.end() ? nullptr : position->second;
}
