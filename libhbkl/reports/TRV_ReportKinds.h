// The report kinds: one row per report type code, read by everything that
// names, lists, stores, shows or opens a report of a type: the report index,
// the report database, the report store's icons and views, the web pages,
// the utility and the desktop client. A report class names its type once
// (its constructor); code elsewhere asks the row, or a table of its own
// floor keyed by the row's type where it needs a function of that floor
// (the web's pages, the client's inputs, the owners' loaders), never a
// switch. The build refuses a report type number written outside this
// header (cmake/OperationKindsCheck.cmake). Constant data; thread-safe.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

// Report type codes (the "FileType" of a native report file, the report
// database's type column). The kinds check reads its report type numbers
// from these lines, one "constexpr uint32_t TRV_REPORT_TYPE_<X> = <number>;"
// a type.
constexpr uint32_t TRV_REPORT_TYPE_DUPLICATES = 201;
constexpr uint32_t TRV_REPORT_TYPE_DISK_SPACE = 202;
constexpr uint32_t TRV_REPORT_TYPE_CLASSIFICATION = 203;
constexpr uint32_t TRV_REPORT_TYPE_CHANGE_MONITOR = 204;
constexpr uint32_t TRV_REPORT_TYPE_SYNCHRONIZATION = 205;
constexpr uint32_t TRV_REPORT_TYPE_ORGANIZING = 206;
constexpr uint32_t TRV_REPORT_TYPE_HASH = 207;
constexpr uint32_t TRV_REPORT_TYPE_SEARCH = 208;
constexpr uint32_t TRV_REPORT_TYPE_INTEGRITY = 209;
constexpr uint32_t TRV_REPORT_TYPE_SMART = 210;
constexpr uint32_t TRV_REPORT_TYPE_ATTRIBUTES = 211;
constexpr uint32_t TRV_REPORT_TYPE_CLEANER = 212;
constexpr uint32_t TRV_REPORT_TYPE_PERFORMANCE = 213;
constexpr uint32_t TRV_REPORT_TYPE_COMPARE = 214;
constexpr uint32_t TRV_REPORT_TYPE_COMPRESSION_PREVIEW = 215;
constexpr uint32_t TRV_REPORT_TYPE_DUPLICATE_SCAN = 216;
constexpr uint32_t TRV_REPORT_TYPE_DELETE = 217;

// What a report kind offers.
// The report index lists and shows its reports (the utility's
// -server_show_reports, the reports' list of a user's stored reports).
constexpr uint32_t TRV_RK_LISTED = 0x1;
// Its reports move to and from the report database's tables.
constexpr uint32_t TRV_RK_DATABASE = 0x2;
// The web interface has a page that shows it.
constexpr uint32_t TRV_RK_WEB_PAGE = 0x4;
// Its inputs are checked before the client opens it (a report of an input
// the user may not read is not opened).
constexpr uint32_t TRV_RK_INPUTS = 0x10;
// The owners of its files are loaded for the report's users view.
constexpr uint32_t TRV_RK_OWNERS = 0x20;
// A stored report of the kind can be searched with rules.
constexpr uint32_t TRV_RK_FIND = 0x40;
// The utility's check of a saved command file reads a stored report of it.
constexpr uint32_t TRV_RK_VALIDATE = 0x80;
// Two stored reports of the kind can be compared with each other.
constexpr uint32_t TRV_RK_COMPARE = 0x100;
// Its results are sets of files (a filter counts the sets it keeps).
constexpr uint32_t TRV_RK_SETS = 0x200;
// A report view (reports merged by host, user or label) can be of the kind,
// under the row's Title and ViewKeywords (others take the disk space
// analysis's).
constexpr uint32_t TRV_RK_VIEW = 0x400;
// The client's search of stored reports looks in it.
constexpr uint32_t TRV_RK_SEARCHED = 0x800;
// The report database keeps its history: its history charts, and the
// description of its rows there (others are "Invalid Report Type").
constexpr uint32_t TRV_RK_HISTORY = 0x1000;
// The utility's server report commands export and send it.
constexpr uint32_t TRV_RK_TRANSFERRED = 0x2000;

struct TRV_ReportKind {
    uint32_t Type;
    // The kind in words for a sentence ("disk space analysis"), as a label
    // ("Disk Space Analysis": the report browser, a report view's page), and
    // as the description of the report lists (-server_show_reports, the
    // report database's charts; null for "Unknown").
    const char* Text;
    const char* Title;
    const char* Descr;
    // The GUI icon; null for the errors icon.
    const char* Icon;
    // The operation whose runs make it (TRV_CMD_*); TRV_NO_ID for none.
    uint32_t OperationType;
    uint32_t Flags;
    // A report view's keywords (an exported view's header); null for a
    // kind without TRV_RK_VIEW.
    const char* ViewKeywords;
    // Its place in the desktop client's report browser, which lists and
    // filters by the Title (1 first); 0 when the browser does not list it.
    uint32_t BrowserPlace;
};

// Every kind, in type order.
std::span<const TRV_ReportKind> TRV_ReportKinds();
// The kind of a report type; null for a number that is no report type.
const TRV_ReportKind* TRV_FindReportKind(uint32_t type);
// 1 when the type's row has every bit of the flags (0 for no row).
int TRV_ReportKindHas(uint32_t type, uint32_t flags);
// The kind of the reports an operation type makes; null when it makes none.
const TRV_ReportKind* TRV_FindReportKindOfOperation(uint32_t operationType);
// 1 when the operation type makes reports of a kind whose row has every bit
// of the flags (0 for an operation that makes none).
int TRV_OperationReportHas(uint32_t operationType, uint32_t flags);
// The row's Descr, "Unknown" for no row or none; never null.
const char* TRV_ReportKindDescr(uint32_t type);
// The row's Text, "unknown" for no row; never null.
const char* TRV_ReportKindText(uint32_t type);
// The types the desktop client's report browser lists, in its order.
std::vector<uint32_t> TRV_ReportBrowserTypes();
