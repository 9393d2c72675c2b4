// TRV_PerfReport: the report of the disk benchmark (report type 213) - the
// run's header details, the test directory, three storage-identity texts
// (stored, set by no caller here) and one result per test (name and MB/s)
// in run order. Saved as a native report file, exported as HTML, text,
// CSV, XML or PDF, and printed on the console. Owned by the benchmark
// manager; its thread adds results, the owner reads them after the run.
//
// Native report file: the state object "PerfState" (the common header keys
// with type 213 and version "1.0", "VendorName", "ModelName",
// "FirmwareVersion", "TestDirectory", "BufferedIo"), a line with the number of results,
// then one TRV_PerfResult line per result.
#pragma once

#include <cstdint>
#include <string>

#include "containers/TRV_List.h"
#include "core/TRV_Types.h"
#include "engine/TRV_HbkFormatWriters.h"
#include "reports/TRV_HbkReport.h"

class TRV_PerfManager;
class TRV_PerfResult;
class TRV_StringStor;

// Export formats.
constexpr uint32_t TRV_PERF_EXPORT_HTML = 0;
constexpr uint32_t TRV_PERF_EXPORT_TEXT = 1;
constexpr uint32_t TRV_PERF_EXPORT_CSV = 2;
constexpr uint32_t TRV_PERF_EXPORT_XML = 5;
constexpr uint32_t TRV_PERF_EXPORT_PDF = 6;

class TRV_PerfReport : public TRV_HbkReport {
public:
    TRV_PerfReport(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params);
    TRV_PerfReport(const TRV_PerfReport&) = delete;
    TRV_PerfReport& operator=(const TRV_PerfReport&) = delete;
    ~TRV_PerfReport() override;

    int Save(const char* fileName, void* reporter, TRV_ProgressObj* progress, uint32_t* error) override;
    int Load(const char* fileName, int loadData, TRV_ProgressObj* progress, uint32_t* error) override;
    int Export(const char* fileName, uint32_t format, uint32_t exportMode, uint32_t* error) override;
    // 1 for the report's own file (the native format) and each format
    // Export writes.
    static int IsWrittenFormat(uint32_t format);
    int ClearAll() override;
    // The report type, named here alone.
    static constexpr uint32_t kType = TRV_REPORT_TYPE_PERFORMANCE;
    uint32_t GetType() const override { return kType; }

    // The header details of the manager's run, then the results object.
    int UpdateResults(TRV_PerfManager* manager);
    // Rebuilds the results object from the header details.
    int UpdateResults();
    // Appends a result; 0 for a test name already present (reported).
    int AddResult(const char* testName, double performance);
    // "\nPerformance Results:\n\n", then "%-48s - %.4f MB/Sec\n" per result.
    int Show();
    // Adds the tests' figures to a results object, as Show prints them: a
    // "Performance Results" line, then one field per test ("<test>" -
    // "<MB/s> MB/Sec"). For a run whose results go to another program.
    int AddFigures(TRV_ConfigObj* results) const;

    const TRV_List<TRV_PerfResult*>* GetPerfResults() const { return &m_Results; }
    uint32_t GetResultCount() const { return m_Results.Count(); }
    const char* GetTestDirectory() const { return m_TestDirectory; }
    void SetTestDirectory(const char* directory);
    const char* GetVendorName() const { return m_VendorName; }
    void SetVendorName(const char* text);
    const char* GetModelName() const { return m_ModelName; }
    void SetModelName(const char* text);
    const char* GetFirmwareVersion() const { return m_FirmwareVersion; }
    void SetFirmwareVersion(const char* text);
    // Whether the file system refused unbuffered access, so that the tests
    // went through the file cache (dropped before reads, synced after
    // writes); the results then say so ("Unbuffered Access").
    int GetBufferedIo() const { return m_BufferedIo; }
    void SetBufferedIo(int buffered) { m_BufferedIo = buffered ? 1 : 0; }

private:
    int SerializeState(TRV_ConfigObj* state) const;
    int DeserializeState(const TRV_ConfigObj* state);
    int SerializeResults(TRV_StringStor* store) const;
    int DeserializeResults(TRV_StringStor* store);
    void ClearResults();
    int SaveReportText(const char* fileName);
    int SaveReportCsv(const char* fileName);
    int SaveReportXml(const char* fileName);
    int SaveReportHtml(const char* fileName);
    int SaveReportPdf(const char* fileName);
    // The writer of each export format.
    static const TRV_HbkFormatWriter<TRV_PerfReport, const char*> kExports[5];

    char m_TestDirectory[TRV_MAX_PATH];
    char m_VendorName[TRV_MAX_NAME];
    char m_ModelName[TRV_MAX_NAME];
    char m_FirmwareVersion[TRV_MAX_NAME];
    TRV_List<TRV_PerfResult*> m_Results;
    uint32_t m_NextId;
    int m_BufferedIo;
};
