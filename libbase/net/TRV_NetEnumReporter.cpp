/*
 * Writes lists of network servers or shares as a report in one of five formats. Each Save method
 * first builds a Table, with one row of cells per server or share and a status for each row, and
 * Write then passes it to the writer for the format code. A cell carries both a display text and a
 * raw number: HTML, plain text and PDF show the text, while CSV and the workbook store the number.
 * The row status comes from the free-space levels and is used only for the HTML row colours. The
 * writers return 1 on success and 0 on failure.
 */
#include "net/TRV_NetEnumReporter.h"

#include <cstdio>
#include <ctime>

#include "core/TRV_Reporter.h"
#include "docs/TRV_PdfDocument.h"
#include "docs/TRV_PdfTable.h"
#include "docs/TRV_XlsWorkbook.h"
#include "fs/TRV_AtomicFile.h"
#include "text/TRV_CsvEscape.h"
#include "text/TRV_String.h"
#include "xml/TRV_XmlEscape.h"

namespace {

// Callers pass these codes as plain numbers, and Write refuses a code that is not among them.
constexpr uint32_t kFormatHtml = 0;
constexpr uint32_t kFormatText = 1;
constexpr uint32_t kFormatCsv = 2;
constexpr uint32_t kFormatPdf = 6;
constexpr uint32_t kFormatXlsx = 16;

// Null becomes an empty text, since a std::string cannot be assigned from a null pointer.
TRV_NetEnumReporter::Cell Text(const char* text)
{
    TRV_NetEnumReporter::Cell cell;
    cell.Text = text ? text : "";
    return cell;
}

// Keeps the readable size for display and the bytes for calculation. The double holds whole byte
// counts exactly up to 2^53, about 9 million gigabytes.
TRV_NetEnumReporter::Cell Size(uint64_t bytes)
{
    TRV_NetEnumReporter::Cell cell;
    char buffer[64];
    TRV_FormatSize(bytes, buffer, sizeof(buffer));
    cell.Text = buffer;
    cell.Number = static_cast<double>(bytes);
    cell.IsNumber = 1;
    return cell;
}

TRV_NetEnumReporter::Cell Count(uint32_t count)
{
    TRV_NetEnumReporter::Cell cell;
    cell.Text = std::to_string(count);
    cell.Number = count;
    cell.IsNumber = 1;
    return cell;
}

// The display text is rounded and the number is not: 12.34 shows as "12 %" but goes into CSV as
// 12.34. IsPercent, not IsNumber, makes CSV and the workbook keep decimals.
TRV_NetEnumReporter::Cell Percent(double percent)
{
    TRV_NetEnumReporter::Cell cell;
    char buffer[32];
    snprintf(buffer, sizeof(buffer), "%.0f %%", percent);
    cell.Text = buffer;
    cell.Number = percent;
    cell.IsPercent = 1;
    return cell;
}

// Local time, read anew on every call. localtime_r fills the caller's own structure instead of a
// static one shared between threads.
std::string Now()
{
    time_t now = time(nullptr);
    struct tm local {};
    localtime_r(&now, &local);
    char buffer[64];
    strftime(buffer, sizeof(buffer), "%Y-%m-%d %H:%M:%S", &local);
    return buffer;
}

int WriteFile(const char* path, const std::string& content, const char* method)
{
    TRV_AtomicFile file;
    uint32_t error = 0;
    // The first failing step ends the chain and leaves its code in error, so Commit is reached
    // only with the whole content written. Mode 0644 lets the owner write and everybody read.
    if (!file.Create(path, &error, 0644) || !file.Write(content, &error) || !file.Commit(&error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s: Cannot write report file (ERR:%lu) - %s", method,
                   static_cast<unsigned long>(error), path);
        return 0;
    }
    return 1;
}

// The order must match the cells that AddShareRows pushes; a new column needs a change in both
// places.
const char* const kShareColumns[] = {"Network Share", "Server", "Description", "Access", "Total", "Used", "Free",
                                     "Free (%)"};

}  // namespace

// Null arguments become empty texts. An empty version or address is then left out of the places
// that test for it.
TRV_NetEnumReporter::TRV_NetEnumReporter(const char* productName, const char* version, const char* productUrl)
    : m_ProductName(productName ? productName : ""), m_Version(version ? version : ""),
      m_ProductUrl(productUrl ? productUrl : "")
{
    SetObjectValid(1);
}

TRV_NetEnumReporter::~TRV_NetEnumReporter() = default;

// Joins name and version, so "Name" and "1.2" give "Name v1.2"; without a version only the name
// remains.
std::string TRV_NetEnumReporter::Generator() const
{
    std::string text = m_ProductName;
    if (!m_Version.empty())
        text += " v" + m_Version;
    return text;
}

// Builds one row for a share in the order of kShareColumns. The three SaveShareList methods all go
// through here, so their reports agree in columns and status.
void TRV_NetEnumReporter::AddShareRows(const TRV_NetEnumShare* share, const char* host, Table* table) const
{
    std::vector<Cell> row;
    row.push_back(Text(share->GetPath()));
    row.push_back(Text(host));
    // An empty comment is shown as "NA" so that the column does not look forgotten.
    row.push_back(Text(*share->GetComment() ? share->GetComment() : "NA"));
    row.push_back(Text(!share->IsAccessible() ? "Not Accessible" : (share->IsReadOnly() ? "Read-Only" : "Read-Write")));
    row.push_back(Size(share->GetTotalDiskSpace()));
    row.push_back(Size(share->GetUsedDiskSpace()));
    row.push_back(Size(share->GetFreeDiskSpace()));
    row.push_back(Percent(share->GetFreeSpacePercent()));
    // With an error level of 5 and a warning level of 10, 3 percent free gives status 5, 7 percent
    // gives 4 and 20 percent leaves 0. The lower level is tested first, because 3 percent is below
    // both.
    uint32_t status = 0;
    // An inaccessible share is an error whatever its size. Read-only shares, which cannot be
    // filled from here, and shares with a total of zero, where a percentage means nothing, skip
    // the level tests.
    if (!share->IsAccessible())
        status = 5;
    else if (!share->IsReadOnly() && share->GetTotalDiskSpace() && share->GetFreeSpacePercent() < m_DiskSpaceError)
        status = 5;
    else if (!share->IsReadOnly() && share->GetTotalDiskSpace() && share->GetFreeSpacePercent() < m_DiskSpaceWarning)
        status = 4;
    // Rows and RowStatus run in parallel, and WriteHtml reads both with one index, so each row
    // needs exactly one status.
    table->Rows.push_back(std::move(row));
    table->RowStatus.push_back(status);
}

// An empty list is no error: Write still gets the title and the columns, only without rows.
int TRV_NetEnumReporter::SaveServerList(const TRV_List<TRV_NetEnumServer*>* servers, uint32_t format, const char* path)
{
    if (!servers || !path || !*path)
        return 0;
    Table table;
    table.Title = "Network Servers and NAS Storage Devices";
    // Eight headings that must stay in step with the eight cells pushed in the loop.
    table.Columns = {"Server", "Comment", "Shares", "Selected", "Total", "Used", "Free", "Free (%)"};
    for (auto* node = servers->GetHead(); node; node = node->m_Next) {
        const TRV_NetEnumServer* server = node->m_Item;
        std::vector<Cell> row;
        row.push_back(Text(server->GetHostName()));
        row.push_back(Text(*server->GetComment() ? server->GetComment() : "NA"));
        row.push_back(Count(server->GetShareCount()));
        row.push_back(Count(server->GetSelectedShareCount()));
        row.push_back(Size(server->GetTotalDiskSpace(1)));
        row.push_back(Size(server->GetUsedDiskSpace(1)));
        row.push_back(Size(server->GetFreeDiskSpace(1)));
        row.push_back(Percent(server->GetFreeSpacePercent()));
        uint32_t status = 0;
        // The levels are tested against GetMinFreeSpacePercent, while the last cell shows
        // GetFreeSpacePercent, so a row can be coloured although the percentage shown lies above
        // the level. A total of zero skips both tests.
        if (server->GetTotalDiskSpace(0) && server->GetMinFreeSpacePercent() < m_DiskSpaceError)
            status = 5;
        else if (server->GetTotalDiskSpace(0) && server->GetMinFreeSpacePercent() < m_DiskSpaceWarning)
            status = 4;
        table.Rows.push_back(std::move(row));
        table.RowStatus.push_back(status);
    }
    return Write(table, format, path);
}

// Rows follow the server list and, within a server, its share list, so an earlier SortServers also
// decides the order of this report.
int TRV_NetEnumReporter::SaveShareList(const TRV_List<TRV_NetEnumServer*>* servers, uint32_t format, const char* path)
{
    if (!servers || !path || !*path)
        return 0;
    Table table;
    table.Title = "Network Shares";
    table.Columns.assign(std::begin(kShareColumns), std::end(kShareColumns));
    for (auto* node = servers->GetHead(); node; node = node->m_Next) {
        for (auto* share = node->m_Item->GetShareList()->GetHead(); share; share = share->m_Next)
            AddShareRows(share->m_Item, node->m_Item->GetHostName(), &table);
    }
    return Write(table, format, path);
}

// The single-server report puts the host name into the title; its rows have the same columns as
// the others.
int TRV_NetEnumReporter::SaveShareList(const TRV_NetEnumServer* server, uint32_t format, const char* path)
{
    if (!server || !path || !*path)
        return 0;
    Table table;
    table.Title = std::string(server->GetHostName()) + " - Network Shares";
    table.Columns.assign(std::begin(kShareColumns), std::end(kShareColumns));
    for (auto* share = server->GetShareList()->GetHead(); share; share = share->m_Next)
        AddShareRows(share->m_Item, server->GetHostName(), &table);
    return Write(table, format, path);
}

// For a flat list such as FillShareList produces. Its entries do not lead back to a server, so the
// host is taken from the path.
int TRV_NetEnumReporter::SaveShareList(const TRV_List<TRV_NetEnumShare*>* shares, uint32_t format, const char* path)
{
    if (!shares || !path || !*path)
        return 0;
    Table table;
    table.Title = "Network Shares";
    table.Columns.assign(std::begin(kShareColumns), std::end(kShareColumns));
    for (auto* node = shares->GetHead(); node; node = node->m_Next) {
        // The server is the first part of "//server/share".
        std::string host = node->m_Item->GetPath();
        // In "//nas/data" the next slash is at 5, so 3 characters from position 2 give "nas".
        // Without a further slash the count becomes huge and substr stops at the end of the text.
        // The size test is needed because substr throws when the start lies beyond the end.
        host = host.size() > 2 ? host.substr(2, host.find('/', 2) - 2) : std::string();
        AddShareRows(node->m_Item, host.c_str(), &table);
    }
    return Write(table, format, path);
}

// Plain text and CSV share WriteText, with the last argument choosing between them. An unknown
// code is logged and no file is written.
int TRV_NetEnumReporter::Write(const Table& table, uint32_t format, const char* path) const
{
    switch (format) {
    case kFormatHtml: return WriteHtml(table, path);
    case kFormatText: return WriteText(table, path, 0);
    case kFormatCsv: return WriteText(table, path, 1);
    case kFormatPdf: return WritePdf(table, path);
    case kFormatXlsx: return WriteXlsx(table, path);
    default:
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_NetEnumReporter::Write: invalid report format - %lu",
                   static_cast<unsigned long>(format));
        return 0;
    }
}

int TRV_NetEnumReporter::WriteHtml(const Table& table, const char* path) const
{
    // Indexed by row status: 4 is a pale yellow, 5 a pale red and 0 plain white.
    static const char* const kRowColors[] = {"#ffffff", "#f0fff0", "#ffffff", "#ffffff", "#ffffd0", "#ffe0e0"};
    std::string html = "<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>" +
                       TRV_XmlEscape(table.Title.c_str()) +
                       "</title>\n<style>body { font-family: Verdana, Arial, sans-serif; font-size: 12px; } "
                       "table { border-collapse: collapse; } th { background: #e0e0e0; text-align: left; } "
                       "th, td { border: 1px solid #b0b0b0; padding: 2px 6px; } td.n { text-align: right; }"
                       "</style>\n</head>\n<body>\n<h2>" +
                       TRV_XmlEscape(table.Title.c_str()) + "</h2>\n<p>" + TRV_XmlEscape(Generator().c_str()) + " - " +
                       TRV_XmlEscape(Now().c_str());
    // An empty address gets neither the link nor the dash before it.
    if (!m_ProductUrl.empty())
        html += " - <a href=\"" + TRV_XmlEscape(m_ProductUrl.c_str()) + "\">" + TRV_XmlEscape(m_ProductUrl.c_str()) + "</a>";
    html += "</p>\n<table>\n<tr>";
    for (const std::string& column : table.Columns)
        html += "<th>" + TRV_XmlEscape(column.c_str()) + "</th>";
    html += "</tr>\n";
    for (size_t r = 0; r < table.Rows.size(); ++r) {
        // A status beyond the six colours falls back to 0, so the lookup stays inside the array.
        uint32_t status = table.RowStatus[r] < 6 ? table.RowStatus[r] : 0;
        html += std::string("<tr style=\"background: ") + kRowColors[status] + "\">";
        // Sizes, counts and percentages get the class that aligns them to the right. Share names
        // and comments come from other machines, so their text is escaped before it enters the
        // markup.
        for (const Cell& cell : table.Rows[r])
            html += std::string(cell.IsNumber || cell.IsPercent ? "<td class=\"n\">" : "<td>") +
                    TRV_XmlEscape(cell.Text.c_str()) + "</td>";
        html += "</tr>\n";
    }
    html += "</table>\n<p>" + std::to_string(table.Rows.size()) + " row" + (table.Rows.size() == 1 ? "" : "s") +
            "</p>\n</body>\n</html>\n";
    return WriteFile(path, html, "TRV_NetEnumReporter::WriteHtml");
}

int TRV_NetEnumReporter::WriteText(const Table& table, const char* path, int csv) const
{
    std::string out;
    if (csv) {
        std::string line;
        for (const std::string& column : table.Columns) {
            // Testing for an empty line is enough here, because no column heading is empty.
            if (!line.empty())
                line += ',';
            TRV_CsvAppend(line, column.c_str());
        }
        out += line + "\n";
        for (const auto& row : table.Rows) {
            line.clear();
            for (size_t c = 0; c < row.size(); ++c) {
                // Goes by the index and not by an empty line, because the first cell may itself be
                // empty and the comma after it must still be written.
                if (c)
                    line += ',';
                char number[64];
                // CSV gets plain numbers for further calculation, so 1536 bytes are written as
                // 1536 and not as a formatted size. Percentages keep two decimals.
                if (row[c].IsNumber)
                    snprintf(number, sizeof(number), "%.0f", row[c].Number);
                else if (row[c].IsPercent)
                    snprintf(number, sizeof(number), "%.2f", row[c].Number);
                // The buffer is filled only for the two number kinds, so this condition has to
                // match the ones above.
                TRV_CsvAppend(line, row[c].IsNumber || row[c].IsPercent ? number : row[c].Text.c_str());
            }
            out += line + "\n";
        }
        return WriteFile(path, out, "TRV_NetEnumReporter::WriteCsv");
    }
    // Each column becomes as wide as its longest entry, heading included. This needs a full pass
    // over the rows before the first line can be written.
    std::vector<size_t> widths(table.Columns.size(), 0);
    for (size_t c = 0; c < table.Columns.size(); ++c)
        widths[c] = table.Columns[c].size();
    for (const auto& row : table.Rows)
        for (size_t c = 0; c < row.size() && c < widths.size(); ++c)
            widths[c] = std::max(widths[c], row[c].Text.size());
    out += Generator() + "\n" + table.Title + "\n" + Now() + "\n\n";
    // Pads each cell to its column width plus two spaces: "nas" in a column of width 10 is
    // followed by 9. The std::min keeps the unsigned subtraction from wrapping if a cell is longer
    // than its column. The last cell gets no padding, so lines do not end in spaces.
    auto addLine = [&](const std::vector<std::string>& cells) {
        std::string line;
        for (size_t c = 0; c < cells.size(); ++c) {
            line += cells[c];
            if (c + 1 < cells.size())
                line += std::string(widths[c] - std::min(widths[c], cells[c].size()) + 2, ' ');
        }
        out += line + "\n";
    };
    addLine(table.Columns);
    // A line of dashes under the headings, each group as wide as its column.
    std::vector<std::string> rule;
    for (size_t width : widths)
        rule.emplace_back(width, '-');
    addLine(rule);
    for (const auto& row : table.Rows) {
        std::vector<std::string> cells;
        for (const Cell& cell : row)
            cells.push_back(cell.Text);
        addLine(cells);
    }
    return WriteFile(path, out, "TRV_NetEnumReporter::WriteText");
}

int TRV_NetEnumReporter::WritePdf(const Table& table, const char* path) const
{
    TRV_PdfDocument document;
    document.SetHeaderLeft(table.Title.c_str());
    document.SetHeaderRight(Now().c_str());
    document.SetFooterLeft(Generator().c_str());
    document.SetFooterRight(m_ProductUrl.c_str());
    if (!document.Init(1, table.Title.c_str(), Generator().c_str(), "network", "DejaVu Sans", "DejaVu Sans")) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_NetEnumReporter::WritePdf: Cannot init PDF document.");
        return 0;
    }
    TRV_PdfTable pdf(&document, table.Title.c_str(), TRV_PDF_TABLE_REPEAT_HEADER);
    // Every later step is joined with "ok &&", so after the first failure the remaining calls are
    // skipped while the loops simply run out.
    int ok = pdf.OpenHeader(18);
    // The first column passes 0, the next three 90 and the others 64. In share reports the 90s go
    // to server, description and access, and the 64s to the sizes and the percentage.
    for (size_t c = 0; c < table.Columns.size(); ++c)
        ok = ok && pdf.AddColumn(c == 0 ? 0 : (c < 4 ? 90 : 64), table.Columns[c].c_str());
    ok = ok && pdf.CloseHeader();
    for (const auto& row : table.Rows) {
        ok = ok && pdf.OpenRow();
        for (const Cell& cell : row)
            ok = ok && pdf.AddDataText(cell.Text.c_str());
        ok = ok && pdf.CloseRow();
    }
    ok = ok && pdf.Close();
    uint32_t error = 0;
    // Save is not tried on a table that failed; the error code in the log is then still 0, which
    // tells such a failure from one reported by Save.
    if (!ok || !document.Save(path, &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_NetEnumReporter::WritePdf: Cannot save PDF document (ERR:%lu) - %s",
                   static_cast<unsigned long>(error), path);
        return 0;
    }
    return 1;
}

int TRV_NetEnumReporter::WriteXlsx(const Table& table, const char* path) const
{
    TRV_XlsWorkbook workbook;
    uint32_t error = 0;
    tagTRV_XLS_REPORT_FORMATS formats{};
    // Stops before any sheet is added if the file or the cell formats cannot be made, and discards
    // the workbook.
    if (!workbook.Create(path, &error) || !workbook.AddReportFormats(&formats)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_NetEnumReporter::WriteXlsx: Cannot create workbook (ERR:%lu) - %s",
                   static_cast<unsigned long>(error), path);
        workbook.Discard();
        return 0;
    }
    TRV_XlsWorksheet* sheet = workbook.AddWorksheet("Network Report");
    if (!sheet) {
        workbook.Discard();
        return 0;
    }
    // The first column holds the share path or server name and gets more room than the rest.
    sheet->SetColumn(0, 0, 40);
    sheet->SetColumn(1, static_cast<uint16_t>(table.Columns.size()), 16);
    // Row 0 holds the product, row 1 the title, row 2 stays empty, row 3 has the headings and the
    // data starts in row 4.
    uint32_t row = 0;
    sheet->WriteString(row++, 0, Generator().c_str(), formats.Title);
    sheet->WriteString(row++, 0, table.Title.c_str(), formats.Heading);
    ++row;
    for (size_t c = 0; c < table.Columns.size(); ++c)
        sheet->WriteString(row, static_cast<uint16_t>(c), table.Columns[c].c_str(), formats.ColumnTitle);
    ++row;
    for (size_t r = 0; r < table.Rows.size(); ++r, ++row) {
        // The last data row uses its own set of formats, so it has to be known before its cells
        // are written.
        const bool last = r + 1 == table.Rows.size();
        for (size_t c = 0; c < table.Rows[r].size(); ++c) {
            const Cell& cell = table.Rows[r][c];
            // Stores real numbers and not the display text, so that the sheet can sort and add
            // them up. Percentages use the decimal formats, and everything else is written as a
            // string.
            if (cell.IsNumber)
                sheet->WriteNumber(row, static_cast<uint16_t>(c), cell.Number, last ? formats.NumberLast : formats.Number);
            else if (cell.IsPercent)
                sheet->WriteNumber(row, static_cast<uint16_t>(c), cell.Number, last ? formats.DecimalLast : formats.Decimal);
            else
                sheet->WriteString(row, static_cast<uint16_t>(c), cell.Text.c_str(), last ? formats.TextLast : formats.Text);
        }
    }
    // The result of Close decides the outcome, since a failure at this point means the report was
    // not saved.
    if (!workbook.Close(&error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_NetEnumReporter::WriteXlsx: Cannot save workbook (ERR:%lu) - %s",
                   static_cast<unsigned long>(error), path);
        return 0;
    }
    return 1;
}
