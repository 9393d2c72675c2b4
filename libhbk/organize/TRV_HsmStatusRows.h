// TRV_HsmStatusRows: the six status rows that the organizing engine, the
// preview scan and the preview execution show alike - "Total Files",
// "Process Files", "Process Space", "Process Time", "Performance" and
// "Errors" - read through each engine's own counters (its GetFilesPerSec
// for the rate). Header-only; a constant table per engine class.
#pragma once

#include <cstdint>

#include "engine/TRV_HbkStatusTable.h"

template <class Engine>
struct TRV_HsmStatusRows {
    using Kind = TRV_HbkStatusKind;
    static constexpr TRV_HbkStatusRow<Engine> kRows[] = {
        {"Total Files", "file_attr_16px.png", Kind::Count, [](Engine& e) -> uint64_t { return e.GetTotalFiles(); }},
        {"Process Files", "file_process_16px.png", Kind::Count,
         [](Engine& e) -> uint64_t { return e.GetProcessFiles(); }},
        {"Process Space", "hard_disk_16px.png", Kind::Size, [](Engine& e) { return e.GetProcessSpace(); }},
        {"Process Time", "time_16px.png", Kind::Time, [](Engine& e) { return e.GetProcessTime(); }},
        {"Performance", "ram_disk_16px.png", Kind::Rate, nullptr, [](Engine& e) { return e.GetFilesPerSec(); }},
        {"Errors", "file_action_16px.png", Kind::Count,
         [](Engine& e) -> uint64_t { return e.GetProcessLog()->GetErrorCount(); }},
    };
    static constexpr TRV_HbkStatusTable<Engine> kTable{kRows};
};
