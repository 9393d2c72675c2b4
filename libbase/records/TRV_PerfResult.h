// TRV_PerfResult: the result of one disk benchmark test in a benchmark
// report - its id, the test name and the MB/s measured - with its line in
// the report file: "%u %.6f %s" (id, MB/s, name to the end of the line).
// Owned by the report's result list.
#pragma once

#include <cstdint>
#include <string>

#include "core/TRV_Object.h"
#include "core/TRV_Types.h"

class TRV_PerfResult : public TRV_Object {
public:
    TRV_PerfResult() = default;
    ~TRV_PerfResult() override = default;

    // The report-file line.
    std::string Serialize() const;
    // Reads a line written by Serialize; 0 (unchanged) for another text.
    int Deserialize(const char* line);

    uint32_t GetResultId() const { return m_Id; }
    void SetResultId(uint32_t id) { m_Id = id; }
    const char* GetTaskName() const { return m_Name; }
    void SetTaskName(const char* name);
    double GetPerformance() const { return m_Performance; }
    void SetPerformance(double performance) { m_Performance = performance; }

private:
    uint32_t m_Id = 0;
    char m_Name[TRV_MAX_NAME] = {};
    double m_Performance = 0.0;
};
