// The operation counters of a run: a plain record that every engine manager
// fills in UpdateCounters (zeroed first, then only its own counters set) and
// that the server hands to its clients as a configuration object. The two
// functions write and read it under its seventeen keys; they keep no state
// and may be called from any thread.
#pragma once

#include <cstdint>

class TRV_ConfigObj;

struct tagTRV_HBK_COUNTERS {
    uint32_t TotalDirs;        // not serialized
    uint32_t TotalFiles;       // "TotalFiles"
    uint64_t TotalSpace;       // "TotalSpace"
    uint32_t ProcessedDirs;    // not serialized
    uint32_t ProcessedFiles;   // "ProcessedFiles"
    uint64_t ProcessedSpace;   // "ProcessedSpace"
    uint32_t ChangedDirs;      // not serialized
    uint32_t ChangedFiles;     // not serialized
    uint64_t ChangedSpace;     // not serialized
    uint32_t MatchingFiles;    // "MatchingFiles"
    uint64_t MatchingSpace;    // not serialized
    uint32_t ErrorFiles;       // "ErrorFiles"
    uint32_t SyncDirs;         // not serialized
    uint32_t SyncFiles;        // "SyncFiles"
    uint64_t SyncSpace;        // "SyncSpace"
    uint32_t DupSets;          // "DupSets"
    uint32_t DupFiles;         // "DupFiles"
    uint64_t WastedSpace;      // "WastedSpace"
    uint64_t FreedSpace;       // "FreedSpace"
    uint32_t SelectedFiles;    // "SelectedFiles"
    uint64_t SelectedSpace;    // "SelectedSpace"
    uint32_t UnknownFiles;     // "UnknownFiles"
    uint32_t TotalClasses;     // "TotalClasses"
    uint32_t ActionCount;      // "ActionCount"
};

// Sets every field of the record to 0.
void TRV_HbkClearCounters(tagTRV_HBK_COUNTERS* counters);

// Empties the object (its name stays) and adds the 32-bit fields
// "TotalFiles", "DupFiles", "DupSets", "SelectedFiles", "SyncFiles",
// "TotalClasses", "ErrorFiles", "MatchingFiles", "UnknownFiles",
// "ActionCount", the 64-bit fields "TotalSpace", "WastedSpace",
// "FreedSpace", "SelectedSpace", "SyncSpace", then "ProcessedFiles" and
// "ProcessedSpace". 1 (also for a null argument, which writes nothing).
int TRV_HbkSerializeCounters(const tagTRV_HBK_COUNTERS* counters, TRV_ConfigObj* object);
// Zeroes the whole record, then reads the seventeen keys; a missing key
// leaves its field 0. 1 (a null object leaves the record zeroed).
int TRV_HbkDeserializeCounters(tagTRV_HBK_COUNTERS* counters, const TRV_ConfigObj* object);
