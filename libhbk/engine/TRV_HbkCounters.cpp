/*
 * Moves the counter record into a configuration object and back. Two tables pair each key with a
 * pointer to member, and the writer and the reader loop over the same tables, so a row added there
 * travels both ways. The two processed counters stand outside the tables and need their own line
 * in each function.
 */
#include "engine/TRV_HbkCounters.h"

#include <cstring>

#include "configobj/TRV_ConfigObj.h"

namespace {

// The pointer to member lets one loop reach the field in whatever record it is given. It also
// fixes the width, so 64-bit counters need a table of their own.
struct Field32 {
    const char* Key;
    uint32_t tagTRV_HBK_COUNTERS::*Member;
};

struct Field64 {
    const char* Key;
    uint64_t tagTRV_HBK_COUNTERS::*Member;
};

// In the order they are written.
constexpr Field32 kFields32[] = {
    {"TotalFiles", &tagTRV_HBK_COUNTERS::TotalFiles},       {"DupFiles", &tagTRV_HBK_COUNTERS::DupFiles},
    {"DupSets", &tagTRV_HBK_COUNTERS::DupSets},             {"SelectedFiles", &tagTRV_HBK_COUNTERS::SelectedFiles},
    {"SyncFiles", &tagTRV_HBK_COUNTERS::SyncFiles},         {"TotalClasses", &tagTRV_HBK_COUNTERS::TotalClasses},
    {"ErrorFiles", &tagTRV_HBK_COUNTERS::ErrorFiles},       {"MatchingFiles", &tagTRV_HBK_COUNTERS::MatchingFiles},
    {"UnknownFiles", &tagTRV_HBK_COUNTERS::UnknownFiles},   {"ActionCount", &tagTRV_HBK_COUNTERS::ActionCount},
};

constexpr Field64 kFields64[] = {
    {"TotalSpace", &tagTRV_HBK_COUNTERS::TotalSpace},       {"WastedSpace", &tagTRV_HBK_COUNTERS::WastedSpace},
    {"FreedSpace", &tagTRV_HBK_COUNTERS::FreedSpace},       {"SelectedSpace", &tagTRV_HBK_COUNTERS::SelectedSpace},
    {"SyncSpace", &tagTRV_HBK_COUNTERS::SyncSpace},
};

constexpr const char* kProcessedFiles = "ProcessedFiles";
constexpr const char* kProcessedSpace = "ProcessedSpace";

}  // namespace

void TRV_HbkClearCounters(tagTRV_HBK_COUNTERS* counters)
{
    if (counters)
        memset(counters, 0, sizeof(*counters));  // padding too: records are compared whole
}

int TRV_HbkSerializeCounters(const tagTRV_HBK_COUNTERS* counters, TRV_ConfigObj* object)
{
    if (!counters || !object)
        return 1;
    object->Clear();
    for (const Field32& field : kFields32)
        object->AddField(field.Key, counters->*field.Member, 0);
    for (const Field64& field : kFields64)
        object->AddField(field.Key, counters->*field.Member, 0);
    // These follow the 64-bit fields although the first is a 32-bit counter; as a row of kFields32
    // it would be written earlier.
    object->AddField(kProcessedFiles, counters->ProcessedFiles, 0);
    object->AddField(kProcessedSpace, counters->ProcessedSpace, 0);
    return 1;
}

int TRV_HbkDeserializeCounters(tagTRV_HBK_COUNTERS* counters, const TRV_ConfigObj* object)
{
    if (!counters)
        return 1;
    // Must come before the null test and the reads: the results of GetField are not looked at, so
    // a field without a key must already be 0.
    TRV_HbkClearCounters(counters);
    if (!object)
        return 1;
    for (const Field32& field : kFields32)
        object->GetField(field.Key, &(counters->*field.Member));
    for (const Field64& field : kFields64)
        object->GetField(field.Key, &(counters->*field.Member));
    object->GetField(kProcessedFiles, &counters->ProcessedFiles);
    object->GetField(kProcessedSpace, &counters->ProcessedSpace);
    return 1;
}
