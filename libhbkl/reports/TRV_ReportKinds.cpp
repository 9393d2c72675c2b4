#include "reports/TRV_ReportKinds.h"

#include "commands/TRV_OperationKinds.h"
#include "core/TRV_Types.h"

#include <algorithm>

namespace {

// The stored analyses: listed, in the report database, shown on the web,
// searched with rules, checked by the utility, their owners loaded.
constexpr uint32_t kAnalysis = TRV_RK_LISTED | TRV_RK_DATABASE | TRV_RK_WEB_PAGE | TRV_RK_INPUTS |
                               TRV_RK_OWNERS | TRV_RK_FIND | TRV_RK_VALIDATE | TRV_RK_HISTORY | TRV_RK_TRANSFERRED;
constexpr uint32_t kStored = TRV_RK_LISTED | TRV_RK_DATABASE | TRV_RK_TRANSFERRED;

// A new report type is its number above and its row here; the whole count is
// in docs/adding-an-operation.md, "Adding a report type".
constexpr TRV_ReportKind kKinds[] = {
    {TRV_REPORT_TYPE_DUPLICATES, "duplicate files", "Duplicate Files", "Duplicate Files",
     ":/images/duplicates_16px.png", TRV_CMD_DUPLICATES, kAnalysis | TRV_RK_SETS | TRV_RK_VIEW | TRV_RK_SEARCHED,
     "Dodo Zuzoz Ivazirid, Duplicate Files, Duplicate Disk Space Report", 3},
    {TRV_REPORT_TYPE_DISK_SPACE, "disk space analysis", "Disk Space Analysis", "Disk Space Analysis",
     ":/images/analyze_16px.png", TRV_CMD_ANALYZE, kAnalysis | TRV_RK_COMPARE | TRV_RK_VIEW | TRV_RK_SEARCHED,
     "Dodo Zuzoz Ivazirid, Disk Space Usage, Disk Space Usage Report", 1},
    {TRV_REPORT_TYPE_CLASSIFICATION, "file classification", "File Classification", "File Classification",
     ":/images/classify_16px.png", TRV_CMD_CLASSIFY, kAnalysis | TRV_RK_COMPARE | TRV_RK_VIEW | TRV_RK_SEARCHED,
     "Dodo Zuzoz Ivazirid, File Classification, Disk Space Usage Report", 2},
    {TRV_REPORT_TYPE_CHANGE_MONITOR, "change monitor", "Disk Monitoring", "Disk Change Monitor",
     ":/images/monitor_16px.png", TRV_CMD_MONITOR, kStored | TRV_RK_INPUTS | TRV_RK_HISTORY, nullptr, 4},
    {TRV_REPORT_TYPE_SYNCHRONIZATION, "synchronization", "File Synchronization", "File Synchronization", nullptr,
     TRV_CMD_SYNC, 0, nullptr, 0},
    {TRV_REPORT_TYPE_ORGANIZING, "file organizing", "File Organizing", "File Organizing", nullptr, TRV_CMD_ORGANIZE, 0,
     nullptr, 0},
    {TRV_REPORT_TYPE_HASH, "file hash", "File Hash", "File Hash", nullptr, TRV_CMD_HASH, 0, nullptr, 0},
    {TRV_REPORT_TYPE_SEARCH, "file search", "File Search", "File Search", ":/images/search_files_16px.png",
     TRV_CMD_SEARCH, kAnalysis & ~TRV_RK_FIND, nullptr, 8},
    {TRV_REPORT_TYPE_INTEGRITY, "file integrity", "FIM Monitoring", "File Integrity Monitor", ":/images/fim_16px.png",
     TRV_CMD_FIM, kStored, nullptr, 7},
    {TRV_REPORT_TYPE_SMART, "disk health", "Disk SMART", "Disk SMART", nullptr, TRV_NO_ID, 0, nullptr, 0},
    {TRV_REPORT_TYPE_ATTRIBUTES, "file attributes", "File Attributes", "File Attriubutes", nullptr,
     TRV_CMD_ATTRIBUTES, 0, nullptr, 0},
    {TRV_REPORT_TYPE_CLEANER, "disk cleanup", "Disk Cleaner", "Disk Cleaner", nullptr, TRV_CMD_CLEANER_SCAN, 0,
     nullptr, 0},
    {TRV_REPORT_TYPE_PERFORMANCE, "performance", "Disk Performance", "Disk Performance", nullptr, TRV_CMD_PERF, 0,
     nullptr, 0},
    {TRV_REPORT_TYPE_COMPARE, "directory comparison", "Compare Directories", "Directory Comparison",
     ":/images/select_16px.png", TRV_CMD_COMPARE, kStored, nullptr, 5},
    {TRV_REPORT_TYPE_COMPRESSION_PREVIEW, "compression preview", "Compression Preview", nullptr,
     ":/images/gzip_folder_16px.png", TRV_CMD_PZIP, TRV_RK_TRANSFERRED, nullptr, 6},
    {TRV_REPORT_TYPE_DUPLICATE_SCAN, "hash signature scan", "Hash Signature Scan", nullptr, nullptr, TRV_NO_ID, 0,
     nullptr, 0},
    {TRV_REPORT_TYPE_DELETE, "file deletion", "File Delete", "File Delete", ":/images/file_delete_16px.png",
     TRV_CMD_DELETE, TRV_RK_LISTED, nullptr, 9},
};

constexpr uint32_t kFirstType = TRV_REPORT_TYPE_DUPLICATES;

// The rows are in type order with no gap: a type is its row's index from
// the first type on.
constexpr bool InTypeOrder()
{
    for (uint32_t i = 0; i < sizeof(kKinds) / sizeof(kKinds[0]); ++i) {
        if (kKinds[i].Type != kFirstType + i)
            return false;
    }
    return true;
}
static_assert(InTypeOrder(), "report kinds out of type order");

}  // namespace

std::span<const TRV_ReportKind> TRV_ReportKinds()
{
    return kKinds;
}

const TRV_ReportKind* TRV_FindReportKind(uint32_t type)
{
    if (type < kFirstType || type - kFirstType >= sizeof(kKinds) / sizeof(kKinds[0]))
        return nullptr;
    return &kKinds[type - kFirstType];
}

int TRV_ReportKindHas(uint32_t type, uint32_t flags)
{
    const TRV_ReportKind* kind = TRV_FindReportKind(type);
    return kind && (kind->Flags & flags) == flags ? 1 : 0;
}

const TRV_ReportKind* TRV_FindReportKindOfOperation(uint32_t operationType)
{
    if (operationType == TRV_NO_ID)
        return nullptr;
    for (const TRV_ReportKind& kind : kKinds) {
        if (kind.OperationType == operationType)
            return &kind;
    }
    return nullptr;
}

int TRV_OperationReportHas(uint32_t operationType, uint32_t flags)
{
    const TRV_ReportKind* kind = TRV_FindReportKindOfOperation(operationType);
    return kind && (kind->Flags & flags) == flags ? 1 : 0;
}

const char* TRV_ReportKindDescr(uint32_t type)
{
    const TRV_ReportKind* kind = TRV_FindReportKind(type);
    return kind && kind->Descr ? kind->Descr : "Unknown";
}

const char* TRV_ReportKindText(uint32_t type)
{
    const TRV_ReportKind* kind = TRV_FindReportKind(type);
    return kind ? kind->Text : "unknown";
}

std::vector<uint32_t> TRV_ReportBrowserTypes()
{
    std::vector<const TRV_ReportKind*> listed;
    for (const TRV_ReportKind& kind : kKinds) {
        if (kind.BrowserPlace)
            listed.push_back(&kind);
    }
    std::sort(listed.begin(), listed.end(),
              [](const TRV_ReportKind* a, const TRV_ReportKind* b) { return a->BrowserPlace < b->BrowserPlace; });
    std::vector<uint32_t> types;
    for (const TRV_ReportKind* kind : listed)
        types.push_back(kind->Type);
    return types;
}
