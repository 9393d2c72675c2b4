/*
 * Turns a size report into delimiter-separated lines. Each entry point picks a destination through
 * m_Sink and passes it a lambda that runs ExportReport or ExportReportFlat. Those write the
 * summary first, then run a TRV_SizeExportWalk whose visitor, Rows, formats each entry and writes
 * it back through the same sink, so lines come out in walk order. The delimiter is settled in the
 * constructor and shared by all joining and escaping. A failed write of a row gives a result other
 * than 1, which ends the walk.
 */
#include "size/export/TRV_SizeExporterCsv.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <initializer_list>

#include "common/TRV_HbkProduct.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "core/TRV_Reporter.h"
#include "engine/TRV_ExportHeader.h"
#include "size/export/TRV_SizeExportCategories.h"
#include "size/export/TRV_SizeExportEntry.h"
#include "size/export/TRV_SizeExportWalk.h"
#include "size/export/TRV_SizeReporter.h"
#include "size/TRV_SizeReport.h"
#include "text/TRV_CsvEscape.h"

namespace {

constexpr const char* kClass = "TRV_SizeExporterCsv";
// Column lines of the flat layout. Their order must match the flat Join calls in
// Rows::ExportEntry; they have no percent column because the flat rows carry none.
constexpr const char* kColumnsCompact = "Type,Dirs,Files,Size,Modified,Name";
constexpr const char* kColumnsDetailed = "Type,Dirs,Files,Size,Created,Modified,Last Accessed,Owner,Name";

// Plain digits without grouping or unit, so the result goes into Join unescaped.
std::string Number(uint64_t value)
{
    return std::to_string(value);
}

}  // namespace

// The rows of both layouts: one line per exported entry; in the tree layout
// a section heading per directory and the category block first.
class TRV_SizeExporterCsv::Rows : public TRV_SizeExportWalk::Visitor {
public:
    // Both pointers are borrowed. A Rows object lives on the stack of the body that runs the walk,
    // and as a nested class it may use the writer's private reporter and delimiter.
    Rows(TRV_SizeExporterCsv* writer, TRV_SizeReport* report, int flat, int detailed)
        : m_Writer(writer), m_Report(report), m_Flat(flat), m_Detailed(detailed)
    {
    }

    int BeginDirectory(TRV_SizeTree* /*node*/, const tagTRV_SIZE_LIST_ITEM* /*parentItem*/, uint32_t /*depth*/,
                       const char* path) override
    {
        // The flat table's column line is written by ExportReportFlat before the walk starts, so
        // there is nothing to add per directory.
        if (m_Flat)
            return 1;
        // One counter is enough because the walk writes all entries of a directory before it
        // begins a subdirectory.
        m_ShownFiles = 0;
        if (IsFirstDirectory() && TRV_SizeExportCategories::HasCategories(m_Writer->m_Reporter))
            m_Writer->ExportCategories(m_Report);
        // An empty line, the section title, another empty line, then the columns. An empty path
        // belongs to an unnamed root and gets the fixed title.
        return m_Writer->WriteString("") && m_Writer->WriteString(m_Writer->Text(*path ? path : "Disk Space Usage")) &&
               m_Writer->WriteString("") && m_Writer->WriteString(Heading());
    }

    int ExportEntry(const tagTRV_SIZE_EXPORT_ENTRY& entry, const char* directoryPath, uint32_t /*depth*/) override
    {
        const tagTRV_SIZE_LIST_ITEM* item = entry.Item;
        // The flat layout has no section headings, so its rows need the whole path. In the tree
        // layout the heading holds the path and the name is enough; a null name becomes "" because
        // std::string must not be built from null.
        std::string name = m_Flat ? TRV_SizeExportEntry::BuildEntryPath(directoryPath, item->Name)
                                  : std::string(item->Name ? item->Name : "");
        std::string type = entry.IsDir ? "DIR" : "FILE";
        std::string dirs = Number(entry.Dirs);
        std::string files = Number(entry.Files);
        std::string space = Number(entry.Space);
        std::string modified = Escape(TRV_SizeExportEntry::FormatDate(item->ModificationDate));
        std::string line;
        if (!m_Detailed) {
            // The order here must follow kColumnsCompact for the flat layout and Heading for the
            // tree layout. Percent stands only in tree rows, where the section shows which
            // directory it relates to.
            line = m_Flat ? m_Writer->Join({type, dirs, files, space, modified, m_Writer->Text(name.c_str())})
                          : m_Writer->Join({type, dirs, files, space, Percent(entry), modified,
                                            m_Writer->Text(name.c_str())});
        } else {
            std::string created = Escape(TRV_SizeExportEntry::FormatDate(item->CreationDate));
            std::string accessed = Escape(TRV_SizeExportEntry::FormatDate(item->LastAccessDate));
            std::string owner =
                m_Writer->Text(TRV_SizeExportEntry::GetOwnerName(m_Report, item->UserId, TRV_SIZE_OWNER_NA));
            line = m_Flat ? m_Writer->Join({type, dirs, files, space, created, modified, accessed, owner,
                                            m_Writer->Text(name.c_str())})
                          : m_Writer->Join({type, dirs, files, space, Percent(entry), created, modified, accessed,
                                            owner, m_Writer->Text(name.c_str())});
        }
        // Summed for the note that EntriesCut writes, so the note can take into account the files
        // the rows already show.
        m_ShownFiles += entry.Files;
        return m_Writer->WriteString(line.c_str());
    }

    // A directory's section cut by the entries per directory ends with a
    // row that says so, so that its Files column is known to be partial.
    int EntriesCut(TRV_SizeTree* node, const char* /*path*/, uint32_t /*depth*/, uint32_t shown,
                   uint32_t total) override
    {
        // Flat rows of many directories share one table, so a note between them would belong to no
        // section.
        if (m_Flat)
            return 1;
        const int filterActive = m_Writer->m_Reporter && m_Writer->m_Reporter->IsFilterActive();
        // The note is written as a single cell; Text quotes it if it holds the delimiter.
        return m_Writer->WriteString(
            m_Writer->Text(TRV_SizeExportEntry::CutNote(node, filterActive, shown, total, m_ShownFiles).c_str()));
    }

private:
    // The names of a directory section's columns.
    std::string Heading() const
    {
        // Keep these names in step with the tree Join calls in ExportEntry: a column added in one
        // place must be added in the other.
        return m_Detailed ? m_Writer->Join({"Type", "Dirs", "Files", "Size", "Size (%)", "Created", "Modified",
                                            "Last Accessed", "Owner", "Name"})
                          : m_Writer->Join({"Type", "Dirs", "Files", "Size", "Size (%)", "Modified", "Name"});
    }
    // For values this program formats, such as dates and percentages: they may hold the delimiter
    // and need quoting, but not the apostrophe that Text can put before report text.
    std::string Escape(const std::string& text) const { return TRV_CsvEscape(text.c_str(), m_Writer->m_Delimiter); }
    std::string Percent(const tagTRV_SIZE_EXPORT_ENTRY& entry) const
    {
        return Escape(TRV_SizeExportEntry::FormatPercent(entry.Percent));
    }

    TRV_SizeExporterCsv* m_Writer;
    TRV_SizeReport* m_Report;
    int m_Flat;
    int m_Detailed;
    uint64_t m_ShownFiles = 0;  // the files of the current section's rows
};

TRV_SizeExporterCsv::TRV_SizeExporterCsv(TRV_SizeReporter* reporter) : m_Reporter(reporter), m_Delimiter(',')
{
    TRV_HbkConfigUser* user = reporter ? reporter->GetUserConfig() : nullptr;
    // Only the low byte of the setting counts: 0x3B and 0x13B both give ';', while 0x100 gives 0,
    // fails the test below and leaves the comma set in the initializer.
    char delimiter = user ? static_cast<char>(user->GetCsvReportsDelimiter() & 0xFF) : ',';
    // A delimiter that cannot separate fields (none, the quote, a line
    // break) would give an unreadable file: such a setting means a comma.
    if (delimiter != '\0' && delimiter != '"' && delimiter != '\r' && delimiter != '\n')
        m_Delimiter = delimiter;
    m_Valid = 1;
}

TRV_SizeExporterCsv::~TRV_SizeExporterCsv() = default;

// Report text belongs in the arguments and not in the format, since a '%' in a name would be read
// as a conversion.
int TRV_SizeExporterCsv::WriteFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int result = m_Sink.WriteFormatV(format, args);
    va_end(args);
    return result;
}

std::string TRV_SizeExporterCsv::Join(std::initializer_list<std::string> fields) const
{
    std::string line;
    for (const std::string& field : fields) {
        // The address test tells the first field from a later one even while the line is still
        // empty: {"", "a"} gives ",a". Testing the line alone would lose that delimiter and shift
        // the columns. Fields must arrive already escaped.
        if (!line.empty() || &field != fields.begin())
            line.push_back(m_Delimiter);
        line += field;
    }
    return line;
}

std::string TRV_SizeExporterCsv::Text(const char* text) const
{
    return TRV_CsvEscapeText(text ? text : "", m_Delimiter);
}

int TRV_SizeExporterCsv::UseUtf8Header() const
{
    TRV_HbkConfigUser* user = m_Reporter ? m_Reporter->GetUserConfig() : nullptr;
    // Only the plain-file exports ask for this; the ZIP and string list paths do not pass it on.
    return user && user->GetAdvancedOption(TRV_CSV_UTF8_OPTION) ? 1 : 0;
}

// ---- entry points

int TRV_SizeExporterCsv::DoExport(TRV_SizeReport* report, const char* path)
{
    // A missing reporter means no compression, so the plain path is taken.
    return m_Reporter && m_Reporter->GetCompress() ? DoExportZip(report, path) : DoExportPlain(report, path);
}

int TRV_SizeExporterCsv::DoExportFlat(TRV_SizeReport* report, const char* path)
{
    return m_Reporter && m_Reporter->GetCompress() ? DoExportFlatZip(report, path) : DoExportFlatPlain(report, path);
}

int TRV_SizeExporterCsv::DoExport(TRV_SizeReport* report, TRV_StringList* list)
{
    // The lambda holds a reference to the local report pointer, so it must run before this call
    // returns.
    return m_Sink.WithStringList(list, [&] { return ExportReport(report); });
}

int TRV_SizeExporterCsv::DoExportFlat(TRV_SizeReport* report, TRV_StringList* list)
{
    return m_Sink.WithStringList(list, [&] { return ExportReportFlat(report); });
}

int TRV_SizeExporterCsv::DoExportPlain(TRV_SizeReport* report, const char* path)
{
    return m_Sink.ExportPlain(path, m_Reporter ? m_Reporter->GetFileFlags() : 0, UseUtf8Header(), kClass,
                              "DoExportPlain", [&] { return ExportReport(report); });
}

int TRV_SizeExporterCsv::DoExportZip(TRV_SizeReport* report, const char* path)
{
    return m_Sink.ExportZip(path, kClass, "DoExportZip", [&] { return ExportReport(report); });
}

int TRV_SizeExporterCsv::DoExportFlatPlain(TRV_SizeReport* report, const char* path)
{
    return m_Sink.ExportPlain(path, m_Reporter ? m_Reporter->GetFileFlags() : 0, UseUtf8Header(), kClass,
                              "DoExportFlatPlain", [&] { return ExportReportFlat(report); });
}

int TRV_SizeExporterCsv::DoExportFlatZip(TRV_SizeReport* report, const char* path)
{
    return m_Sink.ExportZip(path, kClass, "DoExportFlatZip", [&] { return ExportReportFlat(report); });
}

// ---- bodies

int TRV_SizeExporterCsv::ExportHeader(TRV_SizeReport* report)
{
    // The two callbacks let the shared summary code write in this format: the first escapes a
    // single text, the second builds a name and value line with the current delimiter.
    return TRV_ExportHeader::WriteSummaryBlock(
        &m_Sink, m_Reporter ? m_Reporter->GetConfig() : nullptr, report, m_Reporter && m_Reporter->IsFilterActive(),
        [this](const char* text) { return Text(text); },
        [this](const char* name, const char* value) { return Join({Text(name), Text(value)}); });
}

int TRV_SizeExporterCsv::ExportCategories(TRV_SizeReport* /*report*/)
{
    TRV_SizeExportCategories categories(m_Reporter);
    // Gather must succeed before the caption or the list is used. An empty list still gives the
    // caption and the column line.
    if (!categories.Gather(TRV_CAT_SORT_SPACE, "TRV_SizeExporterCsv::ExportCategories: Cannot alloc category list"))
        return 0;
    if (!WriteString(Text(categories.GetCaption()).c_str()) || !WriteString("") ||
        !WriteString(Join({"Category", "Files", "Size", "Size (%)"})))
        return 0;
    for (auto* node = categories.GetList()->GetHead(); node; node = node->m_Next) {
        tagTRV_CLS_CATEGORY* category = node->m_Item;
        // The name is report text and goes through Text; the three figures are formatted here and
        // need only delimiter quoting.
        std::string line = Join({Text(category->Name), TRV_CsvEscape(categories.FilesText(category).c_str(), m_Delimiter),
                                 TRV_CsvEscape(categories.SpaceText(category).c_str(), m_Delimiter),
                                 TRV_CsvEscape(categories.PercentText(category).c_str(), m_Delimiter)});
        if (!WriteString(line.c_str()))
            return 0;
    }
    return 1;
}

int TRV_SizeExporterCsv::ExportReport(TRV_SizeReport* report)
{
    if (!report || !ExportHeader(report))
        return 0;
    // Any mode but the compact one gives the detailed columns, and so does a missing reporter.
    int detailed = !m_Reporter || m_Reporter->GetReportMode() != TRV_SIZE_MODE_COMPACT_TREE;
    Rows rows(this, report, 0, detailed);
    // With COUNT_EXPORTED, entries without files do not use up the per-directory limit. The
    // default subdirsFirst of 0 matters too: Rows keeps a single file counter, which nested
    // sections would disturb.
    TRV_SizeExportWalk walk(m_Reporter, report, &rows, TRV_SIZE_WALK_COUNT_EXPORTED);
    return walk.Run();
}

int TRV_SizeExporterCsv::ExportReportFlat(TRV_SizeReport* report)
{
    if (!report || !ExportHeader(report))
        return 0;
    int detailed = !m_Reporter || m_Reporter->GetReportMode() != TRV_SIZE_MODE_COMPACT_FLAT;
    std::string root = TRV_SizeExportWalk::GetLevelRootsText(report);
    // Two roots /a and /b give "Disk Space Usage: /a, /b". Text then quotes the line when the
    // delimiter is a comma, so it stays one cell.
    std::string usage = root.empty() ? std::string("Disk Space Usage:") : "Disk Space Usage: " + root;
    if (!WriteString(Text(usage.c_str()).c_str()) || !WriteString("") ||
        !WriteString(detailed ? kColumnsDetailed : kColumnsCompact))
        return 0;
    // The flag 1 makes Rows skip headings and cut notes, so the column line above must already be
    // written.
    Rows rows(this, report, 1, detailed);
    TRV_SizeExportWalk walk(m_Reporter, report, &rows, TRV_SIZE_WALK_COUNT_EXPORTED);
    return walk.Run();
}
