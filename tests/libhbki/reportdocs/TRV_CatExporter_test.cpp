#include "reportdocs/TRV_CatExporter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/CsvRows.h"
#include "support/ExportTestSupport.h"
#include "support/PythonRunner.h"
#include "support/TempDir.h"

namespace {

// A category table whose records live in the fixture.
class CatTable {
public:
    explicit CatTable(const std::vector<std::pair<std::string, std::pair<uint32_t, uint64_t>>>& categories)
    {
        m_Names.reserve(categories.size());
        m_Records.reserve(categories.size());
        for (const auto& c : categories) {
            m_Names.push_back(c.first);
            m_Records.push_back({});
            m_Records.back().Files = c.second.first;
            m_Records.back().Space = c.second.second;
        }
        for (size_t i = 0; i < m_Records.size(); ++i) {
            m_Records[i].Name = m_Names[i].data();
            m_Table.AddItem(&m_Records[i], m_Names[i].c_str());
        }
    }
    TRV_CategoryTable* Get() { return &m_Table; }

private:
    std::vector<std::string> m_Names;
    std::vector<tagTRV_CLS_CATEGORY> m_Records;
    TRV_CategoryTable m_Table;
};

const std::string kCatExpHostile = "<b>&\"x\",y.txt";

}  // namespace

TEST(CatExporter, EveryFormatReadsBackWithAHostileName)
{
    CatTable table({{kCatExpHostile, {3, 3000}}, {"R&D", {1, 1000}}});
    TRV_CatExporter exporter(nullptr, nullptr, 0, 0, 4, 4000);
    TempDir dir;
    for (uint32_t format : {0u, 1u, 2u, 5u, 6u, 16u, 21u})
        ASSERT_EQ(exporter.ExportCategories(table.Get(), "Types & <Kinds>", format,
                                            (dir / ("c." + std::to_string(format) + (format == 16 ? ".xlsx" : ""))).c_str()),
                  1)
            << format;

    EXPECT_EQ(RunTool({"xmllint", "--xpath", "string(/categories/category[1]/name)", dir / "c.5"}),
              kCatExpHostile + "\n");
    EXPECT_EQ(RunTool({"xmllint", "--xpath", "string(/categories/category[1]/percent)", dir / "c.5"}), "75.00\n");
    EXPECT_EQ(RunTool({"xmllint", "--html", "--noout", dir / "c.0"}), "");
    const std::string html = ReadWholeFile(dir / "c.0");
    EXPECT_NE(html.find("<div class='caption'>2 File Categories</div>"), std::string::npos);
    EXPECT_NE(html.find("<title>Types &amp; &lt;Kinds&gt;</title>"), std::string::npos);
    EXPECT_NE(html.find("style='width: 75px;'"), std::string::npos);

    bool ok = false;
    const CsvTable rows = ReadCsvRows(dir / "c.2", {}, &ok);
    ASSERT_TRUE(ok);
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[2], (std::vector<std::string>{"2 File Categories"}));
    EXPECT_EQ(rows[4], (std::vector<std::string>{kCatExpHostile, "3", "3000", "75.00%"}));
    EXPECT_EQ(rows[5], (std::vector<std::string>{"R&D", "1", "1000", "25.00%"}));

    const std::string json = RunPython("import json,sys\nd=json.load(open(sys.argv[1]))\n"
                                       "print(d['title'], '|', d['categories'][0]['name'], d['categories'][1]['size'])\n",
                                       {dir / "c.21"});
    EXPECT_EQ(json, "Types & <Kinds> | " + kCatExpHostile + " 1000 Bytes\n");

    const XlsxBook book = ReadXlsx(dir / "c.16.xlsx");
    ASSERT_TRUE(book.Read);
    EXPECT_EQ(book.Text("File Categories", 5, 1), kCatExpHostile);
    EXPECT_EQ(book.Text("File Categories", 6, 4), "25");
    EXPECT_NE(ZipMember(dir / "c.16.xlsx", "xl/charts/chart1.xml").find("pieChart"), std::string::npos);

    const std::string pdf = PdfText(dir / "c.6");
    EXPECT_NE(pdf.find("Types & <Kinds> Table"), std::string::npos);
    EXPECT_NE(pdf.find(kCatExpHostile), std::string::npos);
}

TEST(CatExporter, EmptyTablesFileCountSharesAndUnknownFormats)
{
    CatTable empty({});
    TRV_CatExporter exporter(nullptr, nullptr, 1, 1, 0, 0);
    TempDir dir;
    ASSERT_EQ(exporter.ExportCategories(empty.Get(), "Empty", 1, (dir / "e.txt").c_str()), 1);
    EXPECT_NE(ReadWholeFile(dir / "e.txt").find("\n0 File Categories\n"), std::string::npos);
    ASSERT_EQ(exporter.ExportCategories(empty.Get(), "Empty", 6, (dir / "e.pdf").c_str()), 1);
    EXPECT_EQ(PdfPageCount(dir / "e.pdf") >= 0, true);
    ASSERT_EQ(exporter.ExportCategories(empty.Get(), "Empty", 16, (dir / "e.xlsx").c_str()), 1);
    EXPECT_EQ(ZipMember(dir / "e.xlsx", "xl/charts/chart1.xml"), "");

    CatTable one({{"Only", {2, 0}}});
    TRV_CatExporter byFiles(nullptr, nullptr, 1, 1, 4, 0);
    ASSERT_EQ(byFiles.ExportCategories(one.Get(), "One", 1, (dir / "o.txt").c_str()), 1);
    EXPECT_NE(ReadWholeFile(dir / "o.txt").find("1 File Category\n\nOnly 2 0 Bytes 50.00%"), std::string::npos);

    EXPECT_EQ(exporter.ExportCategories(one.Get(), "One", 3, (dir / "o.qrp").c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "o.qrp"));
}
