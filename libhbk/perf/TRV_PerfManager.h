// TRV_PerfManager: the disk benchmark. Init makes a fresh test folder
// "__HARBROOK_PERF_TEST__" in the test directory and writes a 200 MiB test
// file into it once (so read tests read real data); the manager thread runs
// each selected test of the settings on a TRV_PerfWorker for about five
// seconds and records its MB/s (1,048,576 bytes per MB) in the report;
// StopProcess fills the report's details and removes the test file and the
// folder (only what the run made; no link is followed).
//
// Threads: the owner runs Init, StartProcess, StopProcess and polls; the
// manager thread runs the tests one after the other, each on one worker.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "engine/TRV_HbkProcessManager.h"
#include "logs/TRV_ProcessLog.h"
#include "perf/TRV_PerfReport.h"
#include "settings/TRV_PerfOperation.h"
#include "threads/TRV_Event.h"

class TRV_PerfTask;
class TRV_PerfWorker;

constexpr const char* TRV_PERF_TEST_FOLDER = "__HARBROOK_PERF_TEST__";
constexpr uint64_t TRV_PERF_TEST_FILE_SIZE = 209715200;
constexpr uint64_t TRV_PERF_MIN_FREE_SPACE = 838860800;
constexpr uint32_t TRV_PERF_TEST_TIME = 5000;    // milliseconds per test
// The milliseconds of one test in a test run, from the environment.
constexpr const char* TRV_PERF_TEST_TIME_VARIABLE = "HARBROOK_PERF_TEST_TIME";
constexpr uint32_t TRV_PERF_MIN_BLOCKS = 10;     // blocks per test at least
constexpr uint32_t TRV_PERF_TEST_PAUSE = 500;    // milliseconds after a test
constexpr const char* TRV_PERF_MSG_NO_SPACE = "Not enough free disk space to perform the performance test.";

class TRV_PerfManager : public TRV_HbkProcessManager {
public:
    TRV_PerfManager(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile);
    TRV_PerfManager(const TRV_PerfManager&) = delete;
    TRV_PerfManager& operator=(const TRV_PerfManager&) = delete;
    ~TRV_PerfManager() override;

    int Init(const TRV_PerfOperation* operation);

    uint32_t ThreadFunc() override;
    int AddReport(TRV_HbkReportManager* reportManager, uint32_t* reportId, TRV_Event* stopEvent) override;
    int ClearState() override;
    int ResetAll() override;
    int StartProcess() override;
    int StopProcess(int cancel) override;
    int Pause() override;
    int Continue() override;
    uint32_t GetProgress() override { return m_Progress.load(); }
    int IsProgressReported() override { return 1; }
    int UpdateStatusString() override { return 1; }
    uint32_t GetErrorFiles() override { return 0; }
    uint32_t GetTotalFiles() override { return m_TotalFiles.load(); }
    uint64_t GetTotalSpace() override { return m_TotalSpace.load(); }
    uint32_t GetProcessFiles() override { return m_TotalFiles.load(); }
    uint64_t GetProcessSpace() override { return m_TotalSpace.load(); }
    uint64_t GetProcessTime() override { return m_ProcessTime.load(); }
    TRV_ConfigObj* GetResults() override { return m_Report.GetResults(); }
    TRV_ProcessLog* GetProcessLog() override { return &m_ProcessLog; }
    TRV_HbkReport* GetReport() override { return &m_Report; }
    int BuildProgressString(char* buffer, uint32_t size) override;
    uint32_t GetStatusCount() override;
    int GetStatusInfo(uint32_t index, char* name, char* value) override;
    int GetStatusValue(uint32_t index, char* buffer, uint32_t size) override;
    const char* GetStatusIcon(uint32_t index) override;

    int ClearAll();
    void AddTotals(uint32_t files, uint64_t space);
    double GetPerformance() const { return m_Performance.load(); }
    const TRV_PerfOperation* GetPerfOperation() const { return &m_Operation; }
    TRV_PerfReport* GetPerfReport() { return &m_Report; }
    // The tests' figures of the run that ended (TRV_PerfReport::AddFigures),
    // kept when the report is cleared: what the server gives a client.
    const TRV_ConfigObj* GetFigures() const { return &m_Figures; }
    TRV_Event* GetPauseEvent() { return &m_PauseEvent; }
    // The test file of worker index: "<test directory>/<folder>/<index>.bin".
    std::string TestFileName(uint32_t index) const;
    const char* GetTestFolder() const { return m_TestFolder.c_str(); }
    // The length of one test (milliseconds, at least 1) and the wait after
    // each; the constants above unless a test run shortens them (the
    // environment's TRV_PERF_TEST_TIME_VARIABLE, read when the manager is
    // made, or SetTestTime).
    uint32_t GetTestTime() const { return m_TestTime; }
    void SetTestTime(uint32_t milliseconds);
    // 1 once a worker had to use buffered access.
    int UsedBufferedIo() const { return m_Buffered.load(); }

private:
    int CreateTestFiles(uint32_t count);
    int CreateTestFile(const char* path);
    void DeleteTestFiles();
    // Removes the test folder a killed run left in root (only its test
    // files in it); anything else of that name stays.
    void RemoveLeftOverFolder(const char* root, const char* folder);
    int ProcessTask(TRV_PerfTask* task);
    int StartWorkers(TRV_PerfTask* task, uint32_t count);
    double StopWorkers();
    void GetWorkersStatus(uint32_t* running, uint32_t* done, uint32_t* failed);

    TRV_ProcessLog m_ProcessLog;
    TRV_PerfOperation m_Operation;
    TRV_PerfReport m_Report;
    TRV_ConfigObj m_Figures{"Figures", nullptr};
    TRV_Event m_PauseEvent;
    std::mutex m_CounterLock;
    std::vector<std::unique_ptr<TRV_PerfWorker>> m_Workers;
    std::string m_TestFolder;
    uint32_t m_FilesMade;
    int m_FolderMade;
    uint32_t m_TestTime;
    uint32_t m_TestPause;
    std::atomic<uint32_t> m_Progress;
    std::atomic<uint32_t> m_TotalFiles;
    std::atomic<uint64_t> m_TotalSpace;
    std::atomic<uint64_t> m_ProcessTime;
    std::atomic<double> m_Performance;
    std::atomic<int> m_Buffered;
};
