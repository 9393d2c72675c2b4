// The disk space report as a user gets it from the real harbrook program:
// an analysis of a tree several levels below "/" saved in every format,
// each document read back with a real parser (Python's csv, html.parser
// and ElementTree, pdftotext, openpyxl) and checked for what was analysed:
// the tree's subdirectories and files down to the default depth, counted
// from the tree and not from "/"; unknown birth times and owners shown as
// unknown, known owners by name.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "cli/CliTestSupport.h"
#include "cli/ProgramRunner.h"
#include "fs/TRV_Users.h"
#include "support/CommandOutput.h"
#include "support/CsvRows.h"
#include "support/ExportTestSupport.h"
#include "support/PythonRunner.h"
#include "support/TempDir.h"
#include "text/TRV_Utf8.h"

namespace {

namespace fs = std::filesystem;

// The tree, three levels of directories below the analysed one:
//   top.txt, alpha/one.dat, alpha/inner/two.dat, alpha/inner/deep/four.dat,
//   beta/three.dat
// With the default three report levels the sections are the tree, alpha,
// beta and alpha/inner; "deep" shows as an entry of inner, four.dat not.
const char* const kShown[] = {"top.txt", "alpha", "beta", "one.dat", "inner", "two.dat", "deep", "three.dat"};

class SizeReportProgramTest : public ProgramTest {
protected:
    SizeReportProgramTest()
    {
        m_Tree = m_Dir / "data/projects/tree";
        Write("top.txt", 4000);
        Write("alpha/one.dat", 3000);
        Write("alpha/inner/two.dat", 2000);
        Write("alpha/inner/deep/four.dat", 1000);
        Write("beta/three.dat", 500);
        m_Out = m_Dir / "out";
        fs::create_directories(m_Out);
    }

    void Write(const std::string& name, size_t size)
    {
        const fs::path path = fs::path(m_Tree) / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << std::string(size, 'x');
    }

    // Analyses the tree saving one report with the option; the file's path.
    std::string Save(const std::string& option, const std::string& name, std::vector<std::string> extra = {})
    {
        const std::string path = m_Out + "/" + name;
        std::vector<std::string> args = {"-analyze", "-dir", m_Tree, option, path};
        args.insert(args.end(), extra.begin(), extra.end());
        ProgramResult result = Run(args);
        EXPECT_EQ(result.ExitCode, 0) << result.Output;
        EXPECT_TRUE(fs::exists(path)) << result.Output;
        return path;
    }

    // Checks that the names seen hold every entry the default depth shows and
    // nothing below it.
    static void ExpectTreeShown(const std::set<std::string>& names, const std::string& format)
    {
        SCOPED_TRACE(format);
        for (const char* name : kShown)
            EXPECT_TRUE(names.count(name)) << name;
        EXPECT_FALSE(names.count("four.dat")) << "a fourth level is below the default depth";
    }

    std::string m_Tree;
    std::string m_Out;
};

TEST_F(SizeReportProgramTest, EveryFormatShowsTheAnalysedTree)
{
    // CSV, split by Python's csv module: one section per directory, headed
    // by its full path (one field); the first is the tree itself, none
    // above it. Entries carry the name in their last field.
    {
        const std::string csv = Save("-save_csv_report", "r.csv");
        bool ok = false;
        const CsvTable rows = ReadCsvRows(csv, {}, &ok);
        ASSERT_TRUE(ok);
        size_t start = 0;
        while (start < rows.size() && (rows[start].empty() || rows[start][0] != "File Filter"))
            ++start;
        ASSERT_LT(start, rows.size());
        std::vector<std::string> sections;
        std::set<std::string> names;
        for (size_t i = start + 1; i < rows.size(); ++i) {
            const std::vector<std::string>& row = rows[i];
            if (row.size() == 1) {
                sections.push_back(row[0]);
            } else if (row.size() > 5 && row[0] == "Type") {
                // Each section's columns are named above its rows.
                EXPECT_EQ(rows[i - 2].size(), 1u) << i;
                EXPECT_EQ(row.back(), "Name");
            } else if (row.size() > 5) {
                names.insert(row.back());
                // The detailed rows' creation time: the file system's birth
                // time, or NA where it keeps none - never the epoch.
                EXPECT_TRUE(row[5] == "NA" || row[5].rfind("20", 0) == 0) << row[0];
            }
        }
        const std::vector<std::string> expected = {m_Tree, m_Tree + "/alpha", m_Tree + "/alpha/inner",
                                                   m_Tree + "/beta"};
        EXPECT_EQ(std::set<std::string>(sections.begin(), sections.end()),
                  std::set<std::string>(expected.begin(), expected.end()));
        ASSERT_FALSE(sections.empty());
        EXPECT_EQ(sections.front(), m_Tree);
        ExpectTreeShown(names, "CSV");
        EXPECT_FALSE(names.count("data")) << "the directories above the input are no entries";
    }

    // HTML: the text of the table cells and captions as html.parser reads
    // them.
    {
        const std::string html = Save("-save_html_report", "r.html");
        static const char kScript[] = R"PY(
import sys
from html.parser import HTMLParser
class P(HTMLParser):
    def __init__(self):
        super().__init__(); self.stack = []; self.cell = None; self.caption = None
    def handle_starttag(self, tag, attrs):
        d = dict(attrs)
        if tag == 'td': self.cell = ''
        if tag == 'div' and d.get('class') == 'caption': self.caption = ''
    def handle_endtag(self, tag):
        if tag == 'td' and self.cell is not None: print('C\t' + self.cell.strip()); self.cell = None
        if tag == 'div' and self.caption is not None: print('H\t' + self.caption.strip()); self.caption = None
    def handle_data(self, data):
        if self.cell is not None: self.cell += data
        if self.caption is not None: self.caption += data
P().feed(open(sys.argv[1], encoding='utf-8').read())
)PY";
        bool ok = false;
        const std::string out = RunPython(kScript, {html}, &ok);
        ASSERT_TRUE(ok) << out;
        std::set<std::string> cells;
        std::vector<std::string> captions;
        size_t start = 0;
        while (start < out.size()) {
            const size_t end = out.find('\n', start);
            const std::string line = out.substr(start, end - start);
            start = end == std::string::npos ? out.size() : end + 1;
            if (line.rfind("C\t", 0) == 0)
                cells.insert(line.substr(2));
            else if (line.rfind("H\t", 0) == 0)
                captions.push_back(line.substr(2));
        }
        ExpectTreeShown(cells, "HTML");
        EXPECT_TRUE(std::find(captions.begin(), captions.end(), m_Tree) != captions.end());
        EXPECT_TRUE(std::find(captions.begin(), captions.end(), m_Tree + "/alpha/inner") != captions.end());
        EXPECT_TRUE(std::find(captions.begin(), captions.end(), "File System") == captions.end());
        EXPECT_TRUE(std::find(captions.begin(), captions.end(), "/") == captions.end());
        // The summary's processed figures are the analysis's own.
        EXPECT_TRUE(cells.count("Processed Files:"));
        const std::string text = ReadWholeFile(html);
        EXPECT_TRUE(Has(text, "Processed Files:</td><td class='fvalue'>5</td>")) << "five files processed";
        EXPECT_TRUE(Has(text, "Processed Space:</td><td class='fvalue'>10.25 KB</td>")) << "10500 bytes";
        // As a date ("1970/01/01", "01-Jan-1970"), not a figure that holds
        // those digits (a rate of 19,703 files a second).
        EXPECT_FALSE(Has(text, "1970/") || Has(text, "-1970")) << "no birth time shows as the epoch";
        // Owners were not collected: the one placeholder.
        EXPECT_TRUE(Has(text, "<td class='uname'>NA</td>"));
        EXPECT_FALSE(Has(text, "---"));
    }

    // Text.
    {
        const std::string text = ReadWholeFile(Save("-save_text_report", "r.txt"));
        std::set<std::string> names;
        for (const char* name : kShown) {
            if (Has(text, std::string(" - ") + name + "\n"))
                names.insert(name);
        }
        if (Has(text, " - four.dat\n"))
            names.insert("four.dat");
        ExpectTreeShown(names, "text");
        EXPECT_TRUE(Has(text, "\n" + m_Tree + "\n"));
        EXPECT_FALSE(Has(text, "\n/\n")) << "no section for the root";
    }

    // XML: nested dir elements and file elements, parsed by ElementTree.
    {
        const std::string xml = Save("-save_xml_report", "r.xml");
        static const char kScript[] = R"PY(
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
for d in root.iter('dir'):
    print('D\t' + d.get('name') + '\t' + (d.get('cdate') or '-'))
for f in root.iter('file'):
    print('F\t' + (f.text or '') + '\t' + (f.get('cdate') or '-'))
)PY";
        bool ok = false;
        const std::string out = RunPython(kScript, {xml}, &ok);
        ASSERT_TRUE(ok) << out;
        std::set<std::string> names;
        size_t start = 0;
        while (start < out.size()) {
            const size_t end = out.find('\n', start);
            const std::string line = out.substr(start, end - start);
            start = end == std::string::npos ? out.size() : end + 1;
            if (line.size() < 2)
                continue;
            const size_t tab = line.find('\t', 2);
            const std::string name = line.substr(2, tab - 2);
            const std::string created = line.substr(tab + 1);
            names.insert(name);
            EXPECT_TRUE(created == "-" || created == "NA" || created.rfind("20", 0) == 0) << line;
        }
        ExpectTreeShown(names, "XML");
        EXPECT_TRUE(names.count(m_Tree)) << "the top element is the analysed directory";
    }

    // PDF, as pdftotext lays it out.
    {
        const std::string text = PdfText(Save("-save_pdf_report", "r.pdf"));
        std::set<std::string> names;
        for (const char* name : kShown) {
            if (Has(text, name))
                names.insert(name);
        }
        if (Has(text, "four.dat"))
            names.insert("four.dat");
        ExpectTreeShown(names, "PDF");
        EXPECT_TRUE(Has(text, m_Tree));
        EXPECT_FALSE(Has(text, "1970"));
    }

    // XLSX, as openpyxl reads it: the "Results" sheet's name cells.
    {
        const XlsxBook book = ReadXlsx(Save("-save_xlsx_report", "r.xlsx"));
        ASSERT_TRUE(book.Read);
        std::set<std::string> names;
        auto sheet = book.Sheets.find("Results");
        ASSERT_NE(sheet, book.Sheets.end());
        for (const auto& [position, cell] : sheet->second) {
            if (position.second == 2)
                names.insert(cell.Value);
        }
        ExpectTreeShown(names, "XLSX");
        EXPECT_FALSE(book.RowsWith("Results", 1, m_Tree).empty()) << "a block headed by the analysed directory";
        EXPECT_TRUE(book.RowsWith("Results", 1, "/").empty());
    }
}

// Levels count from each input; the level option takes a positive number.
TEST_F(SizeReportProgramTest, LevelsCountFromTheInputs)
{
    // One level: the tree's own section with its entries, nothing deeper.
    const std::string text = ReadWholeFile(Save("-save_text_report", "one.txt", {"-levels", "1"}));
    EXPECT_TRUE(Has(text, "\n" + m_Tree + "\n")) << text;
    EXPECT_TRUE(Has(text, " - alpha\n")) << text;
    EXPECT_FALSE(Has(text, "\n" + m_Tree + "/alpha\n")) << text;

    // Two inputs: one section each, their common parent none.
    const std::string other = m_Dir / "data/other";
    fs::create_directories(other + "/sub");
    std::ofstream(other + "/sub/five.dat") << "12345";
    ProgramResult both = Run({"-analyze", "-dir", m_Tree + "/alpha", other, "-save_text_report", m_Out + "/two.txt"});
    ASSERT_EQ(both.ExitCode, 0) << both.Output;
    const std::string two = ReadWholeFile(m_Out + "/two.txt");
    EXPECT_TRUE(Has(two, "\n" + m_Tree + "/alpha\n")) << two;
    EXPECT_TRUE(Has(two, "\n" + other + "\n")) << two;
    EXPECT_TRUE(Has(two, "\n" + other + "/sub\n")) << two;
    EXPECT_FALSE(Has(two, "\n" + m_Dir.Path() + "/data\n")) << two;

    for (const std::string value : {"0", "x", "-2", ""}) {
        ProgramResult bad = Run({"-analyze", "-dir", m_Tree, "-levels", value, "-save_text_report", m_Out + "/bad.txt"});
        EXPECT_EQ(bad.ExitCode, 1) << value << "\n" << bad.Output;
        EXPECT_TRUE(Has(bad.Output, "-levels")) << bad.Output;
        EXPECT_FALSE(fs::exists(m_Out + "/bad.txt"));
    }
}

// Owners collected (-show_users) are shown by name, a uid without a name by
// its number; one placeholder where none is known.
TEST_F(SizeReportProgramTest, OwnersAreResolved)
{
    char self[256] = {};
    ASSERT_EQ(TRV_GetUserNameFromId(geteuid(), self, sizeof(self)), 1);
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_EQ(lchown((m_Tree + "/beta/three.dat").c_str(), 54321, 54321), 0);
    }
    const std::string csv = Save("-save_csv_report", "owners.csv", {"-show_users"});
    bool ok = false;
    std::string out;
    for (const std::vector<std::string>& row : ReadCsvRows(csv, {}, &ok)) {
        if (row.size() > 8)
            out += row[row.size() - 1] + "\t" + row[row.size() - 2] + "\n";
    }
    ASSERT_TRUE(ok) << out;
    EXPECT_TRUE(Has(out, "top.txt\t" + std::string(self) + "\n")) << out;
    if (root) {
        EXPECT_TRUE(Has(out, "three.dat\t54321\n")) << out;
    }
    const std::string html = ReadWholeFile(Save("-save_html_report", "owners.html", {"-show_users"}));
    EXPECT_TRUE(Has(html, "<td class='uname'>" + std::string(self) + "</td>"));
}

}  // namespace

// The texts of the report files: pdftotext reads the PDF's text map without
// a warning and finds the names in it; a name that is not UTF-8 goes into
// the CSV and text files with the report database's reversible escape (the
// files are valid UTF-8, and unescaping gives the name's bytes back).
TEST_F(SizeReportProgramTest, ReportTextsReadCleanly)
{
    const std::string latin1 = "caf\xE9.dat";
    const std::string utf8 = "h\xC3\xA4us\xC3\xA9r.dat";
    Write(latin1, 700);
    Write(utf8, 600);

    const std::string pdf = Save("-save_pdf_report", "texts.pdf");
    const std::string warnings = CommandOutput("pdftotext -enc UTF-8 '" + pdf + "' /dev/null 2>&1");
    EXPECT_EQ(warnings, "");
    const std::string text = PdfText(pdf);
    EXPECT_TRUE(Has(text, utf8)) << text;
    EXPECT_TRUE(Has(text, "top.txt"));

    const std::string escaped = TRV_Utf8EscapeBytes(latin1.c_str());
    ASSERT_NE(escaped, latin1);
    bool ok = false;
    // Python reads the CSV as strict UTF-8 and gives back every field.
    std::string fields;
    for (const std::vector<std::string>& row : ReadCsvRows(Save("-save_csv_report", "texts.csv"),
                                                           {.StrictUtf8 = true}, &ok)) {
        for (const std::string& cell : row)
            fields += cell + "\n";
    }
    ASSERT_TRUE(ok) << fields;
    std::string back;
    for (size_t start = 0; start < fields.size();) {
        const size_t end = fields.find('\n', start);
        std::string cell = fields.substr(start, end - start);
        start = end == std::string::npos ? fields.size() : end + 1;
        if (cell.find(escaped) == std::string::npos)
            continue;
        TRV_Utf8UnescapeBytes(cell.data());
        back = cell.c_str();
    }
    EXPECT_TRUE(Has(back, latin1)) << fields;
    EXPECT_TRUE(Has(fields, utf8));

    const std::string plain = ReadWholeFile(Save("-save_text_report", "texts.txt"));
    EXPECT_TRUE(Has(plain, escaped));
    EXPECT_FALSE(Has(plain, latin1));
    EXPECT_TRUE(Has(plain, utf8));
}

namespace {

// A directory with more entries than a report shows of one (20 unless the
// user changes it) says how many it shows of how many, below its table in
// HTML, its list in text and its block in XLSX; a directory that shows all
// says nothing.
TEST_F(SizeReportProgramTest, ADirectoryTableCutByTheEntryLimitSaysSo)
{
    for (int i = 0; i < 25; ++i)
        Write("many/f" + std::to_string(i) + ".dat", static_cast<size_t>(100 + i));
    const std::string html = Save("-save_html_report", "cut.html");
    const std::string page = ReadWholeFile(html);
    const size_t caption = page.find(m_Tree + "/many</a>");
    ASSERT_NE(caption, std::string::npos) << page;
    const size_t note = page.find("<p>20 of 25 entries</p>", caption);
    ASSERT_NE(note, std::string::npos) << page;
    EXPECT_LT(page.find("</table>", caption), note);
    EXPECT_EQ(page.find("entries</p>", note + 20), std::string::npos) << "only one directory is cut";

    const std::string text = ReadWholeFile(Save("-save_text_report", "cut.txt"));
    const size_t section = text.find("\n" + m_Tree + "/many\n");
    ASSERT_NE(section, std::string::npos) << text;
    const size_t line = text.find("\n20 of 25 entries\n", section);
    ASSERT_NE(line, std::string::npos) << text;
    const std::regex cut("\n[0-9]+ of [0-9]+ entries\n");
    EXPECT_EQ(std::distance(std::sregex_iterator(text.begin(), text.end(), cut), std::sregex_iterator()), 1) << text;

    // XLSX: the row below the directory's block.
    const XlsxBook book = ReadXlsx(Save("-save_xlsx_report", "cut.xlsx"));
    ASSERT_TRUE(book.Read);
    const std::vector<int> heading = book.RowsWith("Results", 1, m_Tree + "/many");
    const std::vector<int> noted = book.RowsWith("Results", 1, "20 of 25 entries");
    ASSERT_EQ(heading.size(), 1u);
    ASSERT_EQ(noted.size(), 1u);
    // Heading, an empty row, the column titles and the 20 entries above it.
    EXPECT_EQ(noted[0], heading[0] + 23);
}

// The XML report of a directory cut by the entries per directory says so
// in a "cut" element, and the XML and CSV reports of one run keep the same
// largest files: 30 files of 100 to 3,000 bytes, two of them of one size at
// the cut, beside a subdirectory. The XML nests the subdirectory and counts
// file entries; the CSV's table counts it as one of its 20 rows.
TEST_F(SizeReportProgramTest, TheXmlReportSaysWhereItCutAndKeepsTheCsvFiles)
{
    for (int i = 1; i <= 30; ++i)
        Write("cut/f" + std::to_string(i), static_cast<size_t>(i * 100));
    Write("cut/g11", 1100);
    Write("cut/sub/big", 100000);
    const std::string dir = m_Tree + "/cut";
    const std::string xml = m_Out + "/cut.xml";
    const std::string csv = m_Out + "/cut.csv";
    ProgramResult result = Run({"-analyze", "-dir", dir, "-save_xml_report", xml, "-save_csv_report", csv});
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    bool ok = false;
    const std::string out = RunPython(R"(
import csv, sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot().find('dir')
print('xml', ' '.join(f.text for f in root.findall('file')))
print('subdirs', len(root.findall('dir')))
for cut in root.findall('cut'):
    print('cut', cut.get('entries'), cut.get('files'), cut.text)
rows = list(csv.reader(open(sys.argv[2], encoding='utf-8-sig')))
at = next(i for i, r in enumerate(rows) if r == [sys.argv[3]])
names, notes = [], []
for r in rows[at + 3:]:
    if not r:
        break
    if r[0] == 'FILE':
        names.append(r[-1])
    elif r[0] != 'DIR':
        notes.append(r[0])
print('csv', ' '.join(names))
print('notes', '|'.join(notes))
)",
                                      {xml, csv, dir}, &ok);
    ASSERT_TRUE(ok) << out;
    std::string largest;
    for (int i = 30; i >= 12; --i)
        largest += (largest.empty() ? "f" : " f") + std::to_string(i);
    // The XML's 20 files: the CSV's 19 and one of the two of 1,100 bytes.
    EXPECT_TRUE(out.find("xml " + largest + " f11\n") != std::string::npos ||
                out.find("xml " + largest + " g11\n") != std::string::npos)
        << out;
    EXPECT_NE(out.find("subdirs 1\n"), std::string::npos) << out;
    EXPECT_NE(out.find("cut 11 11 \xE2\x80\xA6 11 more entries, 11 files\n"), std::string::npos) << out;
    EXPECT_NE(out.find("csv " + largest + "\n"), std::string::npos) << out;
    EXPECT_NE(out.find("notes \xE2\x80\xA6 12 more entries, 12 files\n"), std::string::npos) << out;
}

// Where the 20-entry cut falls among files of one size, every format of one
// run keeps the same of them, the first by name, whatever order the
// directory lists them in: 30 files, 15 larger ones, 9 of 1,000 bytes
// (made out of name order) across the cut and 6 smaller ones.
TEST_F(SizeReportProgramTest, AtACutAmongEqualSizesEveryFormatKeepsTheSameFiles)
{
    for (int i = 0; i < 15; ++i)
        Write("equal/big" + std::to_string(i), static_cast<size_t>(2000 + i * 10));
    const std::string equal[] = {"eq-a.dat", "eq-b.dat", "eq-c.dat", "eq-d.dat", "eq-e.dat",
                                 "eq-f.dat", "eq-g.dat", "eq-h.dat", "eq-i.dat"};
    for (const int i : {8, 2, 6, 0, 4, 1, 7, 3, 5})
        Write("equal/" + equal[i], 1000);
    for (int i = 0; i < 6; ++i)
        Write("equal/small" + std::to_string(i), static_cast<size_t>(100 + i));
    const std::string dir = m_Tree + "/equal";
    const struct {
        const char* Option;
        const char* File;
    } formats[] = {{"-save_text_report", "eq.txt"}, {"-save_csv_report", "eq.csv"},
                   {"-save_html_report", "eq.html"}, {"-save_xml_report", "eq.xml"},
                   {"-save_xlsx_report", "eq.xlsx"}};
    std::vector<std::string> args = {"-analyze", "-dir", dir};
    for (const auto& format : formats)
        args.insert(args.end(), {format.Option, m_Out + "/" + format.File});
    ProgramResult result = Run(args);
    ASSERT_EQ(result.ExitCode, 0) << result.Output;
    const std::set<std::string> expected(std::begin(equal), std::begin(equal) + 5);
    for (const auto& format : formats) {
        SCOPED_TRACE(format.File);
        const std::string path = m_Out + "/" + format.File;
        std::set<std::string> kept;
        if (std::string(format.File).find(".xlsx") != std::string::npos) {
            const XlsxBook book = ReadXlsx(path);
            ASSERT_TRUE(book.Read);
            for (const std::string& name : equal) {
                for (int column = 0; column < 12; ++column) {
                    if (!book.RowsWith("Results", column, name).empty())
                        kept.insert(name);
                }
            }
        } else {
            const std::string text = ReadWholeFile(path);
            for (const std::string& name : equal) {
                if (text.find(name) != std::string::npos)
                    kept.insert(name);
            }
        }
        EXPECT_EQ(kept, expected);
    }
}

// Names a file system allows that a document format does not hold as they
// are: a line break, bytes that are no UTF-8 (two names that differ in one
// of them), a control character, the text of XLSX's escape of one. Each
// format keeps the name whole in the form it allows, and the two Latin-1
// names stay apart: XML, HTML and XLSX as the private-use character U+F700
// + byte, CSV and text the same (docs/reports.md), a line break as a line
// break (CSV quotes it); "_x000D_" reads as itself.
TEST_F(SizeReportProgramTest, OddNamesKeepWhatTheyAreInEveryFormat)
{
    Write("odd/caf\xE9", 10);
    Write("odd/caf\xE8", 20);
    Write("odd/two\nlines", 30);
    Write("odd/bell\x07", 40);
    // XLSX's own escape of a character (_xHHHH_) as literal text.
    Write("odd/lit_x000D_.txt", 50);
    const std::string dir = m_Tree + "/odd";
    const std::string lit = "lit_x000D_.txt";
    const std::string e9 = "caf\xEF\x9F\xA9";
    const std::string e8 = "caf\xEF\x9F\xA8";
    const std::string bell = "bell\xEF\x9C\x87";
    // How each format writes the control character and the line break: the
    // XML formats as above (HTML the line break as a reference), CSV as they
    // are (quoted), text as C escapes.
    struct Row {
        const char* Option;
        const char* Name;
        std::string Bell;
        std::string Lines;
    };
    const Row rows[] = {{"-save_xml_report", "odd.xml", bell, "two\nlines"},
                        {"-save_html_report", "odd.html", bell, "two&#10;lines"},
                        {"-save_xlsx_report", "odd.xlsx", bell, "two\nlines"},
                        {"-save_csv_report", "odd.csv", "bell\x07", "\"two\nlines\""},
                        {"-save_text_report", "odd.txt", "bell\\x07", "two\\nlines"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Option);
        const std::string path = m_Out + "/" + row.Name;
        ProgramResult result = Run({"-analyze", "-dir", dir, row.Option, path});
        ASSERT_EQ(result.ExitCode, 0) << result.Output;
        std::set<std::string> names;
        const std::string kind = fs::path(row.Name).extension();
        if (kind == ".xlsx") {
            // The texts as a spreadsheet program reads them: each "_xHHHH_"
            // the character HHHH (openpyxl leaves them as they are).
            bool ok = false;
            const std::string out = RunPython(R"(
import re, sys, zipfile, xml.etree.ElementTree as ET
ns = '{http://schemas.openxmlformats.org/spreadsheetml/2006/main}'
for si in ET.fromstring(zipfile.ZipFile(sys.argv[1]).read('xl/sharedStrings.xml')).iter(ns + 'si'):
    text = ''.join(t.text or '' for t in si.iter(ns + 't'))
    text = re.sub('_x([0-9A-Fa-f]{4})_', lambda m: chr(int(m.group(1), 16)), text)
    sys.stdout.buffer.write(text.encode('utf-8') + b'\0')
)",
                                              {path}, &ok);
            ASSERT_TRUE(ok) << out;
            for (size_t at = 0, end; (end = out.find('\0', at)) != std::string::npos; at = end + 1)
                names.insert(out.substr(at, end - at));
        } else if (kind == ".xml") {
            bool ok = false;
            const std::string out = RunPython(R"(
import sys, xml.etree.ElementTree as ET
for f in ET.parse(sys.argv[1]).iter('file'):
    sys.stdout.buffer.write(f.text.encode('utf-8') + b'\0')
)",
                                              {path}, &ok);
            ASSERT_TRUE(ok) << out;
            for (size_t at = 0, end; (end = out.find('\0', at)) != std::string::npos; at = end + 1)
                names.insert(out.substr(at, end - at));
        } else {
            const std::string text = ReadWholeFile(path);
            for (const std::string& name : {e9, e8, row.Bell, row.Lines, lit})
                if (text.find(name) != std::string::npos)
                    names.insert(name);
            EXPECT_EQ(text.find("\xEF\xBF\xBD"), std::string::npos) << "no U+FFFD in place of a byte";
        }
        for (const std::string& name : {e9, e8, row.Bell, row.Lines, lit})
            EXPECT_TRUE(names.count(name)) << row.Name << ": " << name;
    }
}

// The summary's "Processed Dirs" (HTML and PDF) counts the directories the
// scan walked: a link to a directory that is not followed, or a directory
// left out with -exclude_dir, is in neither count, so the two agree.
TEST_F(SizeReportProgramTest, ProcessedDirsMatchTheDirectoriesWalked)
{
    ASSERT_EQ(symlink("alpha", (m_Tree + "/to-alpha").c_str()), 0);
    struct Case {
        const char* Name;
        std::vector<std::string> Extra;
        int Dirs;  // the tree, alpha, inner, deep and beta, less the excluded
    };
    const Case cases[] = {
        {"a link not followed", {}, 5},
        {"an excluded directory", {"-exclude_dir", m_Tree + "/beta"}, 4},
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string base = "walked" + std::to_string(index++);
        const std::string dirs = std::to_string(c.Dirs);
        const std::string html = ReadWholeFile(Save("-save_html_report", base + ".html", c.Extra));
        EXPECT_TRUE(Has(html, "Total Dirs:</td><td class='fvalue'>" + dirs + "<")) << html;
        EXPECT_TRUE(Has(html, "Processed Dirs:</td><td class='fvalue'>" + dirs + "<")) << html;
        const std::string text = PdfText(Save("-save_pdf_report", base + ".pdf", c.Extra));
        const std::regex processed("Processed Dirs:\\s+" + dirs + "\\b");
        EXPECT_TRUE(std::regex_search(text, processed)) << text;
    }
}

}  // namespace
