// TRV_SyncExporter: writes the action list of a synchronization report
// (usually the plan of a preview scan) into one file as HTML (format 0),
// text (1) or CSV (2) on a thread of its own while the caller polls
// progress and status (the reporter job of every engine, TRV_HbkReporterJob;
// one export per exporter). Each writer (TRV_SyncExporterHtml,
// TRV_SyncExporterText, TRV_SyncExporterCsv) writes the report title and its
// "Results", then one entry per planned copy, directory creation or
// deletion, and per conflict kept ("File Synchronization Actions"); actions
// of other types are not listed. An action whose directory id the report's path dictionary does
// not know is left out and reported, never written under a made-up path.
// The output goes to a temporary file that replaces the target only when
// complete: a failed export (status 0) or one stopped by StopAll (status
// 17) leaves the earlier file of that name as it was.
#pragma once

#include <cinttypes>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/TRV_HbkReporterJob.h"
#include "sync/TRV_SyncReport.h"

class TRV_SyncExporter : public TRV_HbkReporterJob<TRV_SyncExporter, TRV_SyncReport> {
    using Base = TRV_HbkReporterJob<TRV_SyncExporter, TRV_SyncReport>;
    friend Base;

public:
    static constexpr TRV_HbkReporterTexts kJobTexts = {
        "Export In Progress, Please Wait ...",
        "TRV_SyncExporter::StartExport",
        "TRV_SyncExporter::StartExport",
        "TRV_SyncExporter::StartExport: export manager is already running.",
        "TRV_SyncExporter::StartExport: export manager is already running.",
        "Cannot start process thread",
        "Cannot start process thread",
        "TRV_SyncExporter: invalid report type - %" PRIu32,
        "TRV_SyncExporter: no report database",
        TRV_REPORT_TYPE_SYNCHRONIZATION,
        1,
        0,
    };

    TRV_SyncExporter(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params = nullptr)
        : Base(config, userConfig, params)
    {
    }
    ~TRV_SyncExporter() override { StopAll(); }
    TRV_SyncExporter(const TRV_SyncExporter&) = delete;
    TRV_SyncExporter& operator=(const TRV_SyncExporter&) = delete;

    using Base::StartExport;
    // Writes the report in the format (0 HTML, 1 text, 2 CSV) to the file.
    int StartExport(TRV_SyncReport* report, uint32_t format, const char* fileName)
    {
        return Base::StartExport(report, format, 0, fileName);
    }

    // One listed action: its position in the list (every action counted),
    // the verb ("Copy", "Create", "Delete", "Keep Both"), the direction (1
    // source to destination, 2 back, 0 none), the paths it names (empty
    // where the action names none) and what the user should see before the
    // run: "Destination Is Newer" for a copy over a newer destination file,
    // the name the older edit of a conflict keeps.
    struct Entry {
        uint32_t Index;
        int32_t Type;
        const char* Verb;
        int Direction;
        std::string Source;
        std::string Dest;
        std::string Note;
    };
    // The entry of an action; 0 for an action that is not listed (or whose
    // directory id the report does not know, reported).
    static int MakeEntry(TRV_SyncReport* report, const tagTRV_SYNC_ACTION* action, uint32_t index, Entry* entry);
    // Walks the action list in order, setting the progress after each action
    // and looking at the stop request; the visitor gets the listed ones. 0
    // when the visitor fails or a stop was asked.
    int ForEachAction(const std::function<int(const Entry&)>& visitor);

protected:
    // The writer of the format.
    int DoProcess();
};
