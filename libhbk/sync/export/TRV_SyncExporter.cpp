/*
 * Turns the actions of a synchronization report into display entries and feeds them to one of
 * three writers. DoProcess picks the writer by format and runs it on the export thread. The writer
 * calls back into ForEachAction, which walks the list and has MakeEntry resolve verb, direction,
 * paths and note for its visitor. A 0 from the visitor ends the walk and makes it return 0 to the
 * writer.
 */
#include "sync/export/TRV_SyncExporter.h"

#include "core/TRV_Reporter.h"
#include "fs/TRV_Path.h"
#include "sync/export/TRV_SyncExporterCsv.h"
#include "sync/export/TRV_SyncExporterHtml.h"
#include "sync/export/TRV_SyncExporterText.h"
#include "engine/TRV_HbkFormatWriters.h"

namespace {

// The directory of an id joined with the name (none: the directory).
int SyncActionPath(TRV_SyncReport* report, int32_t id, const char* name, std::string* path)
{
    std::string directory;
    // The sign test has to come before the cast: an id of -1 would otherwise be looked up as
    // 4294967295.
    if (id < 0 || !report->GetPath(static_cast<uint32_t>(id), &directory)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SyncExporter: unknown directory id - %ld, action left out",
                   static_cast<long>(id));
        return 0;
    }
    if (!name) {
        *path = directory;
        return 1;
    }
    char joined[TRV_MAX_PATH];
    if (!TRV_PathJoin(directory.c_str(), name, joined, sizeof(joined)))
        return 0;
    *path = joined;
    return 1;
}

}  // namespace

int TRV_SyncExporter::DoProcess()
{
    TRV_SyncReport* report = GetReport();
    if (!report || GetStringList())
        return 0;
    using Self = TRV_SyncExporter;
    // The lambdas capture nothing and get the exporter as an argument, so one static table serves
    // every exporter. Each writer is a temporary that lives until its DoExport returns.
    static const TRV_HbkFormatWriter<Self> kWriters[] = {
        {TRV_REPORT_FORMAT_HTML,
         [](Self* r) { return TRV_SyncExporterHtml(r).DoExport(r->GetReport(), r->GetFileName()); }},
        {TRV_REPORT_FORMAT_TEXT,
         [](Self* r) { return TRV_SyncExporterText(r).DoExport(r->GetReport(), r->GetFileName()); }},
        {TRV_REPORT_FORMAT_CSV,
         [](Self* r) { return TRV_SyncExporterCsv(r).DoExport(r->GetReport(), r->GetFileName()); }},
    };
    const int result = TRV_HbkRunFormatWriter(kWriters, GetReportFormat(), this);
    // Negative means that no table entry has the format; 0 and above is the writer's own result
    // and is passed on.
    if (result < 0) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SyncExporter: invalid report type - %ld",
                   static_cast<long>(GetReportFormat()));
        return 0;
    }
    return result;
}

int TRV_SyncExporter::MakeEntry(TRV_SyncReport* report, const tagTRV_SYNC_ACTION* action, uint32_t index,
                                Entry* entry)
{
    *entry = Entry{index, action->ActionType, nullptr, 0, {}, {}, {}};
    // Two conditions decide the return value: Verb stays null for a type the switch does not list,
    // and known drops to 0 when a path cannot be built.
    int known = 1;
    switch (action->ActionType) {
    case TRV_SYNC_ACTION_COPY_TO_DEST:
    case TRV_SYNC_ACTION_COPY_TO_SRC:
        entry->Verb = "Copy";
        entry->Direction = action->ActionType == TRV_SYNC_ACTION_COPY_TO_DEST ? 1 : 2;
        known = SyncActionPath(report, action->SourceDirId, action->FileName, &entry->Source) &&
                SyncActionPath(report, action->DestDirId, action->FileName, &entry->Dest);
        if (TRV_SyncReport::IsDestinationNewer(action))
            entry->Note = TRV_SYNC_DESTINATION_NEWER;
        break;
    case TRV_SYNC_ACTION_KEEP_CONFLICT:
        entry->Verb = "Keep Both";
        entry->Direction = TRV_SyncReport::IsSourceConflictCopy(action) ? 2 : 1;
        known = SyncActionPath(report, action->SourceDirId, action->FileName, &entry->Source) &&
                SyncActionPath(report, action->DestDirId, action->FileName, &entry->Dest);
        entry->Note = "Changed On Both Sides, The Older Edit Kept As: " + TRV_SyncReport::GetConflictName(action);
        break;
    case TRV_SYNC_ACTION_CREATE_SRC_DIR:
    case TRV_SYNC_ACTION_CREATE_DEST_DIR:
        entry->Verb = "Create";
        entry->Direction = action->ActionType == TRV_SYNC_ACTION_CREATE_DEST_DIR ? 1 : 2;
        // Both directories are filled in although text and CSV print just the one created, because
        // the HTML row shows both.
        known = SyncActionPath(report, action->SourceDirId, nullptr, &entry->Source) &&
                SyncActionPath(report, action->DestDirId, nullptr, &entry->Dest);
        break;
    case TRV_SYNC_ACTION_DELETE_DEST_FILE:
        entry->Verb = "Delete";
        // Source stays empty and Direction 0; the text and CSV writers take the empty Source as
        // the sign of a one-path line.
        known = SyncActionPath(report, action->DestDirId, action->FileName, &entry->Dest);
        break;
    case TRV_SYNC_ACTION_DELETE_DEST_DIR:
        entry->Verb = "Delete";
        known = SyncActionPath(report, action->DestDirId, nullptr, &entry->Dest);
        break;
    default:
        break;
    }
    return entry->Verb && known ? 1 : 0;
}

// Needs a report, which DoProcess has checked before a writer runs. An empty list returns 1
// without calling the visitor.
int TRV_SyncExporter::ForEachAction(const std::function<int(const Entry&)>& visitor)
{
    TRV_SyncReport* report = GetReport();
    const uint32_t count = report->GetActionList()->Count;
    uint32_t index = 0;
    for (const tagTRV_SYNC_ACTION* action = report->GetActionList()->Head; action; action = action->Next, ++index) {
        Entry entry;
        if (MakeEntry(report, action, index, &entry) && !visitor(entry))
            return 0;
        // Multiplied in 64 bits, since index + 1 times 100 would overflow 32 bits above 42949672
        // actions. With three actions the steps are 33, 66 and 100.
        SetProgress(count ? static_cast<uint32_t>(static_cast<uint64_t>(index + 1) * 100 / count) : 100);
        if (IsStopRequested())
            return 0;
    }
    return 1;
}
