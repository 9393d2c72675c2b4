// The registry of report-database transfers by report type: how a report
// object of an engine is filled from a stored report and how it is written
// into the report database as a new stored report. The report database
// maintenance (TRV_SqlReporter) moves reports between native report files
// and the database through it without knowing the engines; each engine
// registers its transfer in a file beside its report class
// ("TRV_<Class>SqlRegistrar.cpp"), next to its report creator
// (TRV_HbkReportRegistry.h). Thread-safe; registrations live until the
// program ends. The functions run on the caller's thread.
#pragma once

#include <cstdint>

class TRV_HbkReport;
class TRV_SqlManager;

// Fills the report object (made by the type's report creator) with the
// whole stored report of that id. 1 or 0; the report logs its own failures.
using TRV_SqlReportLoad = int (*)(TRV_HbkReport* report, TRV_SqlManager* manager, uint32_t reportId);
// Writes the report object into the database as a new stored report (its
// ReportId is set to the new id). 1 or 0; a failed write leaves nothing.
using TRV_SqlReportStore = int (*)(TRV_HbkReport* report, TRV_SqlManager* manager);

struct tagTRV_SQL_REPORT_TRANSFER {
    TRV_SqlReportLoad Load = nullptr;
    TRV_SqlReportStore Store = nullptr;
};

// Registers the transfer of a report type. The same pair again is 1;
// another pair for a type already taken, or a null function, is refused
// (0, reported).
int TRV_HbkRegisterSqlReportTransfer(uint32_t reportType, TRV_SqlReportLoad load, TRV_SqlReportStore store);
// The transfer of a report type into *transfer; 0 when none is registered.
int TRV_HbkFindSqlReportTransfer(uint32_t reportType, tagTRV_SQL_REPORT_TRANSFER* transfer);

// The bytes and files of one category (a group, or a class within a group,
// of the report's classification results) in a stored report, for the
// history chart categories (TRV_SqlAnalyzer). 1 with the figures; 0 when
// the report cannot be loaded. A category the report does not hold gives
// 1 with 0 and 0. Registered by the engine whose reports carry categories.
using TRV_SqlCategoryLoad = int (*)(TRV_SqlManager* manager, uint32_t reportId, const char* groupName,
                                    const char* className, uint64_t* space, uint64_t* files);
// As the transfers: the same function again is 1, another one refused.
int TRV_HbkRegisterSqlCategoryLoad(uint32_t reportType, TRV_SqlCategoryLoad load);
// Null when the report type has none.
TRV_SqlCategoryLoad TRV_HbkFindSqlCategoryLoad(uint32_t reportType);

// Registers the transfer of a report type when constructed (a static
// object of the engine's registrar file).
class TRV_SqlReportTransferRegistrar {
public:
    TRV_SqlReportTransferRegistrar(uint32_t reportType, TRV_SqlReportLoad load, TRV_SqlReportStore store)
        : m_Registered(TRV_HbkRegisterSqlReportTransfer(reportType, load, store))
    {
    }
    int IsRegistered() const { return m_Registered; }

private:
    int m_Registered;
};
