#include "engine/TRV_ExportSummary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "containers/TRV_StringList.h"
#include "engine/TRV_ExportSink.h"
#include "engine/TRV_ExportValueSection.h"
#include "engine/TRV_SummaryCharts.h"
#include "reports/TRV_HbkReportInfo.h"
#include "threads/TRV_ProgressObj.h"

namespace {

class Progress : public TRV_ProgressObj {
public:
    std::vector<uint32_t> Steps;
    uint32_t GetProgress() override { return Steps.empty() ? 0 : Steps.back(); }
    void SetProgress(uint32_t progress) override { Steps.push_back(progress); }
    uint32_t GetProcessStatus() override { return 0; }
    const char* GetStatusString() override { return ""; }
};

// Three charts: mode 0 gives 25 categories, mode 1 none (left out), mode 17
// one; the space of category i is 10 x (i + 1), its files i + 1.
class ExportSummaryCharts : public ::testing::Test {
protected:
    void SetUp() override
    {
        TRV_SummaryCharts::Add(&m_Charts, 0, "File Extension", "Test");
        TRV_SummaryCharts::Add(&m_Charts, 1, "File Category", "Test");
        TRV_SummaryCharts::Add(&m_Charts, 17, "Top Directory", "Test");
        m_Run.ClassName = "Test";
        m_Run.Limit = 20;
        m_Run.Progress = &m_Progress;
    }
    void TearDown() override { TRV_SummaryCharts::Clear(&m_Charts); }

    int Run(int failingSection = -1)
    {
        m_Sections.clear();
        return TRV_ExportSummary::ExportCharts(
            &m_Charts, m_Run,
            [this](uint32_t mode, TRV_List<uint64_t>* space, TRV_List<uint64_t>* files, uint64_t* totalSpace,
                   uint64_t* totalFiles) {
                ++m_Classified;
                const int count = mode == 0 ? 25 : mode == 17 ? 1 : 0;
                for (int i = count - 1; i >= 0; --i) {
                    const std::string name = "c" + std::to_string(i);
                    space->AddItemToTail(10 * (i + 1), name.c_str());
                    files->AddItemToTail(i + 1, name.c_str());
                    *totalSpace += 10 * (i + 1);
                    *totalFiles += i + 1;
                }
                return count ? 1 : 0;
            },
            [this, failingSection](const char* caption, const char* title, uint32_t kind, uint64_t base,
                                   TRV_List<uint64_t>* values) {
                m_Sections.push_back(std::string(caption) + "|" + title + "|" + std::to_string(kind) + "|" +
                                     std::to_string(base) + "|" + std::to_string(values->Count()) + "|" +
                                     values->GetTail()->m_Name);
                return static_cast<int>(m_Sections.size()) - 1 == failingSection ? 0 : 1;
            });
    }

    TRV_List<tagTRV_SUMMARY_REPORT_CHART*> m_Charts;
    TRV_ExportSummary::ChartRun m_Run;
    Progress m_Progress;
    std::vector<std::string> m_Sections;
    int m_Classified = 0;
};

}  // namespace

// Per chart with categories the space and the file list, folded to the
// limit; a chart without categories is left out but counts for the progress.
TEST_F(ExportSummaryCharts, SectionsFoldingAndProgress)
{
    ASSERT_EQ(Run(), 1);
    const std::vector<std::string> expected = {
        "Disk Space Usage Per File Extension|File Extension|3|3250|20|Other",
        "Number of Files Per File Extension|File Extension|1|325|20|Other",
        "Disk Space Usage Per Top Directory|Top Directory|3|10|1|c0",
        "Number of Files Per Top Directory|Top Directory|1|1|1|c0",
    };
    EXPECT_EQ(m_Sections, expected);
    EXPECT_EQ(m_Progress.Steps, (std::vector<uint32_t>{33, 66, 100}));

    m_Run.Limit = 0;  // not folded
    ASSERT_EQ(Run(), 1);
    EXPECT_EQ(m_Sections[0], "Disk Space Usage Per File Extension|File Extension|3|3250|25|c0");
}

// A failed section ends the run only when the run says so.
TEST_F(ExportSummaryCharts, FailedSection)
{
    EXPECT_EQ(Run(0), 0);
    EXPECT_EQ(m_Sections.size(), 1u);
    m_Run.StopOnFailure = 0;
    EXPECT_EQ(Run(0), 1);
    EXPECT_EQ(m_Sections.size(), 4u);
}

// A stop request is looked at before each chart, and after it only when the
// run asks: a stop during the last chart then fails the run.
TEST_F(ExportSummaryCharts, StopRequests)
{
    struct Case {
        int StopFromCheck;  // the stop check (0, 1, ...) from which on it answers yes
        int StopAfterChart;
        int Result;
        int Classified;
    } cases[] = {
        {0, 0, 0, 0},
        {1, 0, 0, 1},
        {3, 0, 1, 3},    // only the three checks before the charts: never stopped
        {100, 1, 1, 3},  // never stopped
        {5, 1, 0, 3},    // checks before and after each chart: the last one stops
    };
    for (const Case& c : cases) {
        int checks = 0;
        m_Run.StopAfterChart = c.StopAfterChart;
        m_Run.Stopped = [&checks, &c] { return checks++ >= c.StopFromCheck ? 1 : 0; };
        m_Classified = 0;
        EXPECT_EQ(Run(), c.Result) << c.StopFromCheck;
        EXPECT_EQ(m_Classified, c.Classified) << c.StopFromCheck;
    }
}

// A file may count in several categories (attributes) or in none: the
// shares of a table are of its own total, so that they add up to 100.
TEST(ExportSummary, SharesAddUpToTheTableTotal)
{
    TRV_List<tagTRV_SUMMARY_REPORT_CHART*> charts;
    TRV_SummaryCharts::Add(&charts, 16, "File Attribute", "Test");
    TRV_ExportSummary::ChartRun run;
    run.ClassName = "Test";
    run.Limit = 20;
    TRV_StringList lines;
    TRV_ExportSink sink;
    std::vector<uint64_t> bases;
    const int done = sink.WithStringList(&lines, [&] {
        return TRV_ExportSummary::ExportCharts(
            &charts, run,
            [](uint32_t, TRV_List<uint64_t>* space, TRV_List<uint64_t>* files, uint64_t* totalSpace,
               uint64_t* totalFiles) {
                // 100 bytes in 10 files, most of them with two attributes.
                const char* names[] = {"Archive", "Read Only", "Hidden"};
                const uint64_t sizes[] = {70, 50, 33};
                for (int i = 0; i < 3; ++i) {
                    space->AddItemToTail(sizes[i], names[i]);
                    files->AddItemToTail(7 - 2 * i, names[i]);
                }
                *totalSpace = 100;
                *totalFiles = 10;
                return 1;
            },
            [&](const char* caption, const char* title, uint32_t kind, uint64_t base, TRV_List<uint64_t>* values) {
                bases.push_back(base);
                return TRV_ExportValueSection::WriteHtml(&sink, "dir", caption, title, kind, base, values);
            });
    });
    TRV_SummaryCharts::Clear(&charts);
    ASSERT_EQ(done, 1);
    EXPECT_EQ(bases, (std::vector<uint64_t>{153, 15}));
    // Every "NN.NN%" cell of each table adds up to 100 within rounding.
    std::vector<double> sums;
    for (auto* node = lines.GetHead(); node; node = node->m_Next) {
        const std::string line = node->m_Item ? node->m_Item : "";
        if (line.find("<table") != std::string::npos)
            sums.push_back(0);
        const size_t percent = line.find("%</td>");
        if (percent == std::string::npos || sums.empty())
            continue;
        const size_t open = line.rfind("<td>", percent);
        sums.back() += std::stod(line.substr(open + 4, percent - open - 4));
    }
    ASSERT_EQ(sums.size(), 2u);
    for (double sum : sums)
        EXPECT_NEAR(sum, 100.0, 0.1);
}

// One element per result field, the value cut to the limit when there is one.
TEST(ExportSummary, XmlFieldsCutToTheLimit)
{
    TRV_HbkReportInfo report;
    const std::string longValue(300, 'v');
    report.GetResults()->AddField("Total Files", "<12>", 0);
    report.GetResults()->AddField("Command", longValue.c_str(), 0);
    for (uint32_t limit : {0u, 11u}) {
        TRV_ExportSink sink;
        TRV_StringList list;
        ASSERT_EQ(sink.WithStringList(&list, [&] { return TRV_ExportSummary::WriteXmlFields(&sink, &report, limit); }),
                  1);
        std::vector<std::string> lines;
        for (auto* node = list.GetHead(); node; node = node->m_Next)
            lines.push_back(node->m_Item);
        const std::string value = limit ? longValue.substr(0, limit - 1) : longValue;
        EXPECT_EQ(lines, (std::vector<std::string>{"\t<total-files>&lt;12&gt;</total-files>",
                                                   "\t<command>" + value + "</command>"}))
            << limit;
    }
}
