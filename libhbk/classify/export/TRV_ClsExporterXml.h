// TRV_ClsExporterXml: writes a classification report as an XML document
// (format 5), into a plain file or into the one member of a ZIP archive:
// the summary (title, plug-in, the report's result fields, the file filter),
// the categories of the reporter's category table, and the result groups
// with their sub-groups and classes - in report mode 5 each class with its
// files (at most files per class). Every text is escaped for element text
// and single-quoted attributes. The reporter builds one per export on its
// thread; the reporter's stop request ends the walk early and the document
// is closed with what was written.
#pragma once

#include <cstdint>
#include <string>

#include "core/TRV_Object.h"
#include "engine/TRV_ExportSink.h"

class TRV_ClsReport;
class TRV_ClsReporter;
class TRV_ClsResultsClass;
class TRV_ClsResultsGroup;

class TRV_ClsExporterXml : public TRV_Object {
public:
    explicit TRV_ClsExporterXml(TRV_ClsReporter* reporter);
    ~TRV_ClsExporterXml() override;
    TRV_ClsExporterXml(const TRV_ClsExporterXml&) = delete;
    TRV_ClsExporterXml& operator=(const TRV_ClsExporterXml&) = delete;

    // The whole report into the path (a ZIP archive with the reporter's
    // compress flag). 1, or 0 with no file left at the path.
    int DoExport(TRV_ClsReport* report, const char* path);

protected:
    int DoExportPlain(TRV_ClsReport* report, const char* path);
    int DoExportZip(TRV_ClsReport* report, const char* path);
    int WriteReport(TRV_ClsReport* report);
    int WriteHeader(TRV_ClsReport* report);
    int WriteCategories(TRV_ClsReport* report);
    int WriteGroups(TRV_ClsReport* report, uint64_t space);
    int WriteGroup(TRV_ClsReport* report, TRV_ClsResultsGroup* group, uint64_t parentSpace, uint32_t depth);
    int WriteClass(TRV_ClsReport* report, TRV_ClsResultsClass* cls, uint64_t groupSpace, uint32_t depth);
    int WriteLine(const std::string& text);
    int WriteIndented(uint32_t depth, const std::string& text);

private:
    uint32_t Files(const TRV_ClsResultsGroup* group) const;
    uint64_t Space(const TRV_ClsResultsGroup* group) const;

    TRV_ClsReporter* m_Reporter;
    TRV_ExportSink m_Sink;
    int m_Filter;
    uint32_t m_Written;
    uint32_t m_Total;
};
