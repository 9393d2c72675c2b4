// TRV_HbkPerfRunner: the disk benchmark command of the utility ("perf"):
// the twelve default tests on the first input directory, run in the run
// frame, then the results printed. The environment variable
// HARBROOK_PERF_TEST_TIME (milliseconds) shortens every test for test
// runs; without it each test takes about five seconds. The report options
// save the benchmark's report (its own file, HTML, text, CSV, XML, PDF),
// for -perf as for -execute of a saved benchmark; one it cannot write is
// refused before the tests run. Main thread.
#pragma once

class TRV_Command;
class TRV_HbkContext;
class TRV_HbkTool;
class TRV_PerfOperation;
class TRV_PerfReport;
struct TRV_HbkReportTexts;

class TRV_HbkPerfRunner {
public:
    explicit TRV_HbkPerfRunner(TRV_HbkTool* tool) : m_Tool(tool) {}

    // The benchmark's report: its own file and its exports (HTML, text,
    // CSV, XML, PDF), written by the report itself.
    static const TRV_HbkReportTexts kReportTexts;

    int CmdBenchmark();
    // A saved benchmark command: its test directory and tests as saved.
    int ExecuteBenchmarkCommand(TRV_HbkContext* context, TRV_Command* command);
    int ProcessBenchmark(TRV_HbkContext* context, TRV_PerfOperation* operation);

private:
    // 0, with the reason printed, for a report option the benchmark cannot
    // serve or a report directory that does not exist.
    int CheckReportOptions();
    // Writes the files the report options ask for; 0 when one failed.
    int SaveReportFiles(TRV_PerfReport* report);

    TRV_HbkTool* m_Tool;
};
