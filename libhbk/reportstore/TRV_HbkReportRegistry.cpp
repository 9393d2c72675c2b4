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
};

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
