/*
 * Builds a libxlsxwriter workbook whose output goes to a temporary replacement, and puts that in
 * place of the target only when nothing has failed. Create opens both, the Add methods hand out
 * wrappers kept in vectors here, and results from the workbook, its sheets and its charts pass
 * through Check. Close and Discard both end the library's workbook through CloseQuietly; Close
 * then commits or abandons the replacement, while Discard only abandons it.
 */
#include "docs/TRV_XlsWorkbook.h"

#include <cerrno>
#include <cstring>
#include <utility>

#include "core/TRV_Errors.h"
#include "docs/private/TRV_XlsxApi.h"
#include "fs/TRV_ReplaceFile.h"
#include "platform/TRV_StderrFilter.h"
#include "text/TRV_Utf8.h"

// The public constants are passed to the library unconverted, so the build stops if they differ.
// The row check in TRV_XlsChart::AddSeries also depends on the row limit being the library's.
static_assert(TRV_XLS_BORDER_THIN == LXW_BORDER_THIN);
static_assert(TRV_XLS_ALIGN_LEFT == LXW_ALIGN_LEFT);
static_assert(TRV_XLS_UNDERLINE_SINGLE == LXW_UNDERLINE_SINGLE);
static_assert(TRV_XLS_MAX_ROWS == LXW_ROW_MAX);
static_assert(TRV_XLS_MAX_COLS == LXW_COL_MAX);

namespace {

lxw_workbook* Book(void* handle)
{
    return static_cast<lxw_workbook*>(handle);
}

}  // namespace

TRV_XlsWorkbook::TRV_XlsWorkbook()
{
    SetObjectValid(1);
}

TRV_XlsWorkbook::~TRV_XlsWorkbook()
{
    Discard();
}

int TRV_XlsWorkbook::Check(uint32_t result)
{
    if (result == 0)
        return 1;
    // Later failures still give 0 but do not replace the first one. A later call that succeeds
    // gives 1 even so, and the kept error surfaces in Close.
    if (m_FirstError == 0)
        m_FirstError = result;
    return 0;
}

int TRV_XlsWorkbook::Create(const char* path, uint32_t* error)
{
    // One workbook at a time: a second Create before Close or Discard is refused and leaves the
    // open one untouched.
    if (m_Workbook || !path || !*path) {
        if (error)
            *error = TRV_ERR_INVALID_PARAM;
        return 0;
    }
    TRV_Replacement temp;
    if (!TRV_CreateReplacement(path, &temp, error))
        return 0;
    // The library writes the held temporary itself, not a name.
    m_Workbook = TRV_Xlsx().workbook_new(temp.WritePath());
    if (!m_Workbook) {
        TRV_AbandonReplacement(&temp);
        if (error)
            *error = TRV_ERR_NO_MEMORY;
        return 0;
    }
    m_Path = path;
    // Members change only after both steps have succeeded, so a failed Create leaves the object as
    // it was.
    m_TempPath = std::move(temp);
    m_FirstError = 0;
    return 1;
}

int TRV_XlsWorkbook::SetProperties(const char* title, const char* subject, const char* author,
                                   const char* category, const char* keywords)
{
    if (!m_Workbook)
        return Check(TRV_XLS_ERR_STATE);
    // The properties are XML text too: repaired as the cells are (a title
    // from a form may hold a control character or bytes that are no UTF-8).
    std::string texts[5] = {TRV_MakeDisplayUtf8(title), TRV_MakeDisplayUtf8(subject), TRV_MakeDisplayUtf8(author),
                            TRV_MakeDisplayUtf8(category), TRV_MakeDisplayUtf8(keywords)};
    lxw_doc_properties properties;
    // Zeroing leaves the properties not set below as null, which the library treats as absent. The
    // texts are locals, so they only need to last through the call, in which the library copies
    // them.
    memset(&properties, 0, sizeof(properties));
    properties.title = texts[0].data();
    properties.subject = texts[1].data();
    properties.author = texts[2].data();
    properties.category = texts[3].data();
    properties.keywords = texts[4].data();
    return Check(TRV_Xlsx().workbook_set_properties(Book(m_Workbook), &properties));
}

TRV_XlsFormat* TRV_XlsWorkbook::AddFormat()
{
    lxw_format* format = m_Workbook ? TRV_Xlsx().workbook_add_format(Book(m_Workbook)) : nullptr;
    if (!format) {
        // A null format has two causes, told apart here: no open workbook, or an allocation that
        // failed in an open one.
        Check(m_Workbook ? static_cast<uint32_t>(LXW_ERROR_MEMORY_MALLOC_FAILED) : TRV_XLS_ERR_STATE);
        return nullptr;
    }
    m_Formats.push_back(std::make_unique<TRV_XlsFormat>(this, format));
    return m_Formats.back().get();
}

int TRV_XlsWorkbook::AddReportFormats(tagTRV_XLS_REPORT_FORMATS* formats)
{
    if (!formats)
        return 0;
    TRV_XlsFormat** slots[] = {&formats->Title,       &formats->Heading, &formats->ColumnTitle,
                               &formats->Text,        &formats->TextLast, &formats->Number,
                               &formats->NumberLast,  &formats->Decimal, &formats->DecimalLast,
                               &formats->Date,        &formats->DateLast};
    // All formats are made before any is set up. On failure the remaining slots keep what the
    // caller had in them, so the structure is usable only after a result of 1.
    for (TRV_XlsFormat** slot : slots) {
        *slot = AddFormat();
        if (!*slot)
            return 0;
    }
    formats->Title->SetFontColor(0x404040);
    formats->Heading->SetBold();
    formats->Heading->SetFontColor(0x204060);
    formats->Heading->SetFontSize(12);
    formats->Heading->SetUnderline(TRV_XLS_UNDERLINE_SINGLE);
    formats->ColumnTitle->SetBold();
    formats->ColumnTitle->SetBgColor(0xE0E0E0);
    formats->ColumnTitle->SetBorder(TRV_XLS_BORDER_THIN);
    const struct {
        TRV_XlsFormat* Regular;
        TRV_XlsFormat* Last;
        const char* NumFormat;
    } cells[] = {{formats->Text, formats->TextLast, nullptr},
                 {formats->Number, formats->NumberLast, "#,##0"},
                 {formats->Decimal, formats->DecimalLast, "0.00"},
                 {formats->Date, formats->DateLast, "dd/mm/yyyy hh:mm AM/PM"}};
    for (const auto& cell : cells) {
        for (TRV_XlsFormat* format : {cell.Regular, cell.Last}) {
            format->SetAlign(TRV_XLS_ALIGN_LEFT);
            format->SetLeft(TRV_XLS_BORDER_THIN);
            format->SetRight(TRV_XLS_BORDER_THIN);
            if (cell.NumFormat)
                format->SetNumFormat(cell.NumFormat);
        }
        cell.Last->SetBottom(TRV_XLS_BORDER_THIN);
    }
    return 1;
}

TRV_XlsWorksheet* TRV_XlsWorkbook::AddWorksheet(const char* name)
{
    // A missing name is refused here because the library would otherwise pick a default such as
    // Sheet1.
    if (!m_Workbook || !name || !*name) {
        Check(m_Workbook ? static_cast<uint32_t>(LXW_ERROR_NULL_PARAMETER_IGNORED) : TRV_XLS_ERR_STATE);
        return nullptr;
    }
    // Validated separately because adding a sheet reports failure only as null; this call gives
    // the exact reason to record.
    const lxw_error valid = TRV_Xlsx().workbook_validate_sheet_name(Book(m_Workbook), name);
    if (valid != LXW_NO_ERROR) {
        Check(valid);
        return nullptr;
    }
    lxw_worksheet* sheet = TRV_Xlsx().workbook_add_worksheet(Book(m_Workbook), name);
    if (!sheet) {
        Check(LXW_ERROR_MEMORY_MALLOC_FAILED);
        return nullptr;
    }
    m_Sheets.push_back(std::make_unique<TRV_XlsWorksheet>(this, sheet, name));
    return m_Sheets.back().get();
}

TRV_XlsChart* TRV_XlsWorkbook::AddPieChart()
{
    lxw_chart* chart = m_Workbook ? TRV_Xlsx().workbook_add_chart(Book(m_Workbook), LXW_CHART_PIE) : nullptr;
    if (!chart) {
        Check(m_Workbook ? static_cast<uint32_t>(LXW_ERROR_MEMORY_MALLOC_FAILED) : TRV_XLS_ERR_STATE);
        return nullptr;
    }
    m_Charts.push_back(std::make_unique<TRV_XlsChart>(this, chart));
    return m_Charts.back().get();
}

int TRV_XlsWorkbook::Close(uint32_t* error)
{
    if (!m_Workbook) {
        if (error)
            *error = TRV_XLS_ERR_STATE;
        return 0;
    }
    const uint32_t earlier = m_FirstError;
    // Runs even after an earlier failure, since this is also what frees the workbook.
    const auto [written, systemError] = CloseQuietly();
    // A failed write is told by the system's reason (No space left on
    // device ...); the library's own numbers would read as other errors.
    uint32_t code = earlier;
    if (!code && written)
        code = systemError ? static_cast<uint32_t>(systemError) : TRV_ERR_CANNOT_CREATE;
    // An earlier or write error skips the commit, so the target is not replaced. On success the
    // caller's error variable is left unwritten.
    if (code == 0 && TRV_CommitReplacement(&m_TempPath, &code))
        return 1;
    if (code == 0)
        code = TRV_ERR_CANNOT_CREATE;
    TRV_AbandonReplacement(&m_TempPath);
    // The first failure stays the library's number, for GetErrorText.
    if (m_FirstError == 0)
        m_FirstError = written ? written : code;
    if (error)
        *error = code;
    return 0;
}

void TRV_XlsWorkbook::Discard()
{
    if (m_Workbook) {
        // libxlsxwriter frees a workbook only by writing it; the temporary
        // file it writes is removed below.
        CloseQuietly();
    }
    // Also reached from the destructor after Close, or when Create was never called, so the
    // replacement may have nothing left to drop.
    TRV_AbandonReplacement(&m_TempPath);
}

std::pair<uint32_t, int> TRV_XlsWorkbook::CloseQuietly()
{
    // The library prints its failures to standard error ("[ERROR][...]");
    // the callers say what was not saved and why.
    TRV_StderrFilter quiet({"[ERROR]", "[WARNING]"});
    // The library does not clear errno, so an old value could pass for the cause of this failure.
    // It is read right after the call, before the filter's destructor can change it.
    errno = 0;
    const uint32_t written = static_cast<uint32_t>(TRV_Xlsx().workbook_close(Book(m_Workbook)));
    const int systemError = written ? errno : 0;
    // The library frees the workbook whether or not the write succeeded; clearing the handle keeps
    // Discard from closing it again.
    m_Workbook = nullptr;
    return {written, systemError};
}

const char* TRV_XlsWorkbook::GetErrorText(uint32_t error)
{
    // Meant for the number from GetFirstError. One from Close may be a system errno, which can be
    // small enough to be looked up as a library error.
    if (error == TRV_XLS_ERR_STATE)
        return "workbook not open";
    if (error < LXW_MAX_ERRNO)
        return TRV_Xlsx().lxw_strerror(static_cast<lxw_error>(error));
    return "platform error";
}
