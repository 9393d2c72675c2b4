/*
 * Turns a duplicate files report into XML text, written piece by piece through the one sink that
 * both output paths share. DoExport picks the plain or the ZIP path, and each hands the sink a
 * callback that runs ExportReport, so the document is the same in both. ExportReport writes the
 * header first, which leaves the report element open, and then one of the two set lists, which
 * write the categories and the sets and close that element. A failed write travels up as 0 and
 * ends the body; a failed categories element is the exception.
 */
#include "dup/export/TRV_DupExporterXml.h"

#include <cinttypes>
#include <cstdio>

#include "config/TRV_HbkConfig.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "common/TRV_HbkProduct.h"
#include "dup/TRV_DupReport.h"
#include "dup/TRV_DupSet.h"
#include "dup/export/TRV_DupExportFrame.h"
#include "dup/export/TRV_DupReporter.h"
#include "engine/TRV_ExportHeader.h"
#include "text/TRV_DateTime.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "xml/TRV_XmlEscape.h"

namespace {

constexpr const char* kClass = "TRV_DupExporterXml";

// A null text becomes an empty one before it reaches the escaper, so a field without a value still
// gets its element.
std::string Xml(const char* text)
{
    return TRV_FormatXmlString(text ? text : "");
}

std::string Xml(const std::string& text)
{
    return TRV_FormatXmlString(text.c_str());
}

// The escaped full path of a file.
std::string XmlPath(const TRV_DupExportFrame& frame, const TRV_DupFile* file)
{
    return Xml(frame.FullName(file));
}

// The list's opening tag: how many sets it shows of how many (a list cut at
// the report's limit says so).
std::string SetsElement(const TRV_DupExportFrame& frame)
{
    // The tag is left open here; both set lists write the closing one. The casts match %lu
    // whatever width the counters have.
    return TRV_FormatString("<sets shown='%lu' total='%lu'>",
                            static_cast<unsigned long>(frame.GetShown(frame.GetMaxSet())),
                            static_cast<unsigned long>(frame.GetTotal()));
}

}  // namespace

// The reporter is borrowed and not deleted here. Where this class reads it, the pointer is tested
// first; without one the output is plain, with no file flags, the compact list and the filter
// shown as Off.
TRV_DupExporterXml::TRV_DupExporterXml(TRV_DupReporter* reporter) : m_Reporter(reporter)
{
    m_Valid = 1;
}

TRV_DupExporterXml::~TRV_DupExporterXml() = default;

std::string TRV_DupExporterXml::FormatXmlDate(uint64_t absTime)
{
    // Zero stands for a time that is not known, so a date attribute can hold this text instead of
    // a date.
    if (absTime == 0)
        return TRV_UNKNOWN_TIME_TEXT;
    // Both structs start zeroed, so a part that the conversion does not set prints as zeros.
    tagTRV_DATE date{};
    tagTRV_TIME time{};
    TRV_ConvertAbsTime(absTime, &date, &time);
    char text[64];
    // Fixed widths with leading zeros make the texts sort in time order: 5 March 2021, 7:08:09
    // gives "2021/03/05 07:08:09".
    snprintf(text, sizeof(text), "%.4d/%.2d/%.2d %.2d:%.2d:%.2d", date.Year, date.Month, date.Day, time.Hour,
             time.Minute, time.Second);
    return text;
}

std::string TRV_DupExporterXml::ElementName(const char* fieldName)
{
    return TRV_XmlElementName(fieldName);
}

// ---- entry points

int TRV_DupExporterXml::DoExport(TRV_DupReport* report, const char* path)
{
    // The && binds tighter than the ?:, so a missing reporter means plain output.
    return m_Reporter && m_Reporter->GetCompress() ? DoExportZip(report, path) : DoExportPlain(report, path);
}

int TRV_DupExporterXml::DoExportPlain(TRV_DupReport* report, const char* path)
{
    return m_Sink.ExportPlain(path, m_Reporter ? m_Reporter->GetFileFlags() : 0, 0, kClass, "DoExportPlain",
                              [&] { return ExportReport(report); });
}

int TRV_DupExporterXml::DoExportZip(TRV_DupReport* report, const char* path)
{
    return m_Sink.ExportZip(path, kClass, "DoExportZip", [&] { return ExportReport(report); });
}

// ---- bodies

int TRV_DupExporterXml::ExportReport(TRV_DupReport* report)
{
    // The header must come first: it opens the report element that the set lists close.
    if (!report || !ExportHeader(report))
        return 0;
    TRV_DupExportFrame frame(m_Reporter, report);
    // Any mode but the detailed one ends in the compact list.
    if (m_Reporter && m_Reporter->GetReportMode() == TRV_DUP_MODE_DETAILED)
        return ExportDetailedSetList(report, &frame);
    return ExportCompactSetList(report, &frame);
}

int TRV_DupExporterXml::ExportHeader(TRV_DupReport* report)
{
    TRV_HbkConfig* config = m_Reporter ? m_Reporter->GetConfig() : nullptr;
    // A comment cannot hold "--": the generator text is written without it.
    const std::string generator = TRV_ExportHeader::GeneratorComment(config);
    // The || chain stops at the first failed write, so the order of the calls is the order in the
    // document.
    if (!WriteString("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") ||
        !WriteString("<!-- " + Xml(generator) + " -->") || !WriteString("") || !WriteString("<report>") ||
        !WriteString("") || !WriteString("<summary>") ||
        !WriteString("\t<title>" + Xml(report->GetReportTitle()) + "</title>"))
        return 0;
    TRV_ConfigObj* results = report->GetResults();
    for (uint32_t i = 0; i < results->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        // A field that cannot be fetched is left out and the summary goes on; a failed write ends
        // the export.
        if (!results->GetFieldByIndex(i, &field) || !field)
            continue;
        // The name is built once and used for both tags, so they match. A field "Duplicate Files"
        // becomes the element duplicate-files.
        const std::string element = ElementName(field->GetName());
        if (!WriteString("\t<" + element + ">" + Xml(field->GetValue()) + "</" + element + ">"))
            return 0;
    }
    const int filter = m_Reporter && m_Reporter->IsFilterActive();
    return WriteString(TRV_FormatString("\t<file-filter>%s</file-filter>", filter ? "On" : "Off")) &&
           WriteString("</summary>") && WriteString("");
}

int TRV_DupExporterXml::ExportCategories(TRV_DupReport* report)
{
    TRV_DupExportFrame frame(m_Reporter, report);
    auto categories = frame.NewCategories();
    // The categories are gathered before the opening tag is written, so a failure here leaves no
    // half-written element behind.
    if (!categories->Gather(TRV_CAT_SORT_SPACE, "Cannot alloc category list"))
        return 0;
    if (!WriteString("<categories>"))
        return 0;
    for (auto* node = categories->GetList()->GetHead(); node; node = node->m_Next) {
        const tagTRV_CLS_CATEGORY* category = node->m_Item;
        // The escaped name is a temporary that lives until the whole statement ends, so its
        // c_str() stays valid while the text is formatted.
        if (!WriteString(TRV_FormatString("\t<category files='%lu' size='%" PRIu64 "' percent='%.2f'>%s</category>",
                                          static_cast<unsigned long>(category->Files), category->Space,
                                          categories->Percent(category), Xml(category->Name).c_str())))
            return 0;
    }
    return WriteString("</categories>");
}

int TRV_DupExporterXml::ExportDetailedSetList(TRV_DupReport* report, TRV_DupExportFrame* frame)
{
    // A categories element that fails is left out; the sets follow.
    if (frame->HasCategories())
        ExportCategories(report);
    if (!WriteString("") || !WriteString(SetsElement(*frame)))
        return 0;
    // The callback answers 0 on a failed write. The closing tags below are written only when the
    // whole walk returns non-zero.
    const int done = frame->ForEachSet(frame->GetMaxSet(), [&](TRV_DupSet* set, uint32_t, uint32_t) {
        if (!WriteString("") ||
            !WriteString(TRV_FormatString("\t<set id='%lu' duplicates='%lu' files='%lu' file-size='%" PRIu64
                                          "' disk-space='%" PRIu64 "'>",
                                          static_cast<unsigned long>(set->GetSetId()),
                                          static_cast<unsigned long>(TRV_DupExportFrame::Duplicates(set)),
                                          static_cast<unsigned long>(set->GetFileCount()), set->GetFileSize(),
                                          set->GetDiskSpace())))
            return 0;
        for (auto* node = set->GetFileList()->GetHead(); node; node = node->m_Next) {
            const TRV_DupFile* file = node->m_Item;
            const char* owner = frame->OwnerName(file->GetUserId());
            // The leading blank belongs to the attribute text, so a file without a known owner
            // gets no attribute at all rather than an empty one.
            const std::string ownerAttribute = owner ? " owner='" + Xml(owner) + "'" : std::string();
            // The original is found by comparing pointers with the set's own original file, not by
            // path.
            if (!WriteString(TRV_FormatString(
                    "\t\t<file original='%s' cdate='%s' mdate='%s' adate='%s'%s>%s</file>",
                    file == set->GetOriginalFile() ? "yes" : "no", FormatXmlDate(file->GetCreationDate()).c_str(),
                    FormatXmlDate(file->GetModificationDate()).c_str(),
                    FormatXmlDate(file->GetLastAccessDate()).c_str(), ownerAttribute.c_str(),
                    XmlPath(*frame, file).c_str())))
                return 0;
        }
        return WriteString("\t</set>");
    });
    return done && WriteString("") && WriteString("</sets>") && WriteString("") && WriteString("</report>");
}

int TRV_DupExporterXml::ExportCompactSetList(TRV_DupReport* report, TRV_DupExportFrame* frame)
{
    // As in the detailed list, the result is ignored, so a failed categories element does not stop
    // the sets.
    if (frame->HasCategories())
        ExportCategories(report);
    if (!WriteString("") || !WriteString(SetsElement(*frame)))
        return 0;
    const int done = frame->ForEachSet(frame->GetMaxSet(), [&](TRV_DupSet* set, uint32_t, uint32_t) {
        // The whole set is one write: the path of the file that stands for it is the element's
        // text, and no file elements follow.
        return WriteString(TRV_FormatString(
            "\t<set id='%lu' duplicates='%lu' files='%lu' file-size='%" PRIu64 "' disk-space='%" PRIu64 "'>%s</set>",
            static_cast<unsigned long>(set->GetSetId()),
            static_cast<unsigned long>(TRV_DupExportFrame::Duplicates(set)),
            static_cast<unsigned long>(set->GetFileCount()),
            set->GetFileSize(), set->GetDiskSpace(), XmlPath(*frame, TRV_DupExportFrame::StandsFor(set)).c_str()));
    });
    return done && WriteString("</sets>") && WriteString("") && WriteString("</report>");
}
