// TRV_ClsExporterJson: the full classification report (report modes 1 and
// 5) as a JSON document, into a plain file or a ZIP archive of one member:
//
//   { "summary": { "title", "generator", one member per result field },
//     "categories": [ { "name", "file_count", "disk_space" } ... ],
//     "groups": [ { "name", "file_count", "disk_space",
//                   "groups": [ ... ], "classes": [ { "name", "file_count",
//                   "disk_space", "files": [ { "file", "size",
//                   "attributes", "owner", "created", "modified",
//                   "accessed" } ] } ] } ] }
//
// Every value is a string, numbers included. The top-level groups are
// always listed; a group's "groups" and "classes" are written when the
// export levels are more than 1 and its depth (0 for a top-level group) is
// below them, as the other writers show a group's table; an export group
// is the one object of "groups". "categories" is there only with a
// category table; "files" only in mode 5, at most files-per-class per
// class, the selected ones while the filter is active, "owner" only for a
// known owner. Every text is escaped (TRV_FormatJsonValue), so the document
// is valid JSON whatever the names hold. A stop request ends the export
// with 0 (canceled, no file). Built by the classification reporter for one
// export on its thread.
#pragma once

#include <cstdint>
#include <string>

#include "core/TRV_Object.h"
#include "engine/TRV_ExportSink.h"

class TRV_ClsExportFrame;
class TRV_ClsReport;
class TRV_ClsReporter;
class TRV_ClsResultsClass;
class TRV_ClsResultsGroup;

class TRV_ClsExporterJson : public TRV_Object {
public:
    explicit TRV_ClsExporterJson(TRV_ClsReporter* reporter);
    ~TRV_ClsExporterJson() override;
    TRV_ClsExporterJson(const TRV_ClsExporterJson&) = delete;
    TRV_ClsExporterJson& operator=(const TRV_ClsExporterJson&) = delete;

    int DoExport(TRV_ClsReport* report, const char* path);

protected:
    int DoExportPlain(TRV_ClsReport* report, const char* path);
    int DoExportZip(TRV_ClsReport* report, const char* path);
    int ExportReport(TRV_ClsReport* report);
    int ExportHeader(TRV_ClsReport* report);
    int ExportCategories(TRV_ClsReport* report);
    int ExportModule(TRV_ClsReport* report);
    // depth: 0 for a top-level group; *written is set when the object was
    // opened (its closing brace is its caller's).
    int ExportGroup(TRV_ClsReport* report, TRV_ClsResultsGroup* group, uint32_t depth, int notFirst, int* written);
    int ExportClass(TRV_ClsReport* report, TRV_ClsResultsClass* cls, uint32_t level, int notFirst, int* written);
    int WriteIndented(uint32_t level, const std::string& text);

private:
    TRV_ClsReporter* m_Reporter;
    TRV_ExportSink m_Sink;
    TRV_ClsExportFrame* m_Frame;
    uint32_t m_ProgressTotal;
    uint32_t m_FilesWritten;
};
