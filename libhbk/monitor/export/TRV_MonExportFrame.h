// TRV_MonExportFrame: what the writers of a change monitor report share -
// the detailed and compact documents in every format and the summary:
//
// - The listed changes: with the reporter's filter on, only the changes
//   that passed it (their mark set) are eligible; the newest `limit`
//   eligible changes are listed (all of them when there are fewer), oldest
//   first. A change whose directory id the report does not know is left out
//   (the path dictionary reports it); no path is made up for it. After each
//   change the reporter's progress is the share of rows written; a stop
//   request ends the export as canceled (the reporter then drops the file
//   it was writing and an earlier file of that name stays).
// - The caption of that list: "Last N File System Changes" when the limit
//   is below the report's change count, else "N File System Changes" with
//   the count.
// - The texts of a change: its date in a date format code, its time
//   "HH:MM:SS", its size ("NA" or the writer's placeholder when unknown)
//   and its owner.
// - The HTML page's style rules.
// - The output of the line writers: a plain file (the UTF-8 mark first in
//   text and CSV when the user's option asks for it) or a ZIP archive with
//   the reporter's compress flag.
//
// Static functions; the reporter's thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/TRV_ExportCategories.h"

class TRV_ExportSink;
class TRV_MonReport;
class TRV_PdfDocument;
struct tagTRV_PDF_TABLE_MESSAGES;
class TRV_MonReporter;
struct tagTRV_HTML_PAGE_RULES;
struct tagTRV_MONITOR_CHANGE;

class TRV_MonExportFrame {
public:
    using Visitor = std::function<int(const tagTRV_MONITOR_CHANGE* change, const std::string& fullName, uint32_t row)>;

    // Walks the listed changes (see above) oldest first. 0 when the visitor
    // fails or a stop was asked.
    static int ForEachListedChange(TRV_MonReporter* reporter, TRV_MonReport* report, uint32_t limit,
                                   const Visitor& visitor);
    // The style rules of the monitor's HTML pages: the "changes" table and
    // the markers c0 to c4 of the change types.
    static const tagTRV_HTML_PAGE_RULES& PageRules();

    // "Last N File System Changes" or "N File System Changes".
    static std::string Caption(TRV_MonReport* report, uint32_t limit);

    static std::string DateText(const tagTRV_MONITOR_CHANGE* change, uint32_t dateFormat);
    static std::string TimeText(const tagTRV_MONITOR_CHANGE* change);
    // The formatted size, or unknown for a size that could not be read.
    static std::string SizeText(const tagTRV_MONITOR_CHANGE* change, const char* unknown);
    static const char* OwnerText(const tagTRV_MONITOR_CHANGE* change, const char* none);

    // The reporter's categories sorted by the mode and the ones its
    // FillExpCats chooses (all with all), with their caption; null when the
    // reporter has no category or they cannot be gathered ("Cannot alloc
    // category list").
    static std::unique_ptr<TRV_ExportCategories> GatherCategories(TRV_MonReporter* reporter, uint32_t sortMode,
                                                                  int all = 0);
    // A category's files as a share of the reporter's category files.
    static double FilesPercent(TRV_MonReporter* reporter, const tagTRV_CLS_CATEGORY* category);

    // The PDF table of the listed changes under the caption: "Date",
    // "Time", typeTitle, with withSize "Size" and "Owner" ("NA" when
    // unknown), and "Name". A failed step is reported with its message.
    static int WritePdfChanges(TRV_PdfDocument* document, TRV_MonReporter* reporter, TRV_MonReport* report,
                               const char* caption, uint32_t limit, const char* typeTitle, int withSize,
                               const tagTRV_PDF_TABLE_MESSAGES& messages);

    // Runs the body with the output open (text: text or CSV).
    static int WriteFile(TRV_ExportSink* sink, TRV_MonReporter* reporter, const char* path, const char* className,
                         int text, const std::function<int()>& body);
};
