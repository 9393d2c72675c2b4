/*
 * Holds the disk benchmark's results and turns them into a summary, a native report file that can
 * be read back, and text, CSV, XML, HTML and PDF exports. Results arrive through AddResult during
 * a run; UpdateResults with the manager then stamps the run's details and rebuilds the summary
 * object that GetResults returns. The exporters read that summary and the result list and change
 * neither, so the summary has to be built before an export. Save and Load use the same two steps,
 * state first and result list second, and Load rebuilds the summary afterwards. The report owns
 * the result objects in its list.
 */
#include "perf/TRV_PerfReport.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "common/TRV_HbkDateTime.h"
#include "common/TRV_HbkProduct.h"
#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "configobj/TRV_StringStor.h"
#include "core/TRV_Errors.h"
#include "core/TRV_Reporter.h"
#include "docs/TRV_PdfDocument.h"
#include "docs/TRV_PdfTable.h"
#include "engine/TRV_ExportHeader.h"
#include "engine/TRV_ExportHtml.h"
#include "engine/TRV_ExportSink.h"
#include "engine/TRV_ExportSummary.h"
#include "fs/TRV_File.h"
#include "fs/TRV_Users.h"
#include "perf/TRV_PerfManager.h"
#include "records/TRV_PerfResult.h"
#include "reports/TRV_HbkReportFrame.h"
#include "settings/TRV_PerfOperation.h"
#include "settings/actions/TRV_ReportAction.h"
#include "text/TRV_CsvEscape.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "xml/TRV_XmlEscape.h"

namespace {

// This name and the field names below are written by Save and looked up again by Load, so changing
// one makes the value unreadable in files saved earlier.
constexpr const char* kPerfState = "PerfState";
constexpr const char* kPerfVersion = "1.0";
constexpr const char* kVendorName = "VendorName";
constexpr const char* kModelName = "ModelName";
constexpr const char* kFirmwareVersion = "FirmwareVersion";
constexpr const char* kTestDirectory = "TestDirectory";
constexpr const char* kBufferedIo = "BufferedIo";
constexpr const char* kPerfTitle = "Disk Benchmark Results";
constexpr const char* kPerfName = "Disk Benchmark";
constexpr const char* kPdfKeywords = "Harbrook, Disk Space Analysis, File Classification, Duplicate Files Finder";
// A summary value in the XML export is cut to this many bytes.
constexpr uint32_t kXmlValueLimit = TRV_MAX_NAME;

// SaveReportHtml writes these rules one per line between the style tags. The class names have to
// match those in its markup, such as "summary", "results" and "er".
const char* const kHtmlStyle[] = {
    "body { margin: 0; padding: 0; background-color: #FFFFFF; font-family: verdana, arial; font-size: 0.75em; }",
    "td { font-size: 12px; }",
    "th { font-size: 12px; }",
    "a { color: #305070; font-weight: bold;}",
    "div.caption { width: 800px; font-size: 1.1em; font-weight: bold; margin-top: 30px; margin-bottom: 20px;}",
    "table.summary { width: 400px; border: 1px solid #c0c0c0; background: #f0f0f0; margin-bottom: 10px;}",
    "table.summary td { padding: 2px 20px; text-align: left;}",
    "table.results { width: 800px; border: 1px solid #c0c0c0; background: #f0f0f0; margin-bottom: 10px;}",
    "table.results th { padding: 10px 10px; color: #203040; background: #d0e0f0; text-align: left;}",
    "table.results td { padding: 2px 10px; color: #202020; text-align: left; }",
    "tr.er td { background: #f8f8f8; }",
    "tr.fr td { padding-top: 12px; }",
    "tr.lr td { padding-bottom: 12px; }",
    "tr.selected { background: #ffffa0;}",
    "div.bar { width: 10px; height: 12px; border: 1px solid #80A0C0; background: #C8D8E8;}",
    "div.header { border-bottom: 1px solid #c0c0c0; background: #f0f0f0; padding: 10px; }",
    ("div.warning { text-align: center; border-bottom: 1px solid #c0c0c0; color: #403020; background: #fff8d8; "
    "padding: 10px; }"),
};

// A null pointer becomes an empty text. The result is a temporary string, so its c_str() may be
// used only within the expression that makes it.
std::string Html(const char* text)
{
    return TRV_FormatHtmlString(text ? text : "");
}

std::string Xml(const char* text)
{
    return TRV_FormatXmlString(text ? text : "");
}

// Calls body(name, value) for every field of the results object in order.
template <class Body>
int ForEachSummaryField(const TRV_ConfigObj* results, Body body)
{
    // A field that cannot be fetched is skipped and does not count as a failure. The walk ends at
    // the first body call that returns 0 and passes that 0 on, so a failed write stops an export
    // at once. Null names and values reach the body as empty strings, which lets the bodies use
    // them without a check.
    for (uint32_t i = 0; i < results->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (!results->GetFieldByIndex(i, &field) || !field)
            continue;
        if (!body(field->GetName() ? field->GetName() : "", field->GetValue() ? field->GetValue() : ""))
            return 0;
    }
    return 1;
}

// Works without a configuration: product type 0 then selects the name and the URL part stays
// empty.
std::string GeneratorLine(TRV_HbkConfig* config)
{
    return TRV_FormatString("GENERATOR: %s v%s - %s", TRV_HbkGetProductName(config ? config->GetProductType() : 0),
                            TRV_HBK_PRODUCT_VERSION, config ? config->GetProductUrl() : "");
}

}  // namespace

TRV_PerfReport::TRV_PerfReport(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params)
    : TRV_HbkReport(config, userConfig, params, kType), m_TestDirectory{}, m_VendorName{},
      m_ModelName{}, m_FirmwareVersion{}, m_NextId(0),
      m_BufferedIo(0)
{
    SetReportTitle(kPerfTitle);
}

// The list stores plain pointers, so the results have to be deleted here.
TRV_PerfReport::~TRV_PerfReport()
{
    ClearResults();
}

// Deletes the result objects first, while the nodes still lead to them, and then empties the list,
// so no node is left with a pointer to a deleted result. Numbering restarts at 0, as no earlier id
// is in use any more.
void TRV_PerfReport::ClearResults()
{
    for (auto* node = m_Results.GetHead(); node; node = node->m_Next)
        delete node->m_Item;
    m_Results.Clear();
    m_NextId = 0;
}

// Drops the results and the buffered access mark. The test directory, vendor, model and firmware
// texts keep their values until they are set or loaded again.
int TRV_PerfReport::ClearAll()
{
    ClearResults();
    m_BufferedIo = 0;
    return 1;
}

// Null clears the text. The size of the member array is passed as the limit of the copy; the three
// setters below work the same way.
void TRV_PerfReport::SetTestDirectory(const char* directory)
{
    TRV_StrnCpy(m_TestDirectory, directory ? directory : "", sizeof(m_TestDirectory));
}

void TRV_PerfReport::SetVendorName(const char* text)
{
    TRV_StrnCpy(m_VendorName, text ? text : "", sizeof(m_VendorName));
}

void TRV_PerfReport::SetModelName(const char* text)
{
    TRV_StrnCpy(m_ModelName, text ? text : "", sizeof(m_ModelName));
}

void TRV_PerfReport::SetFirmwareVersion(const char* text)
{
    TRV_StrnCpy(m_FirmwareVersion, text ? text : "", sizeof(m_FirmwareVersion));
}

// Appends one test's figure under its name, which is also the list key. A second result of the
// same name is refused and the first one stays; a null name counts as the empty name, so only one
// such result fits. Ids follow the order of adding: the first result gets 0, the next 1.
int TRV_PerfReport::AddResult(const char* testName, double performance)
{
    const char* name = testName ? testName : "";
    if (m_Results.GetListItem(name)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_PerfReport::AddResult: Duplicate perf result task name - %s", name);
        return 0;
    }
    auto* result = new (std::nothrow) TRV_PerfResult();
    if (!result) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_PerfReport::AddResult: Cannot create perf result object");
        return 0;
    }
    result->SetTaskName(name);
    result->SetPerformance(performance);
    result->SetResultId(m_NextId);
    // Until the list has accepted the pointer, this method still owns the result and must delete
    // it on failure. The id counter moves only after success, so a failed add leaves no gap in the
    // numbers.
    if (!m_Results.AddItemToTail(result, name, m_NextId)) {
        delete result;
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_PerfReport::AddResult: Cannot create perf result object");
        return 0;
    }
    ++m_NextId;
    return 1;
}

// Takes the details of a run from the manager and the machine, then rebuilds the summary. Date and
// time are those of this call, not of the start of the tests, and the process time is copied as it
// stands now, so the call belongs after the run's time has been set. Returns 0 for a null manager
// and leaves the report as it was.
int TRV_PerfReport::UpdateResults(TRV_PerfManager* manager)
{
    if (!manager)
        return 0;
    SetAbsTime(TRV_GetAbsTime());
    SetReportTitle(kPerfTitle);
    SetCommandName(kPerfName);
    SetLabel(kPerfName);
    char date[TRV_MAX_NAME] = {};
    char clock[TRV_MAX_NAME] = {};
    TRV_HbkGetNowTexts(TRV_REPORT_DATE_FORMAT, date, 64, clock, 64);
    SetDate(date);
    SetTime(clock);
    char text[TRV_MAX_NAME] = {};
    TRV_GetHostName(text, sizeof(text));
    SetHostName(text);
    // The buffer still holds the host name. Emptying it keeps that name from being stored as the
    // user name if the lookup writes nothing.
    text[0] = '\0';
    TRV_GetUserName(text, sizeof(text));
    SetUserName(text);
    SetProcessTime(manager->GetProcessTime());
    SetTestDirectory(manager->GetPerfOperation()->GetTestDirectory());
    // Has to come last, since the summary is made from the values set above.
    return UpdateResults();
}

// Rebuilds the summary from the report's own members, without asking the manager or the system,
// which is why Load can use it too. The old fields are cleared first, so repeated calls do not
// pile up duplicates. The order of the calls is the order of the rows in every export. The chain
// stops at the first field that cannot be added and returns 0; the buffered access row appears
// only when the mark is set.
int TRV_PerfReport::UpdateResults()
{
    TRV_ConfigObj* results = GetResults();
    results->Clear();
    char text[TRV_MAX_NAME];
    TRV_FormatTime(GetProcessTime(), text, sizeof(text));
    return results->AddField("Date", GetDate(), 0) && results->AddField("Time", GetTime(), 0) &&
           results->AddField("Host Name", GetHostName(), 0) && results->AddField("User Name", GetUserName(), 0) &&
           results->AddField("Test Directory", m_TestDirectory, 0) && results->AddField("Process Time", text, 1) &&
           (!m_BufferedIo || results->AddField("Unbuffered Access", "Not Supported (Buffered I/O)", 0));
}

int TRV_PerfReport::Show()
{
    printf("\nPerformance Results:\n\n");
    for (auto* node = m_Results.GetHead(); node; node = node->m_Next)
        printf("%-48s - %.4f MB/Sec\n", node->m_Item->GetTaskName(), node->m_Item->GetPerformance());
    // Pushes the lines out at once, even when standard output is a pipe or a file and would
    // otherwise hold them back.
    fflush(stdout);
    return 1;
}

int TRV_PerfReport::AddFigures(TRV_ConfigObj* results) const
{
    if (!results || !m_Results.GetHead())
        return results ? 1 : 0;
    if (!results->AddField("Performance Results", "", 0))
        return 0;
    char figure[64];
    for (auto* node = m_Results.GetHead(); node; node = node->m_Next) {
        snprintf(figure, sizeof(figure), "%.4f MB/Sec", node->m_Item->GetPerformance());
        if (!results->AddField(node->m_Item->GetTaskName(), figure, 1))
            return 0;
    }
    return 1;
}

// ---- the native report file

int TRV_PerfReport::SerializeState(TRV_ConfigObj* state) const
{
    // The report type written here is what DeserializeState checks to refuse a file of another
    // report kind.
    return TRV_HbkReportInfo::SerializeReportState(state, kType, kPerfVersion, nullptr) &&
           state->AddField(kVendorName, m_VendorName, 0) && state->AddField(kModelName, m_ModelName, 0) &&
           state->AddField(kFirmwareVersion, m_FirmwareVersion, 0) &&
           state->AddField(kTestDirectory, m_TestDirectory, 0) &&
           state->AddField(kBufferedIo, static_cast<int32_t>(m_BufferedIo), 0);
}

// Reads back what SerializeState wrote. The common part and the report type have to be right
// before any member of this class is changed.
int TRV_PerfReport::DeserializeState(const TRV_ConfigObj* state)
{
    uint32_t fileType = 0;
    if (!TRV_HbkReportInfo::DeserializeReportState(state, &fileType, nullptr, nullptr))
        return 0;
    if (fileType != kType) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_PerfReport::DeserializeState: invalid file type - %" PRIu32, fileType);
        return 0;
    }
    // The outcome of these lookups is not checked, so a missing field does not make the load fail.
    state->GetField(kVendorName, m_VendorName, sizeof(m_VendorName));
    state->GetField(kModelName, m_ModelName, sizeof(m_ModelName));
    state->GetField(kFirmwareVersion, m_FirmwareVersion, sizeof(m_FirmwareVersion));
    state->GetField(kTestDirectory, m_TestDirectory, sizeof(m_TestDirectory));
    int32_t buffered = 0;
    state->GetField(kBufferedIo, &buffered);
    // Folds any nonzero number from the file to 1, so a stored 7 is kept as 1.
    m_BufferedIo = buffered ? 1 : 0;
    return 1;
}

// Writes the number of results on a line of its own and then one line per result.
// DeserializeResults depends on this order, as the count tells it how many lines to read.
int TRV_PerfReport::SerializeResults(TRV_StringStor* store) const
{
    if (!store->WriteString("%" PRIu32, m_Results.Count()))
        return 0;
    for (auto* node = m_Results.GetHead(); node; node = node->m_Next) {
        // The text goes through "%s" because a test name may hold a percent sign, which would be
        // taken for a format if the line were passed directly.
        if (!store->WriteString("%s", node->m_Item->Serialize().c_str()))
            return 0;
    }
    return 1;
}

// Replaces the current results with those in the store. On failure it returns 0, and the results
// read up to that point stay in the list until the next clear.
int TRV_PerfReport::DeserializeResults(TRV_StringStor* store)
{
    ClearResults();
    const char* line = nullptr;
    // Accepts plain digits only, since strtoul alone would also take blanks or a sign and turn
    // "-5" into a huge number. The empty line needs its own test because it passes the digit
    // comparison with 0 equal to 0. Nine digits at most means 999,999,999 at most, which fits 32
    // bits.
    if (!store->GetNextString(&line) || !line || !*line || strspn(line, "0123456789") != strlen(line) ||
        strlen(line) > 9)
        return 0;
    const uint32_t count = static_cast<uint32_t>(strtoul(line, nullptr, 10));
    // Nothing is reserved from the count in advance. If it is larger than the number of lines
    // present, the loop ends with a failure as soon as no further line can be read.
    for (uint32_t i = 0; i < count; ++i) {
        auto* result = new (std::nothrow) TRV_PerfResult();
        if (!result) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_PerfReport::DeserializePerfResults: Cannot create perf result object");
            return 0;
        }
        // The three steps depend on each other: the line must be read before it is parsed, and the
        // name and id exist only after parsing. Whichever fails, the result is not in the list yet
        // and is deleted here.
        if (!store->GetNextString(&line) || !result->Deserialize(line) ||
            !m_Results.AddItemToTail(result, result->GetTaskName(), result->GetResultId())) {
            delete result;
            return 0;
        }
        // Keeps the next id above the highest one read, whatever their order: ids 0, 4 and 2 move
        // it to 1, then 5, and leave it at 5. A result added after a load thus gets an id of its
        // own.
        if (result->GetResultId() >= m_NextId)
            m_NextId = result->GetResultId() + 1;
    }
    return 1;
}

// Writes the native format, with the state ahead of the results, as Load reads them in that order.
// The report is marked as saved only when the whole store was written.
int TRV_PerfReport::Save(const char* fileName, void* /*reporter*/, TRV_ProgressObj* /*progress*/, uint32_t* error)
{
    const int result = TRV_HbkSaveReportStore(
        fileName, TRV_STRINGSTOR_WRITE_FLAGS, "TRV_PerfReport", TRV_ERR_INVALID,
        [this](TRV_StringStor* store) {
            TRV_ConfigObj state(kPerfState, nullptr);
            return SerializeState(&state) && state.Serialize(store) && SerializeResults(store);
        },
        error);
    if (result)
        SetSaved(1);
    return result;
}

// Reads a native file into this report. The old results are dropped before the file is opened, so
// a failed load does not bring them back and may leave part of the new content behind.
int TRV_PerfReport::Load(const char* fileName, int /*loadData*/, TRV_ProgressObj* /*progress*/, uint32_t* error)
{
    ClearAll();
    // Used for the messages only, where a null pointer must not reach "%s"; the loader gets the
    // file name as it was passed.
    const char* name = fileName ? fileName : "";
    const int result = TRV_HbkLoadReportStore(
        fileName, "TRV_PerfReport",
        [&](TRV_StringStor* store, uint32_t* readError) {
            // The error code is set before anything is read, so both failure exits below report an
            // invalid file without setting it themselves.
            TRV_ConfigObj state(kPerfState, nullptr);
            *readError = TRV_ERR_INVALID_FILE;
            if (!state.Deserialize(store) || !DeserializeState(&state)) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_PerfReport::Load: Error loading task state from - %s", name);
                return 0;
            }
            if (!DeserializeResults(store)) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_PerfReport::Load: Error loading task list from - %s", name);
                return 0;
            }
            return 1;
        },
        error);
    if (!result)
        return 0;
    // The form without a manager is used on purpose of content: the other one would stamp the
    // present time, host and user over the loaded report.
    UpdateResults();
    SetLoaded(1);
    return 1;
}

// ---- exports

const TRV_HbkFormatWriter<TRV_PerfReport, const char*> TRV_PerfReport::kExports[5] = {
    {TRV_PERF_EXPORT_HTML, TRV_HbkMemberWriter<&TRV_PerfReport::SaveReportHtml>},
    {TRV_PERF_EXPORT_TEXT, TRV_HbkMemberWriter<&TRV_PerfReport::SaveReportText>},
    {TRV_PERF_EXPORT_CSV, TRV_HbkMemberWriter<&TRV_PerfReport::SaveReportCsv>},
    {TRV_PERF_EXPORT_XML, TRV_HbkMemberWriter<&TRV_PerfReport::SaveReportXml>},
    {TRV_PERF_EXPORT_PDF, TRV_HbkMemberWriter<&TRV_PerfReport::SaveReportPdf>},
};

// The native format counts as written although the export table has no entry for it, because Save
// handles it.
int TRV_PerfReport::IsWrittenFormat(uint32_t format)
{
    return format == TRV_REPORT_FORMAT_NATIVE || TRV_HbkHasFormatWriter(kExports, format);
}

// Looks the format up in the table and runs its writer. A negative result means the table has no
// such format, and that includes the native one, which goes through Save; it is reported as an
// invalid parameter. Zero means that a writer ran and failed, reported as a file that cannot be
// created. The error pointer may be null.
int TRV_PerfReport::Export(const char* fileName, uint32_t format, uint32_t /*exportMode*/, uint32_t* error)
{
    const int result = TRV_HbkRunFormatWriter(kExports, format, this, fileName);
    if (result < 0) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_PerfReport::Save: invalid report format - %" PRIu32, format);
        if (error)
            *error = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    if (error)
        *error = result ? TRV_ERR_NONE : TRV_ERR_CANNOT_CREATE;
    return result;
}

// Writes the generator line, the summary and the results, with blank lines between them. Speeds
// are rounded to two decimals here, while CSV and XML keep four.
int TRV_PerfReport::SaveReportText(const char* fileName)
{
    TRV_ExportSink sink;
    return sink.ExportPlain(fileName, TRV_FILE_CREATE_WRITE, 0, "TRV_PerfReport", "SaveReportText", [&]() -> int {
        if (!sink.WriteString(GeneratorLine(GetConfig())) || !sink.WriteString(""))
            return 0;
        if (!ForEachSummaryField(GetResults(), [&](const char* name, const char* value) -> int {
                // The width pads but does not cut: "Test Directory" gets six blanks before the
                // colon, and a name longer than 20 characters would push its colon to the right.
                return sink.WriteFormat("%-20s : %s", name, TRV_ExportHeader::Plain(value).c_str());
            }))
            return 0;
        sink.WriteString("");
        for (auto* node = m_Results.GetHead(); node; node = node->m_Next) {
            if (!sink.WriteFormat("%-48s : %.2f MB/Sec", TRV_ExportHeader::Plain(node->m_Item->GetTaskName()).c_str(),
                                  node->m_Item->GetPerformance()))
                return 0;
        }
        return 1;
    });
}

int TRV_PerfReport::SaveReportCsv(const char* fileName)
{
    TRV_ExportSink sink;
    // Fields are quoted as RFC 4180 asks wherever they need it, so values
    // holding commas, quotes or line breaks read back whole.
    return sink.ExportPlain(fileName, TRV_FILE_CREATE_WRITE, 0, "TRV_PerfReport", "SaveReportCsv", [&]() -> int {
        // The generator line is quoted like a value too, as a comma in the product name or URL
        // would otherwise split it into columns.
        if (!sink.WriteString(TRV_CsvEscape(GeneratorLine(GetConfig()).c_str())) || !sink.WriteString(""))
            return 0;
        if (!ForEachSummaryField(GetResults(), [&](const char* name, const char* value) -> int {
                return sink.WriteString(TRV_CsvEscape(name) + "," + TRV_CsvEscape(value));
            }))
            return 0;
        sink.WriteString("");
        for (auto* node = m_Results.GetHead(); node; node = node->m_Next) {
            // The number carries no unit, unlike in the text export, so the second column can be
            // read as a plain figure.
            if (!sink.WriteString(TRV_CsvEscape(node->m_Item->GetTaskName()) +
                                  TRV_FormatString(",%.4f", node->m_Item->GetPerformance())))
                return 0;
        }
        return 1;
    });
}

int TRV_PerfReport::SaveReportXml(const char* fileName)
{
    TRV_ExportSink sink;
    return sink.ExportPlain(fileName, TRV_FILE_CREATE_WRITE, 0, "TRV_PerfReport", "SaveReportXml", [&]() -> int {
        if (!sink.WriteString("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") ||
            !sink.WriteString("<!-- " + Xml(TRV_ExportHeader::GeneratorComment(GetConfig()).c_str()) + " -->"))
            return 0;
        sink.WriteString("");
        if (!sink.WriteString("<report>") || !sink.WriteString("<summary>"))
            return 0;
        if (!ForEachSummaryField(GetResults(), [&](const char* name, const char* value) -> int {
                // The value is cut before it is escaped. In the other order the cut could fall
                // inside an entity such as "&amp;" and leave broken XML.
                char cut[kXmlValueLimit];
                TRV_StrnCpy(cut, value, sizeof(cut));
                // Field names such as "Host Name" contain a blank, which an XML element name may
                // not have, so the tag is derived from the name. The same string opens and closes
                // the element.
                const std::string tag = TRV_XmlElementName(name);
                return sink.WriteString("\t<" + tag + ">" + Xml(cut) + "</" + tag + ">");
            }))
            return 0;
        if (!sink.WriteString("</summary>") || !sink.WriteString("<results>"))
            return 0;
        for (auto* node = m_Results.GetHead(); node; node = node->m_Next) {
            // The test name is escaped like every other value.
            if (!sink.WriteString("\t<result><name>" + Xml(node->m_Item->GetTaskName()) + "</name><performance>" +
                                  TRV_FormatString("%.4f", node->m_Item->GetPerformance()) +
                                  "</performance></result>"))
                return 0;
        }
        return sink.WriteString("</results>") && sink.WriteString("</report>");
    });
}

// Builds one self-contained page, with the style rules inside it. Names and values from the
// summary and the test names are escaped; the fixed markup is written as it stands.
int TRV_PerfReport::SaveReportHtml(const char* fileName)
{
    TRV_ExportSink sink;
    return sink.ExportPlain(fileName, TRV_FILE_CREATE_WRITE, 0, "TRV_PerfReport", "SaveReportHtml", [&]() -> int {
        static const char* const kHead[] = {"<!DOCTYPE html>", "<html>", "<head>", "<title>Disk Benchmark</title>",
                                            "<meta http-equiv='Content-Type' content='text/html; charset=UTF-8'>",
                                            "<style type='text/css'><!--"};
        for (const char* line : kHead) {
            if (!sink.WriteString(line))
                return 0;
        }
        for (const char* rule : kHtmlStyle) {
            if (!sink.WriteString(rule))
                return 0;
        }
        // Closes the comment and the style element that the last line of the head table opened, so
        // these lines have to change together.
        if (!sink.WriteString("--></style>") || !sink.WriteString("</head>") || !sink.WriteString("<body>") ||
            !sink.WriteString("<div class='header'>") ||
            !sink.WriteString("<table width=100% class='header' border=0 margin=0 padding=0 cellpadding=0 "
                              "cellspacing=0><tr>") ||
            !sink.WriteString(TRV_ExportHtml::GeneratedByCell(GetConfig())) ||
            !sink.WriteString(TRV_ExportHtml::DateCell()) || !sink.WriteString("</tr></table></div>") ||
            !sink.WriteString("<center>") || !sink.WriteString("<div class='caption'>Disk Benchmark</div>") ||
            !sink.WriteString("<table class='summary' border=0 margin=0 padding=0 cellpadding=0 cellspacing=0>"))
            return 0;
        const TRV_ConfigObj* results = GetResults();
        const uint32_t count = results->GetFieldCount();
        uint32_t index = 0;
        if (!ForEachSummaryField(results, [&](const char* name, const char* value) -> int {
                // Adds space above the first row and below the last. With six fields, index 0 gets
                // the top padding, 1 to 4 get none and 5 gets the bottom padding; a single row
                // gets only the top one.
                const char* style = index == 0              ? " style='padding-top: 10px;'"
                                    : index + 1 == count ? " style='padding-bottom: 10px;'"
                                                         : "";
                ++index;
                return sink.WriteString(TRV_FormatString("<tr><td%s>%s</td><td%s>%s</td></tr>", style,
                                                         Html(name).c_str(), style, Html(value).c_str()));
            }))
            return 0;
        if (!sink.WriteString("</table>") || !sink.WriteString("<div class='caption'>Disk Benchmark Results</div>") ||
            !sink.WriteString("<table class='results' border=0 margin=0 padding=0 cellpadding=0 cellspacing=0>") ||
            !sink.WriteString("<tr><th>Disk Benchmark</th><th>Result</th></tr>"))
            return 0;
        uint32_t row = 0;
        for (auto* node = m_Results.GetHead(); node; node = node->m_Next, ++row) {
            // Rows 0, 2, 4 and so on get the class "er", which gives them a lighter background
            // than the rows between.
            if (!sink.WriteString(TRV_FormatString("<tr%s><td>%s</td><td>%.2f MB/Sec</td></tr>",
                                                   row % 2 == 0 ? " class='er'" : "",
                                                   Html(node->m_Item->GetTaskName()).c_str(),
                                                   node->m_Item->GetPerformance())))
                return 0;
        }
        return sink.WriteString("</table>") && sink.WriteString("</center>") && sink.WriteString("</body>") &&
               sink.WriteString("</html>");
    });
}

// Draws two tables into one document, the summary first and the results after it. Within each
// table the header has to be opened, given its columns and closed before rows follow, and the
// table is closed at the end. Any step that fails ends the drawing with 0.
int TRV_PerfReport::SaveReportPdf(const char* fileName)
{
    constexpr const char* kPrefix = "TRV_PerfReport::SaveReportPdf: ";
    return TRV_ExportSummary::ExportPdf(
        fileName, GetConfig(), GetUserConfig(), "Disk Benchmark Report", kPdfKeywords, kPrefix,
        [&](TRV_PdfDocument* document) -> int {
            // Logs the message and returns 0, so a failing step can report and leave in one
            // statement.
            auto fail = [](const char* text) -> int {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_PerfReport::SaveReportPdf: %s", text);
                return 0;
            };
            {
                // The inner block ends the life of the summary table before the results table is
                // made on the same document.
                TRV_PdfTable table(document, "Disk Benchmark Report", 1);
                if (!table.OpenHeader(18))
                    return fail("Cannot open PDF table header.");
                if (!table.AddColumn(140, "Property") || !table.AddColumn(160, "Value") || !table.CloseHeader())
                    return fail("Cannot close PDF table header.");
                int ok = ForEachSummaryField(GetResults(), [&](const char* name, const char* value) -> int {
                    if (!table.OpenRow())
                        return fail("Cannot open PDF table row.");
                    if (!table.AddDataText(name) || !table.AddDataText(value) || !table.CloseRow())
                        return fail("Cannot close PDF table row.");
                    return 1;
                });
                // No message here, because the row callback has already logged the step that
                // failed.
                if (!ok)
                    return 0;
                if (!table.Close())
                    return fail("Cannot close summary PDF table.");
            }
            TRV_PdfTable table(document, "Disk Benchmark Results", 1);
            if (!table.OpenHeader(18))
                return fail("Cannot open PDF table header.");
            if (!table.AddColumn(0, "Disk Benchmark") || !table.AddColumn(100, "Result") || !table.CloseHeader())
                return fail("Cannot close PDF table header.");
            for (auto* node = m_Results.GetHead(); node; node = node->m_Next) {
                if (!table.OpenRow())
                    return fail("Cannot open PDF table row.");
                if (!table.AddDataText(node->m_Item->GetTaskName()) ||
                    !table.AddDataString("%.2f MB/Sec", node->m_Item->GetPerformance()) || !table.CloseRow())
                    return fail("Cannot close PDF table row.");
            }
            if (!table.Close())
                return fail("Cannot close results PDF table.");
            return 1;
        });
}
