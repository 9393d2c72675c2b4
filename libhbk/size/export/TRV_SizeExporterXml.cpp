/*
 * Writes the report as an XML document, line by line through m_Sink, into a plain file or a ZIP
 * archive. The entry points choose the target and hand the sink a body, ExportReport or
 * ExportReportFlat, which writes the header and then runs a TRV_SizeExportWalk. The walk calls
 * Elements for directories, entries and cuts, and Elements writes back through the exporter's
 * WriteFormatLevel. ExportHeader opens the "report" element and the body closes it after the walk,
 * so the two have to be changed together. When the header or the walk fails, the body returns 0
 * without the closing lines.
 */
#include "size/export/TRV_SizeExporterXml.h"

#include <cinttypes>
#include <cstdarg>
#include <string>
#include <vector>

#include "config/TRV_HbkConfig.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "size/export/TRV_SizeExportCategories.h"
#include "size/export/TRV_SizeExportEntry.h"
#include "size/export/TRV_SizeExportWalk.h"
#include "size/export/TRV_SizeReporter.h"
#include "size/TRV_SizeReport.h"
#include "text/TRV_DateTime.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "xml/TRV_XmlEscape.h"

namespace {

constexpr const char* kClass = "TRV_SizeExporterXml";
constexpr const char* kNoRootName = "File System Root";

std::string Xml(const char* text)
{
    return TRV_FormatXmlString(text);
}

std::string Xml(const std::string& text)
{
    return TRV_FormatXmlString(text.c_str());
}

// A text fit for a comment: valid characters, no "--" and no "-" at the end.
std::string CommentText(const char* text)
{
    std::string out;
    // Escaping comes first and the dashes are split afterwards, so that the finished text is what
    // gets checked. "a--b-" becomes "a- -b- ": XML forbids "--" inside a comment and a "-"
    // directly before its end.
    for (char c : Xml(text)) {
        if (c == '-' && !out.empty() && out.back() == '-')
            out += ' ';
        out += c;
    }
    if (!out.empty() && out.back() == '-')
        out += ' ';
    return out;
}

}  // namespace

// The elements of both layouts. Tree: each directory opens a "dir" element,
// nests its subdirectories (walked first), lists its file entries and
// closes. Flat: one element per exported entry at level 1.
class TRV_SizeExporterXml::Elements : public TRV_SizeExportWalk::Visitor {
public:
    // Without a reporter the filter counts as off and the levels as unlimited, so the other
    // methods can use m_Filter and m_Levels without a test.
    Elements(TRV_SizeExporterXml* writer, TRV_SizeReport* report, int flat, int detailed)
        : m_Writer(writer),
          m_Report(report),
          m_Flat(flat),
          m_Detailed(detailed),
          m_Filter(writer->m_Reporter && writer->m_Reporter->IsFilterActive()),
          m_Levels(writer->m_Reporter ? writer->m_Reporter->GetExportLevels() : TRV_INFINITE)
    {
    }

    // Opens the element of a directory in the tree layout. A directory without a parent entry is a
    // starting point of the walk: it has no dates or owner to write, takes its name from the path
    // and its figures from the node, and its percentage is its size measured against itself.
    int BeginDirectory(TRV_SizeTree* node, const tagTRV_SIZE_LIST_ITEM* parentItem, uint32_t depth,
                       const char* path) override
    {
        // Pushed in both layouts, before the first return, because EndDirectory pops in both.
        m_Shown.push_back({});
        if (m_Flat)
            return 1;
        if (!parentItem) {
            const uint32_t dirs = node->GetTotalDirs();
            const uint32_t files = TRV_SizeExportEntry::GetDirFiles(node, m_Filter);
            const uint64_t space = TRV_SizeExportEntry::GetDirSpace(node, m_Filter);
            // The category block goes before the first root element. Its result is not tested, so
            // a category list that cannot be gathered is left out and the report goes on.
            if (IsFirstDirectory() && TRV_SizeExportCategories::HasCategories(m_Writer->m_Reporter)) {
                m_Writer->ExportCategories(m_Report);
                if (!m_Writer->WriteString(""))
                    return 0;
            }
            std::string name = Xml(*path ? path : kNoRootName);
            return m_Writer->WriteFormatLevel(depth, "<dir name='%s' dirs='%lu' files='%lu' size='%" PRIu64
                                                     "' percent='%.2f'>",
                                              name.c_str(), static_cast<unsigned long>(dirs),
                                              static_cast<unsigned long>(files), space,
                                              TRV_SizeExportEntry::Percent(space, space));
        }
        return m_Writer->WriteFormatLevel(depth, "<dir %s>", DirAttributes(node, parentItem).c_str());
    }

    // Writes an entry as a "file" or "dir" element, or nothing when the subdirectory gets an
    // element of its own. The counters are raised first, as EntriesCut later subtracts them from
    // the directory's totals.
    int ExportEntry(const tagTRV_SIZE_EXPORT_ENTRY& entry, const char* directoryPath, uint32_t depth) override
    {
        const tagTRV_SIZE_LIST_ITEM* item = entry.Item;
        if (!m_Shown.empty()) {
            m_Shown.back().Files += entry.Files;
            m_Shown.back().FileElements += entry.IsDir ? 0 : 1;
        }
        if (!m_Flat && entry.IsDir) {
            // Nested as its own element; one below the last level is an
            // empty element with its figures.
            if (depth + 1 < m_Levels)
                return 1;
            return m_Writer->WriteFormatLevel(depth + 1, "<dir %s/>", DirAttributes(item->SubTree, item).c_str());
        }
        const uint32_t level = m_Flat ? 1 : depth + 1;
        const char* tag = entry.IsDir ? "dir" : "file";
        // The tree layout shows only the name, as the enclosing elements give the path; the flat
        // layout has no nesting and needs the full path.
        std::string text = Xml(m_Flat ? TRV_SizeExportEntry::BuildEntryPath(directoryPath, item->Name)
                                      : std::string(item->Name ? item->Name : ""));
        std::string modified = TRV_SizeExporterXml::BuildDateTimeString(item->ModificationDate);
        std::string figures = TRV_FormatString("size='%" PRIu64 "' percent='%.2f'", entry.Space, entry.Percent);
        if (entry.IsDir)
            figures += TRV_FormatString(" dirs='%lu' files='%lu'", static_cast<unsigned long>(entry.Dirs),
                                        static_cast<unsigned long>(entry.Files));
        if (!m_Detailed)
            return m_Writer->WriteFormatLevel(level, "<%s %s mdate='%s'>%s</%s>", tag, figures.c_str(),
                                              modified.c_str(), text.c_str(), tag);
        return m_Writer->WriteFormatLevel(level, "<%s %s cdate='%s' mdate='%s' adate='%s' owner='%s'>%s</%s>", tag,
                                          figures.c_str(),
                                          TRV_SizeExporterXml::BuildDateTimeString(item->CreationDate).c_str(),
                                          modified.c_str(),
                                          TRV_SizeExporterXml::BuildDateTimeString(item->LastAccessDate).c_str(),
                                          Owner(item).c_str(), text.c_str(), tag);
    }

    int EndDirectory(TRV_SizeTree* /*node*/, const tagTRV_SIZE_LIST_ITEM* /*parentItem*/, uint32_t depth,
                     const char* /*path*/) override
    {
        if (!m_Shown.empty())
            m_Shown.pop_back();
        // The flat layout has no element per directory to close; ExportReportFlat closes its
        // single "data" element.
        return m_Flat ? 1 : m_Writer->WriteFormatLevel(depth, "</dir>");
    }

    // A directory whose entries the entries per directory cut says so in a
    // "cut" element after the entries it lists: how many entries with files
    // it leaves out and their files, as the CSV report's row (the flat
    // layout, one list as the flat CSV, has none). Every subdirectory within
    // the exported levels is nested whatever the cut, so then only the file
    // entries left out count.
    int EntriesCut(TRV_SizeTree* node, const char* /*path*/, uint32_t depth, uint32_t shown,
                   uint32_t total) override
    {
        if (m_Flat)
            return 1;
        // The top of the stack belongs to this directory only when its subdirectories are already
        // popped and EndDirectory has not yet run for it, so the walk must call in that order.
        const Shown counted = m_Shown.empty() ? Shown{} : m_Shown.back();
        uint64_t more = total > shown ? total - shown : 0;
        uint64_t files = 0;
        if (depth + 1 < m_Levels) {
            uint64_t fileEntries = 0;
            // An entry that has no files under the filter is not missing from the report, so it is
            // not counted. With 40 file entries and 30 shown, more and files are both 10, one file
            // per entry.
            for (const tagTRV_SIZE_LIST_ITEM* item = node->GetItemList(); item; item = item->Next) {
                if (!item->SubTree && TRV_SizeExportEntry::GetFileCount(item, m_Filter))
                    ++fileEntries;
            }
            more = fileEntries > counted.FileElements ? fileEntries - counted.FileElements : 0;
            files = more;
        } else {
            // On the last level subdirectories are entries like files: with 500 files in the whole
            // list and 420 in the entries shown, the cut leaves out 80.
            for (const tagTRV_SIZE_LIST_ITEM* item = node->GetItemList(); item; item = item->Next)
                files += TRV_SizeExportEntry::GetFileCount(item, m_Filter);
            files = files > counted.Files ? files - counted.Files : 0;
        }
        if (!more)
            return 1;
        const std::string note = TRV_SizeExportEntry::CutNote(more, files);
        return m_Writer->WriteFormatLevel(depth + 1, "<cut entries='%" PRIu64 "' files='%" PRIu64 "'>%s</cut>", more,
                                          files, Xml(note).c_str());
    }

private:
    // The attributes of a subdirectory's element: name, figures, dates and
    // owner of its entry in the parent.
    std::string DirAttributes(const TRV_SizeTree* node, const tagTRV_SIZE_LIST_ITEM* item) const
    {
        const uint32_t dirs = node->GetTotalDirs();
        const uint32_t files = TRV_SizeExportEntry::GetDirFiles(node, m_Filter);
        const uint64_t space = TRV_SizeExportEntry::GetDirSpace(node, m_Filter);
        // The percentage is taken from the parent directory's size under the same filter, so the
        // shares of siblings can be compared; without a parent the total passed is 0.
        const TRV_SizeTree* parent = node->GetParentTree();
        const double percent =
            TRV_SizeExportEntry::Percent(space, parent ? TRV_SizeExportEntry::GetDirSpace(parent, m_Filter) : 0);
        // Attribute values stand in single quotes, so names and owners have to go through Xml(); a
        // raw quote would end the value early.
        std::string text = TRV_FormatString("name='%s' dirs='%lu' files='%lu' size='%" PRIu64 "' percent='%.2f'",
                                            Xml(node->GetName()).c_str(), static_cast<unsigned long>(dirs),
                                            static_cast<unsigned long>(files), space, percent);
        const std::string modified = TRV_SizeExporterXml::BuildDateTimeString(item->ModificationDate);
        if (!m_Detailed)
            return text + " mdate='" + modified + "'";
        return text + TRV_FormatString(" cdate='%s' mdate='%s' adate='%s' owner='%s'",
                                       TRV_SizeExporterXml::BuildDateTimeString(item->CreationDate).c_str(),
                                       modified.c_str(),
                                       TRV_SizeExporterXml::BuildDateTimeString(item->LastAccessDate).c_str(),
                                       Owner(item).c_str());
    }

    std::string Owner(const tagTRV_SIZE_LIST_ITEM* item) const
    {
        return Xml(TRV_SizeExportEntry::GetOwnerName(m_Report, item->UserId, TRV_SIZE_OWNER_NA));
    }

    // What the entries of each open directory showed so far (innermost last).
    struct Shown {
        // Files held by the entries passed to ExportEntry, those inside subdirectories included;
        // FileElements counts the file entries alone.
        uint64_t Files = 0;
        uint64_t FileElements = 0;
    };

    TRV_SizeExporterXml* m_Writer;
    TRV_SizeReport* m_Report;
    // A stack because nested directories are open at the same time: a parent's counts must outlast
    // its children's.
    std::vector<Shown> m_Shown;
    int m_Flat;
    int m_Detailed;
    int m_Filter;
    uint32_t m_Levels;
};

TRV_SizeExporterXml::TRV_SizeExporterXml(TRV_SizeReporter* reporter) : m_Reporter(reporter)
{
    m_Valid = 1;
}

TRV_SizeExporterXml::~TRV_SizeExporterXml() = default;

int TRV_SizeExporterXml::WriteFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int result = m_Sink.WriteFormatV(format, args);
    va_end(args);
    return result;
}

// Indents a line with one tab per level. Values must come in as arguments, not inside the format,
// since a "%" in a file name would be read as a conversion.
int TRV_SizeExporterXml::WriteFormatLevel(uint32_t level, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string line(level, '\t');
    line += TRV_FormatStringV(format, args);
    va_end(args);
    return WriteString(line);
}

// Gives a fixed-width text such as "2024/03/07 09:05:02", which sorts as text in time order. A
// time of 0 counts as unknown and gets its own text.
std::string TRV_SizeExporterXml::BuildDateTimeString(uint64_t time)
{
    if (time == 0)
        return TRV_UNKNOWN_TIME_TEXT;
    tagTRV_DATE date {};
    tagTRV_TIME clock {};
    // Both structures are set back so that a failed conversion cannot leave half-filled values in
    // the text.
    if (!TRV_ConvertAbsTime(time, &date, &clock)) {
        date = tagTRV_DATE {};
        clock = tagTRV_TIME {};
    }
    return TRV_FormatString("%.4d/%.2d/%.2d %.2d:%.2d:%.2d", static_cast<int>(date.Year), static_cast<int>(date.Month),
                            static_cast<int>(date.Day), static_cast<int>(clock.Hour), static_cast<int>(clock.Minute),
                            static_cast<int>(clock.Second));
}

// Turns a field name into an element name: capitals become lower case, and a byte other than a-z,
// 0-9, "_", "-" or "." becomes "-". "Total Files" gives "total-files"; a two-byte UTF-8 letter
// gives two dashes. Different names can end up as the same tag.
std::string TRV_SizeExporterXml::SummaryTag(const char* name)
{
    std::string tag;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(name ? name : ""); *p; ++p) {
        unsigned char c = *p;
        if (c >= 'A' && c <= 'Z')
            c = static_cast<unsigned char>(c - 'A' + 'a');
        const bool nameChar = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.';
        tag += nameChar ? static_cast<char>(c) : '-';
    }
    // An XML name cannot start with a digit, "-" or ".", so "2nd Run" becomes "_2nd-run". A null
    // or empty name gives "_".
    if (tag.empty() || !((tag[0] >= 'a' && tag[0] <= 'z') || tag[0] == '_'))
        tag.insert(0, "_");
    return tag;
}

// ---- entry points

int TRV_SizeExporterXml::DoExport(TRV_SizeReport* report, const char* path)
{
    return m_Reporter && m_Reporter->GetCompress() ? DoExportZip(report, path) : DoExportPlain(report, path);
}

int TRV_SizeExporterXml::DoExportFlat(TRV_SizeReport* report, const char* path)
{
    return m_Reporter && m_Reporter->GetCompress() ? DoExportFlatZip(report, path) : DoExportFlatPlain(report, path);
}

int TRV_SizeExporterXml::DoExportPlain(TRV_SizeReport* report, const char* path)
{
    // The body captures its variables by reference, which holds only while this call runs.
    return m_Sink.ExportPlain(path, m_Reporter ? m_Reporter->GetFileFlags() : 0, 0, kClass, "DoExportPlain",
                              [&] { return ExportReport(report); });
}

int TRV_SizeExporterXml::DoExportZip(TRV_SizeReport* report, const char* path)
{
    return m_Sink.ExportZip(path, kClass, "DoExportZip", [&] { return ExportReport(report); });
}

int TRV_SizeExporterXml::DoExportFlatPlain(TRV_SizeReport* report, const char* path)
{
    return m_Sink.ExportPlain(path, m_Reporter ? m_Reporter->GetFileFlags() : 0, 0, kClass, "DoExportFlatPlain",
                              [&] { return ExportReportFlat(report); });
}

int TRV_SizeExporterXml::DoExportFlatZip(TRV_SizeReport* report, const char* path)
{
    return m_Sink.ExportZip(path, kClass, "DoExportFlatZip", [&] { return ExportReportFlat(report); });
}

// ---- bodies

int TRV_SizeExporterXml::ExportHeader(TRV_SizeReport* report)
{
    TRV_HbkConfig* config = m_Reporter ? m_Reporter->GetConfig() : nullptr;
    // The declaration has to be the very first text of the document. "report" stays open for the
    // caller to close, while "summary" is closed at the end of this method.
    if (!WriteString("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") ||
        !WriteFormat("<!-- %s v%s - %s -->", CommentText(config ? config->GetProductName() : "").c_str(),
                     TRV_HBK_PRODUCT_VERSION, CommentText(config ? config->GetProductUrl() : "").c_str()) ||
        !WriteString("") || !WriteString("<report>") || !WriteString("") || !WriteString("<summary>") ||
        !WriteFormatLevel(1, "<title>%s</title>", Xml(report->GetReportTitle()).c_str()))
        return 0;
    TRV_ConfigObj* results = report->GetResults();
    for (uint32_t i = 0; i < results->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (!results->GetFieldByIndex(i, &field) || !field)
            continue;
        std::string tag = SummaryTag(field->GetName());
        if (!WriteFormatLevel(1, "<%s>%s</%s>", tag.c_str(), Xml(field->GetValue()).c_str(), tag.c_str()))
            return 0;
    }
    int filter = m_Reporter && m_Reporter->IsFilterActive();
    return WriteFormatLevel(1, "<file-filter>%s</file-filter>", filter ? "on" : "off") &&
           WriteString("</summary>") && WriteString("");
}

int TRV_SizeExporterXml::ExportCategories(TRV_SizeReport* /*report*/)
{
    TRV_SizeExportCategories categories(m_Reporter);
    // Sorted by space whatever the report's own sorting mode, so the report parameter goes unused.
    if (!categories.Gather(TRV_CAT_SORT_SPACE, "Cannot alloc category list"))
        return 0;
    if (!WriteString("") || !WriteString("<categories>"))
        return 0;
    for (auto* node = categories.GetList()->GetHead(); node; node = node->m_Next) {
        tagTRV_CLS_CATEGORY* category = node->m_Item;
        if (!WriteFormatLevel(1, "<category files='%lu' size='%" PRIu64 "' percent='%.2f'>%s</category>",
                              static_cast<unsigned long>(category->Files), category->Space,
                              categories.Percent(category), Xml(category->Name).c_str()))
            return 0;
    }
    return WriteString("</categories>");
}

int TRV_SizeExporterXml::ExportReport(TRV_SizeReport* report)
{
    if (!report || !ExportHeader(report))
        return 0;
    // Only the compact tree mode leaves out creation date, access date and owner; other modes, or
    // a missing reporter, write them.
    int detailed = !m_Reporter || m_Reporter->GetReportMode() != TRV_SIZE_MODE_COMPACT_TREE;
    Elements elements(this, report, 0, detailed);
    TRV_SizeExportWalk walk(m_Reporter, report, &elements, TRV_SIZE_WALK_COUNT_FILES, 1);
    // The && chain writes the closing tag only after the walk has succeeded.
    return walk.Run() && WriteString("") && WriteString("</report>");
}

int TRV_SizeExporterXml::ExportReportFlat(TRV_SizeReport* report)
{
    if (!report || !ExportHeader(report))
        return 0;
    int detailed = !m_Reporter || m_Reporter->GetReportMode() != TRV_SIZE_MODE_COMPACT_FLAT;
    std::string root = TRV_SizeExportWalk::GetLevelRootsText(report);
    // An empty root text is replaced by kNoRootName, so the path attribute has a value in either
    // case.
    if (!WriteFormat("<data path='%s'>", Xml(root.empty() ? kNoRootName : root).c_str()))
        return 0;
    Elements elements(this, report, 1, detailed);
    TRV_SizeExportWalk walk(m_Reporter, report, &elements, TRV_SIZE_WALK_COUNT_EXPORTED);
    return walk.Run() && WriteString("</data>") && WriteString("") && WriteString("</report>");
}
