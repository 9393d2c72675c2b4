// Test helpers for written documents: the text of a PDF (pdftotext), a
// member of an XLSX package (unzip) and the cells of a workbook as
// openpyxl reads them. The paths are test temporaries; each helper runs
// the real tool and gives what it printed.
#pragma once

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "support/CommandOutput.h"
#include "support/PythonRunner.h"

// Standard output of a command whose arguments are single-quoted.
inline std::string RunTool(const std::vector<std::string>& argv)
{
    std::string line;
    for (const std::string& arg : argv) {
        std::string quoted = "'";
        for (char c : arg)
            quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        line += quoted + "' ";
    }
    return CommandOutput(line + "2>/dev/null");
}

// The text of a PDF laid out as on the page (a table row is one line).
inline std::string PdfText(const std::string& path)
{
    return RunTool({"pdftotext", "-layout", "-enc", "UTF-8", path, "-"});
}

inline int PdfPageCount(const std::string& path)
{
    const std::string info = RunTool({"pdfinfo", path});
    const size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : atoi(info.c_str() + at + 6);
}

inline size_t CountOf(const std::string& text, const std::string& what)
{
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++count;
    return count;
}

// One member of a ZIP package (an XLSX part such as "xl/workbook.xml").
inline std::string ZipMember(const std::string& path, const std::string& member)
{
    return RunTool({"unzip", "-p", path, member});
}

// A cell as openpyxl reads it: type 's' text, 'n' number, 'd' date-time
// (value "YYYY-MM-DD HH:MM:SS"); the number format of the cell.
struct XlsxCell {
    char Type;
    std::string Value;
    std::string NumberFormat;
};

// The sheets of a workbook in order, each a map of (row, column) counted
// from 0 to its cell; empty cells are left out.
struct XlsxBook {
    std::vector<std::string> SheetNames;
    std::map<std::string, std::map<std::pair<int, int>, XlsxCell>> Sheets;
    std::map<std::string, std::map<int, double>> ColumnWidths;
    std::map<std::string, std::string> Properties;
    bool Read = false;

    const XlsxCell* Cell(const std::string& sheet, int row, int column) const
    {
        auto s = Sheets.find(sheet);
        if (s == Sheets.end())
            return nullptr;
        auto c = s->second.find({row, column});
        return c == s->second.end() ? nullptr : &c->second;
    }
    std::string Text(const std::string& sheet, int row, int column) const
    {
        const XlsxCell* cell = Cell(sheet, row, column);
        return cell ? cell->Value : std::string();
    }
    // The rows of a sheet holding a cell with this text in a column.
    std::vector<int> RowsWith(const std::string& sheet, int column, const std::string& text) const
    {
        std::vector<int> rows;
        auto s = Sheets.find(sheet);
        if (s == Sheets.end())
            return rows;
        for (const auto& [position, cell] : s->second) {
            if (position.second == column && cell.Value == text)
                rows.push_back(position.first);
        }
        return rows;
    }
};

inline XlsxBook ReadXlsx(const std::string& path)
{
    static const char kScript[] = R"PY(
import sys, datetime, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
def esc(v): return str(v).replace('\\', '\\\\').replace('\t', '\\t').replace('\n', '\\n')
p = wb.properties
for k in ('title', 'subject', 'creator', 'category', 'keywords'):
    print('P\t%s\t%s' % (k, esc(getattr(p, k) or '')))
for ws in wb.worksheets:
    print('S\t%s' % esc(ws.title))
    for key, dim in ws.column_dimensions.items():
        for c in range(dim.min or 0, (dim.max or 0) + 1):
            if dim.width: print('W\t%d\t%s' % (c - 1, dim.width))
    for row in ws.iter_rows():
        for c in row:
            if c.value is None: continue
            if isinstance(c.value, datetime.datetime): t, v = 'd', c.value.strftime('%Y-%m-%d %H:%M:%S')
            elif isinstance(c.value, (int, float)): t, v = 'n', repr(c.value)
            else: t, v = 's', c.value
            print('C\t%d\t%d\t%s\t%s\t%s' % (c.row - 1, c.column - 1, t, esc(c.number_format), esc(v)))
print('END')
)PY";
    XlsxBook book;
    const std::string out = RunPython(kScript, {path});
    auto unescape = [](const std::string& text) {
        std::string result;
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\\' && i + 1 < text.size()) {
                const char next = text[++i];
                result += next == 't' ? '\t' : next == 'n' ? '\n' : next;
            } else {
                result += text[i];
            }
        }
        return result;
    };
    std::string sheet;
    size_t start = 0;
    while (start < out.size()) {
        size_t end = out.find('\n', start);
        if (end == std::string::npos)
            end = out.size();
        const std::string line = out.substr(start, end - start);
        start = end + 1;
        std::vector<std::string> parts;
        size_t from = 0;
        for (size_t tab = line.find('\t'); tab != std::string::npos; tab = line.find('\t', from)) {
            parts.push_back(line.substr(from, tab - from));
            from = tab + 1;
        }
        parts.push_back(line.substr(from));
        if (parts[0] == "END") {
            book.Read = true;
        } else if (parts[0] == "P" && parts.size() == 3) {
            book.Properties[parts[1]] = unescape(parts[2]);
        } else if (parts[0] == "S" && parts.size() == 2) {
            sheet = unescape(parts[1]);
            book.SheetNames.push_back(sheet);
            book.Sheets[sheet];
        } else if (parts[0] == "W" && parts.size() == 3) {
            book.ColumnWidths[sheet][atoi(parts[1].c_str())] = atof(parts[2].c_str());
        } else if (parts[0] == "C" && parts.size() == 6) {
            book.Sheets[sheet][{atoi(parts[1].c_str()), atoi(parts[2].c_str())}] =
                XlsxCell{parts[3][0], unescape(parts[5]), unescape(parts[4])};
        }
    }
    return book;
}
