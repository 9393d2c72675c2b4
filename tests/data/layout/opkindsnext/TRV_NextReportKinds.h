// The report type constants of a tree that added the next kind (218), as its
// libhbkl/reports/TRV_ReportKinds.h would hold them: the check takes the
// report type numbers from them.
#pragma once

#include <cstdint>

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
constexpr uint32_t TRV_REPORT_TYPE_FILE_TALLY = 218;
