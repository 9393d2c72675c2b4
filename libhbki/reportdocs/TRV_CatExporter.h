// TRV_CatExporter: writes a table of file categories - the categories one
// classification mode produced (name, file count, disk space) - with each
// category's share of a total (in bytes with value mode 0, in files
// otherwise) as a report file: HTML, text, CSV, XML, PDF (a pie chart of the
// top ten and the table), XLSX (the table and a pie chart) or JSON. Every
// file is written under a temporary name beside the target and renamed over
// it on success; outside texts are escaped for each format.
//
// Use: the result windows construct one on the stack with the totals of
// their classifier and call ExportCategories once with the classifier's
// category table. Caller's thread; no state beyond the call.
#pragma once

#include <cstdint>
#include <string>

#include "containers/TRV_List.h"
#include "containers/TRV_NameHashTable.h"
#include "core/TRV_Object.h"
#include "core/TRV_Types.h"
#include "records/TRV_Categories.h"

class TRV_ExportSink;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_PdfDocument;

using TRV_CategoryTable = TRV_NameHashTable<tagTRV_CLS_CATEGORY*>;

class TRV_CatExporter : public TRV_Object {
public:
    TRV_CatExporter(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, uint32_t valueMode, uint32_t sortMode,
                    uint32_t totalFiles, uint64_t totalBytes);

    // Format 0 HTML, 1 text, 2 CSV, 5 XML, 6 PDF, 16 XLSX, 21 JSON. 1 when
    // the file was written.
    int ExportCategories(TRV_CategoryTable* table, const char* title, uint32_t format, const char* path);

protected:
    int ExportCategoriesHtml(TRV_CategoryTable* table, const char* title, const char* path);
    int ExportCategoriesText(TRV_CategoryTable* table, const char* title, const char* path);
    int ExportCategoriesCsv(TRV_CategoryTable* table, const char* title, const char* path);
    int ExportCategoriesXml(TRV_CategoryTable* table, const char* title, const char* path);
    int ExportCategoriesPdf(TRV_CategoryTable* table, const char* title, const char* path);
    int ExportCategoriesExcel(TRV_CategoryTable* table, const char* title, const char* path);
    int ExportCategoriesJson(TRV_CategoryTable* table, const char* title, const char* path);
    // The categories to show (every one with all, else the first ten) and
    // the caption ("12 File Categories", "Top 10 File Categories").
    static int FillExpCats(tagTRV_CLS_CATEGORY** categories, uint32_t count, TRV_List<tagTRV_CLS_CATEGORY*>* list,
                           char* caption, uint32_t captionSize, int all);
    int ExportCategoriesPdfChart(TRV_PdfDocument* document, TRV_List<tagTRV_CLS_CATEGORY*>* list,
                                 const char* caption);
    int ExportCategoriesPdfTable(TRV_PdfDocument* document, TRV_List<tagTRV_CLS_CATEGORY*>* list,
                                 const char* caption);

private:
    using Writer = int (TRV_CatExporter::*)(TRV_ExportSink*, TRV_List<tagTRV_CLS_CATEGORY*>*, const char*,
                                            const char*);
    // Gathers every category (sorted), then writes the plain file through
    // the writer; the operation names the messages.
    int ExportPlain(TRV_CategoryTable* table, const char* title, const char* path, const char* operation,
                    Writer writer);
    int WriteHtml(TRV_ExportSink* sink, TRV_List<tagTRV_CLS_CATEGORY*>* list, const char* caption,
                  const char* title);
    int WriteText(TRV_ExportSink* sink, TRV_List<tagTRV_CLS_CATEGORY*>* list, const char* caption,
                  const char* title);
    int WriteCsv(TRV_ExportSink* sink, TRV_List<tagTRV_CLS_CATEGORY*>* list, const char* caption,
                 const char* title);
    int WriteXml(TRV_ExportSink* sink, TRV_List<tagTRV_CLS_CATEGORY*>* list, const char* caption,
                 const char* title);
    int WriteJson(TRV_ExportSink* sink, TRV_List<tagTRV_CLS_CATEGORY*>* list, const char* caption,
                  const char* title);
    // The category's value (files or bytes by the value mode) and share.
    uint64_t Value(const tagTRV_CLS_CATEGORY* category) const;
    double Share(const tagTRV_CLS_CATEGORY* category) const;
    std::string GeneratorLine() const;

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    char m_Separator = ',';
    uint32_t m_ValueMode;
    uint32_t m_SortMode;
    uint32_t m_TotalFiles;
    uint64_t m_TotalBytes;
    double m_PercentBase;
};
