/*
 * Turns a duplicate report into lines of delimited text and hands them to a sink that fills a
 * file, an archive or a string list. Each entry point passes the sink a callback to ExportReport,
 * which writes the summary block and then the sets, with the categories between them when there
 * are some. The frame picks and orders the sets; the reporter's mode decides between one line per
 * set and one block per set. Cells are escaped before Join puts the delimiter between them.
 */
#include "dup/export/TRV_DupExporterCsv.h"

#include <cinttypes>
#include <cstdio>

#include "config/TRV_HbkConfigUser.h"
#include "dup/TRV_DupReport.h"
#include "dup/TRV_DupSet.h"
#include "dup/export/TRV_DupExportFrame.h"
#include "dup/export/TRV_DupReporter.h"
#include "engine/TRV_ExportHeader.h"
#include "text/TRV_CsvEscape.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

constexpr const char* kClass = "TRV_DupExporterCsv";
// The detailed file lines show dates in the form YYYY/MM/DD whatever the
// user's date format.
constexpr uint32_t kDateFormat = 1027;

std::string SizeText(uint64_t bytes)
{
    // Zeroed first, so the buffer is a terminated string even if the formatter writes nothing.
    char text[TRV_MAX_NAME] = {};
    TRV_FormatSize(bytes, text, sizeof(text));
    return text;
}

std::string DateText(uint64_t absTime)
{
    char text[TRV_MAX_NAME] = {};
    TRV_FormatDateTimeString(absTime, kDateFormat, text, sizeof(text));
    return text;
}

}  // namespace

TRV_DupExporterCsv::TRV_DupExporterCsv(TRV_DupReporter* reporter) : m_Reporter(reporter), m_Delimiter(',')
{
    TRV_HbkConfigUser* user = reporter ? reporter->GetUserConfig() : nullptr;
    // Without a user configuration the comma from the initialiser list stays.
    if (user)
        m_Delimiter = TRV_CsvDelimiterOf(user->GetCsvReportsDelimiter());
    m_Valid = 1;
}

TRV_DupExporterCsv::~TRV_DupExporterCsv() = default;

std::string TRV_DupExporterCsv::Join(std::initializer_list<std::string> fields) const
{
    // Escapes nothing itself: a caller must pass cells already run through Text or Field, or fixed
    // words. Escaping the joined line instead would quote the delimiters too.
    std::string line;
    bool first = true;
    for (const std::string& field : fields) {
        if (!first)
            line.push_back(m_Delimiter);
        first = false;
        line += field;
    }
    return line;
}

std::string TRV_DupExporterCsv::Text(const char* text) const
{
    return TRV_CsvEscapeText(text ? text : "", m_Delimiter);
}

std::string TRV_DupExporterCsv::Field(const std::string& text) const
{
    return TRV_CsvEscape(text.c_str(), m_Delimiter);
}

// ---- entry points

int TRV_DupExporterCsv::DoExport(TRV_DupReport* report, const char* path)
{
    return m_Reporter && m_Reporter->GetCompress() ? DoExportZip(report, path) : DoExportPlain(report, path);
}

int TRV_DupExporterCsv::DoExport(TRV_DupReport* report, TRV_StringList* list)
{
    return m_Sink.WithStringList(list, [&] { return ExportReport(report); });
}

int TRV_DupExporterCsv::DoExportPlain(TRV_DupReport* report, const char* path)
{
    // Built only to read the header option; ExportReport makes its own frame for the walk.
    TRV_DupExportFrame frame(m_Reporter, report);
    return m_Sink.ExportPlain(path, m_Reporter ? m_Reporter->GetFileFlags() : 0, frame.UseUtf8Header(), kClass,
                              "DoExportPlain", [&] { return ExportReport(report); });
}

int TRV_DupExporterCsv::DoExportZip(TRV_DupReport* report, const char* path)
{
    return m_Sink.ExportZip(path, kClass, "DoExportZip", [&] { return ExportReport(report); });
}

// ---- bodies

int TRV_DupExporterCsv::ExportReport(TRV_DupReport* report)
{
    if (!report)
        return 0;
    TRV_DupExportFrame frame(m_Reporter, report);
    return ExportHeader(report) && ExportSetList(report, &frame);
}

int TRV_DupExporterCsv::ExportHeader(TRV_DupReport* report)
{
    // The block's layout is shared code; the two callbacks give it this format's escaping and its
    // way of putting a name and a value on one line.
    return TRV_ExportHeader::WriteSummaryBlock(
        &m_Sink, m_Reporter ? m_Reporter->GetConfig() : nullptr, report, m_Reporter && m_Reporter->IsFilterActive(),
        [this](const char* text) { return Text(text); },
        [this](const char* name, const char* value) { return Join({Text(name), Text(value)}); });
}

int TRV_DupExporterCsv::ExportCategories(TRV_DupReport* report)
{
    TRV_DupExportFrame frame(m_Reporter, report);
    auto categories = frame.NewCategories();
    // Gather fills the list that the loop below walks, so it has to come first.
    if (!categories->Gather(TRV_CAT_SORT_SPACE, "Cannot alloc category list"))
        return 0;
    if (!WriteString("") || !WriteString(Text(categories->GetCaption())) || !WriteString("") ||
        !WriteString(Join({"Category", "Files", "Size", "Size (%)"})))
        return 0;
    for (auto* node = categories->GetList()->GetHead(); node; node = node->m_Next) {
        const tagTRV_CLS_CATEGORY* category = node->m_Item;
        // The name comes from the report and goes through Text; the figures go through Field,
        // which quotes one that contains the delimiter, as a decimal comma would.
        if (!WriteString(Join({Text(category->Name), Field(categories->FilesText(category)),
                               Field(categories->SpaceText(category)), Field(categories->PercentText(category))})))
            return 0;
    }
    return 1;
}

int TRV_DupExporterCsv::ExportSetList(TRV_DupReport* report, TRV_DupExportFrame* frame)
{
    if (m_Reporter && m_Reporter->GetReportMode() == TRV_DUP_MODE_DETAILED)
        return ExportDetailedSetList(report, frame);
    return ExportCompactSetList(report, frame);
}

int TRV_DupExporterCsv::ExportDetailedSetList(TRV_DupReport* report, TRV_DupExportFrame* frame)
{
    // A category block that fails is left out; the sets follow all the same.
    if (frame->HasCategories())
        ExportCategories(report);
    // Uses the same limit as the walk below, so the caption agrees with the sets written: limit 2
    // and 5 matching sets give "Top 2 of 5 Duplicate File Sets:".
    const uint32_t shown = frame->GetShown(frame->GetMaxSet());
    if (!WriteString("") ||
        !WriteString(Field(TRV_FormatString("%s Duplicate File Sets:",
                                            TRV_DupExportFrame::SetCount(shown, frame->GetTotal()).c_str()))))
        return 0;
    // Read once so that the heading and the file lines have the same number of columns.
    const int owners = report->GetShowUsers() != 0;
    // Each set's files under the names of their columns.
    const std::string heading = owners ? Join({"Name", "Modified", "Owner"}) : Join({"Name", "Modified"});
    return frame->ForEachSet(frame->GetMaxSet(), [&](TRV_DupSet* set, uint32_t, uint32_t written) {
        // Numbered by sets written, not visited, so a filter leaves no gaps. The casts match %lu,
        // whose width differs between platforms.
        if (!WriteString("") ||
            !WriteString(Join({TRV_FormatString("Set %lu", static_cast<unsigned long>(written + 1)),
                               TRV_FormatString("%lu Files", static_cast<unsigned long>(set->GetFileCount())),
                               Field(SizeText(set->GetDiskSpace()))})) ||
            !WriteString("") || !WriteString(heading))
            return 0;
        for (auto* node = set->GetFileList()->GetHead(); node; node = node->m_Next) {
            const TRV_DupFile* file = node->m_Item;
            std::string line = Join({Text(frame->FullName(file)), Field(DateText(file->GetModificationDate()))});
            if (owners) {
                const char* owner = frame->OwnerName(file->GetUserId());
                // Join takes a fixed list of cells, so the optional third one is appended by hand
                // with its delimiter.
                line.push_back(m_Delimiter);
                line += Text(owner ? owner : "NA");
            }
            if (!WriteString(line))
                return 0;
        }
        return 1;
    });
}

int TRV_DupExporterCsv::ExportCompactSetList(TRV_DupReport* report, TRV_DupExportFrame* frame)
{
    if (frame->HasCategories())
        ExportCategories(report);
    const uint32_t shown = frame->GetShown(frame->GetMaxSet());
    if (!WriteString("") ||
        !WriteString(Field(TRV_FormatString("%s Duplicate File Sets:",
                                            TRV_DupExportFrame::SetCount(shown, frame->GetTotal()).c_str()))) ||
        !WriteString("") || !WriteString(Join({"Set", "Files", "Space", "Original"})))
        return 0;
    // Disk space is written here as a plain byte count, unlike the formatted size of the detailed
    // mode. The result of WriteString serves as the visitor's answer, so a failed write ends the
    // walk.
    return frame->ForEachSet(frame->GetMaxSet(), [&](TRV_DupSet* set, uint32_t, uint32_t written) {
        return WriteString(Join({std::to_string(written + 1), std::to_string(set->GetFileCount()),
                                 std::to_string(set->GetDiskSpace()),
                                 Text(frame->FullName(TRV_DupExportFrame::StandsFor(set)))}));
    });
}
