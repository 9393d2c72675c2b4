// The rows of a CSV file as Python's csv module reads them (RFC 4180): the
// one CSV reader of the tests. Python sends every field back hex-encoded,
// so any byte survives the trip, bytes that are not UTF-8 included; a UTF-8
// mark at the start of the file is not part of the first field.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "support/PythonRunner.h"

struct CsvReadOptions {
    char Delimiter = ',';
    // Python's strict mode: a quote inside a plain field, text after a
    // closing quote or an unterminated quote is an error (ok false).
    bool Strict = false;
    // Rows without a field (blank lines) are left out.
    bool SkipEmptyRows = false;
    // Bytes that are not UTF-8 are an error (ok false), not read as they are.
    bool StrictUtf8 = false;
};

using CsvTable = std::vector<std::vector<std::string>>;

// ok (when given) is false when Python could not read the whole file.
inline CsvTable ReadCsvRows(const std::string& path, const CsvReadOptions& options = {}, bool* ok = nullptr)
{
    static const char kScript[] =
        "import csv,io,sys\n"
        "with open(sys.argv[1], newline='', encoding='utf-8', errors=sys.argv[4]) as f:\n"
        "    data = f.read()\n"
        "if data.startswith('\\ufeff'): data = data[1:]\n"
        "for row in csv.reader(io.StringIO(data, newline=''), delimiter=sys.argv[2], strict=sys.argv[3] == '1'):\n"
        "    print(' '.join(['x' + c.encode('utf-8', 'surrogateescape').hex() for c in row]))\n";
    CsvTable rows;
    const std::string output =
        RunPython(kScript,
                  {path, std::string(1, options.Delimiter), options.Strict ? "1" : "0",
                   options.StrictUtf8 ? "strict" : "surrogateescape"},
                  ok);
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> row;
        std::istringstream fields(line);
        std::string field;
        while (fields >> field) {
            std::string text;
            for (size_t i = 1; i + 1 < field.size(); i += 2)
                text.push_back(static_cast<char>(std::stoi(field.substr(i, 2), nullptr, 16)));
            row.push_back(text);
        }
        if (!row.empty() || !options.SkipEmptyRows)
            rows.push_back(row);
    }
    return rows;
}

// The same rows, one line per row with the fields joined by '|' and a line
// break inside a field written as "\n".
inline std::vector<std::string> ReadCsvLines(const std::string& path, char delimiter = ',')
{
    CsvReadOptions options;
    options.Delimiter = delimiter;
    std::vector<std::string> lines;
    for (const std::vector<std::string>& row : ReadCsvRows(path, options)) {
        std::string line;
        for (size_t i = 0; i < row.size(); ++i) {
            if (i)
                line += '|';
            for (char c : row[i])
                line += c == '\n' ? std::string("\\n") : std::string(1, c);
        }
        lines.push_back(line);
    }
    return lines;
}
