/*
 * Writes a classification report as delimited text, to a plain or a compressed file. DoExport
 * picks the target, and the sink is given ExportReport as a callback that produces the content.
 * ExportReport writes the summary, then lets the export frame walk the report and call back into
 * Categories, BeginTable and Row, and in the mode with files adds one list per exported class.
 * Lines are built with Join and Text, which share the delimiter set in the constructor, and go out
 * through m_Sink. A failed write outside the category section ends the export with 0.
 */
#include "classify/export/TRV_ClsExporterCsv.h"

#include <cinttypes>

#include "classify/TRV_ClsReport.h"
#include "classify/export/TRV_ClsReporter.h"
#include "clsmodel/TRV_ClsResultsClass.h"
#include "clsmodel/TRV_ClsResultsGroup.h"
#include "clsmodel/TRV_ClsResultsModule.h"
#include "config/TRV_HbkConfigUser.h"
#include "engine/TRV_ExportHeader.h"
#include "reports/TRV_HbkFileEx.h"
#include "text/TRV_CsvEscape.h"
#include "text/TRV_String.h"

namespace {

constexpr const char* kClass = "TRV_ClsExporterCsv";
// One format code serves the three date columns, so they read alike.
constexpr uint32_t kDateFormat = 3;

}  // namespace

// The delimiter is fixed here for the life of the exporter: the user's setting, or a comma when
// there is no reporter or user configuration.
TRV_ClsExporterCsv::TRV_ClsExporterCsv(TRV_ClsReporter* reporter)
    : m_Reporter(reporter), m_Delimiter(','), m_Frame(nullptr), m_Report(nullptr)
{
    TRV_HbkConfigUser* user = reporter ? reporter->GetUserConfig() : nullptr;
    if (user)
        m_Delimiter = TRV_CsvDelimiterOf(user->GetCsvReportsDelimiter());
    m_Valid = 1;
}

TRV_ClsExporterCsv::~TRV_ClsExporterCsv() = default;

// Fields are joined as given, without escaping, so names and paths must pass through Text first.
// With a semicolon as delimiter, "a", "b" and "c" become "a;b;c".
std::string TRV_ClsExporterCsv::Join(std::initializer_list<std::string> fields) const
{
    std::string line;
    bool first = true;
    for (const std::string& field : fields) {
        // A flag is used because an empty line would not tell whether a field came before: an
        // empty first field followed by "x" must still give ",x".
        if (!first)
            line.push_back(m_Delimiter);
        first = false;
        line += field;
    }
    return line;
}

// Null becomes an empty field. The escaping gets the same delimiter that Join inserts, so the two
// must not drift apart.
std::string TRV_ClsExporterCsv::Text(const char* text) const
{
    return TRV_CsvEscapeText(text ? text : "", m_Delimiter);
}

int TRV_ClsExporterCsv::DoExport(TRV_ClsReport* report, const char* path)
{
    if (!report || !path)
        return 0;
    return m_Reporter && m_Reporter->GetCompress() ? DoExportZip(report, path) : DoExportPlain(report, path);
}

int TRV_ClsExporterCsv::DoExportPlain(TRV_ClsReport* report, const char* path)
{
    // This frame serves just to read the header option; ExportReport builds its own for the walk.
    TRV_ClsExportFrame frame(m_Reporter, report);
    return m_Sink.ExportPlain(path, m_Reporter ? m_Reporter->GetFileFlags() : 0, frame.UseUtf8Header(), kClass,
                              "DoExportPlain", [&] { return ExportReport(report); });
}

int TRV_ClsExporterCsv::DoExportZip(TRV_ClsReport* report, const char* path)
{
    return m_Sink.ExportZip(path, kClass, "DoExportZip", [&] { return ExportReport(report); });
}

// m_Frame points to a local object here, so the methods that use it may run only during this call.
// It is set back to null before the frame goes away.
int TRV_ClsExporterCsv::ExportReport(TRV_ClsReport* report)
{
    TRV_ClsExportFrame frame(m_Reporter, report);
    m_Frame = &frame;
    m_Report = report;
    int result = ExportHeader(report) && frame.WalkReport(this, 1);
    // The lists depend on the classes that WalkReport gathered, so they must come after a
    // successful walk on the same frame.
    if (result && frame.GetReportMode() == TRV_CLS_MODE_FULL_FILES)
        result = ExportFileLists(report);
    m_Frame = nullptr;
    return result;
}

int TRV_ClsExporterCsv::ExportHeader(TRV_ClsReport* report)
{
    // The two callbacks give the summary lines the same delimiter and escaping as the rest of the
    // report.
    return TRV_ExportHeader::WriteSummaryBlock(
        &m_Sink, m_Reporter ? m_Reporter->GetConfig() : nullptr, report, m_Frame->IsFilterActive(),
        [this](const char* text) { return Text(text); },
        [this](const char* name, const char* value) { return Join({Text(name), Text(value)}); });
}

int TRV_ClsExporterCsv::Categories(int)
{
    // A category section that cannot be made is left out.
    ExportCategories(m_Report);
    return 1;
}

int TRV_ClsExporterCsv::ExportCategories(TRV_ClsReport* report)
{
    auto categories = m_Frame->NewCategories();
    // Gather must succeed before the caption, list and percentages are read below.
    if (!categories->Gather(report->GetSortingMode(), "Cannot alloc category list"))
        return 0;
    if (!m_Sink.WriteString(Text(categories->GetCaption())) || !m_Sink.WriteString("") ||
        !m_Sink.WriteString(Join({"Category", "Files", "Size", "Size (%)"})))
        return 0;
    for (auto* node = categories->GetList()->GetHead(); node; node = node->m_Next) {
        const tagTRV_CLS_CATEGORY* category = node->m_Item;
        if (!m_Sink.WriteString(Join({Text(category->Name), TRV_ExportCategories::FilesText(category),
                                      TRV_ExportCategories::SpaceText(category), categories->PercentText(category)})))
            return 0;
    }
    return 1;
}

int TRV_ClsExporterCsv::BeginTable(TRV_ClsResultsGroup* group, uint32_t)
{
    const char* name = group ? group->GetGroupName() : m_Report->GetResultsModule()->GetModuleName();
    // The colon is added before escaping, so it stays inside the field if the name needs quoting.
    const std::string caption = std::string(name ? name : "") + ":";
    // The rows of the module's table are top-level groups, headed "Category"; those of a group's
    // table are headed "File Type". The two empty lines set the table apart from what stands
    // above.
    return m_Sink.WriteString("") && m_Sink.WriteString("") && m_Sink.WriteString(Text(caption.c_str())) &&
           m_Sink.WriteString("") && m_Sink.WriteString(Join({group ? "File Type" : "Category", "Files", "Size", "Size (%)"}));
}

int TRV_ClsExporterCsv::Row(const tagTRV_CLS_EXPORT_ROW& row, uint32_t)
{
    // The percentage was rounded together with the other rows of the table, so it is taken from
    // the row and not worked out again from Space and Base.
    return m_Sink.WriteString(Join({Text(row.Name), TRV_ClsExportFrame::FilesText(row.Files),
                                    TRV_ClsExportFrame::SizeText(row.Space),
                                    TRV_ClsExportFrame::PercentText(TRV_ClsExportFrame::RowShare(row))}));
}

int TRV_ClsExporterCsv::ExportFileLists(TRV_ClsReport* report)
{
    return m_Frame->ForEachExportedClass([&](TRV_ClsResultsClass* cls) { return ExportFileList(report, cls); });
}

int TRV_ClsExporterCsv::ExportFileList(TRV_ClsReport* report, TRV_ClsResultsClass* cls)
{
    const uint32_t available = m_Frame->GetAvailable(cls);
    const uint32_t count = m_Frame->GetToList(cls, m_Frame->GetFilesPerClass());
    // A class with nothing to list is left out without a heading, and the export goes on.
    if (!count)
        return 1;
    const uint64_t base = m_Frame->Space(cls);
    // The plural follows the available files and not the listed ones: 1 of 5 gives "1 of 5 Files",
    // 1 of 1 gives "1 of 1 File".
    if (!m_Sink.WriteString("") ||
        !m_Sink.WriteString(Join({Text(cls->GetClassName()),
                                  TRV_FormatString("%lu of %lu File%s", static_cast<unsigned long>(count),
                                                   static_cast<unsigned long>(available), available < 2 ? "" : "s")})) ||
        !m_Sink.WriteString(""))
        return 0;
    // Read once so that the heading and the rows below agree on whether there is an owner column.
    const int users = report->GetShowUsers();
    std::string heading = Join({"Size", "Size (%)", "Created", "Modified", "Last Accessed"});
    if (users)
        heading += std::string(1, m_Delimiter) + "Owner";
    if (!m_Sink.WriteString(heading + m_Delimiter + "Name"))
        return 0;
    return m_Frame->ForEachFile(cls, count, [&](tagTRV_HBK_FILE_EX* file, uint32_t) {
        std::string path;
        // A file whose directory cannot be found ends the list with 0, and with it the whole
        // export.
        if (!m_Frame->FullName(file, &path, "TRV_ClsExporterCsv::ExportFileList"))
            return 0;
        // Sizes are plain byte counts here, unlike the formatted sizes of the tables. The share is
        // taken of the whole class, so the percentages of a shortened list add up to less than
        // 100.
        std::string line = Join({TRV_FormatString("%" PRIu64, file->Size),
                                 TRV_ClsExportFrame::PercentText(TRV_ClsExportFrame::Share(file->Size, base)),
                                 Text(TRV_ClsExportFrame::TimeText(file->FileDate.CreationDate, kDateFormat).c_str()),
                                 Text(TRV_ClsExportFrame::TimeText(file->FileDate.ModificationDate, kDateFormat).c_str()),
                                 Text(TRV_ClsExportFrame::TimeText(file->FileDate.LastAccessDate, kDateFormat).c_str())});
        if (users) {
            const char* owner = m_Frame->OwnerName(file);
            line.push_back(m_Delimiter);
            line += Text(owner ? owner : "NA");
        }
        line.push_back(m_Delimiter);
        line += Text(path.c_str());
        return m_Sink.WriteString(line);
    });
}
