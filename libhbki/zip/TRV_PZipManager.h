// TRV_PZipManager: the "Compression Preview" engine (task type 24). It scans
// the inputs, keeps the files that match the operation's rules, has its
// workers (TRV_PZipWorker) compress every file in memory in 512 KiB blocks
// to measure what ZIP compression would save, and keeps the files that
// would save the most in its report (TRV_PZipReport). Nothing is written
// but the report when its owner saves it. The run itself is the shared
// shape of TRV_ZipEngine.
//
// Threads: as TRV_ZipEngine; the report is filled under the counters lock
// and read by the owner after StopProcess.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/TRV_EngineInputs.h"
#include "settings/TRV_PZipOperation.h"
#include "zip/TRV_PZipReport.h"
#include "zip/TRV_ZipEngine.h"

class TRV_PZipManager : public TRV_ZipEngine {
public:
    TRV_PZipManager(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile);
    ~TRV_PZipManager() override;

    // Copies the settings, sets up the scanner, the tasks, the workers and
    // the rules. 1 when the run is ready, else 0 (reported).
    int Init(const TRV_PZipOperation* operation, const TRV_EngineInputs& inputs);

    int SaveState(const char* path) override { return SaveReportState(m_Report, path); }
    int LoadState(const char* path) override { return LoadReportState(m_Report, path); }
    int ClearState() override { return m_Report.ClearData(); }
    TRV_HbkReport* GetReport() override { return &m_Report; }
    TRV_PZipReport* GetPZipReport() { return &m_Report; }
    const TRV_PZipOperation* GetPZipOperation() const { return &m_Operation; }

protected:
    TRV_Operation* GetOperation() override { return &m_Operation; }
    std::unique_ptr<TRV_ZipEngineWorker> CreateWorker() override;
    void FileDone(TRV_FileTask* task, uint64_t compressedSize) override;
    void FinishRun() override;
    const char* GetPerformanceFormat() const override { return "%.0f Files/Sec, %.2f MB/Sec"; }

private:
    TRV_PZipReport m_Report;
    TRV_PZipOperation m_Operation;
};
