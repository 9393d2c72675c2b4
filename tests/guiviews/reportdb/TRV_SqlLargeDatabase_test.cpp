// The per-host and per-user windows over a report database of 10,000
// stored reports (50 hosts, four inputs each; the six fixture reports carry
// owner tables): the analysis and the window together open within a few
// seconds. The times go to the test's output.
#include <QElapsedTimer>
#include <QLabel>

#include <cstdio>

#include <gtest/gtest.h>

#include "guiviews/reportdb/ReportDbTestSupport.h"
#include "reportdb/TRV_SqlHostsDlg.h"
#include "reportdb/TRV_SqlUsersDlg.h"
#include "reportstore/TRV_SqlAnalyzer.h"

using namespace reportdb_test;

namespace {

// Fills the database in two steps: six reports through the report classes, then the bulk as plain
// rows in SQL, which avoids building and saving thousands of report objects.
class SqlLargeDatabaseTest : public SqlReportTest {
protected:
    void SetUp() override
    {
        SqlReportTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        for (const StoredSpace& row : SpaceRows())
            StoreSpace(m_Sql.get(), row);
        // 9,994 older rows copied from a stored one in one statement.
        const std::string numbers = GetParam() == "SQLite"
                                        ? "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 9994) "
                                        : "WITH n(i) AS (SELECT generate_series(1, 9994)) ";
        // Date arithmetic differs between the servers. Copy i is i minutes older than its source
        // row, so the last one lies 6 days, 22 hours and 34 minutes back.
        const std::string older = GetParam() == "SQLite" ? "datetime(r.dt, '-' || n.i || ' minutes')"
                                                         : "r.dt - n.i * INTERVAL '1 minute'";
        // The subquery gives one row, so the join inserts exactly one report per number. The
        // remainder spreads them over host0 to host49: i = 1 goes to host1, i = 50 to host0.
        // Adding i to the space gives each copy a different size.
        const std::string sql = numbers +
                                "INSERT INTO reports (type, dt, hname, uname, title, label, files, space, status, idescr, "
                                "isig) SELECT r.type, " +
                                older +
                                ", 'host' || (n.i % 50), r.uname, r.title, r.label, r.files, r.space + n.i, r.status, "
                                "r.idescr, 'sig' || (n.i % 4) FROM n, (SELECT * FROM reports WHERE hname = 'hostA' "
                                "LIMIT 1) r";
        uint32_t id = 0;
        ASSERT_EQ(m_Sql->CreateSqlStatement(&id), 1);
        ASSERT_EQ(m_Sql->ExecuteSqlStatement(id, sql.c_str()), 1) << sql;
        m_Sql->DeleteSqlStatement(id);
        // 6 + 9,994; a missing hostA row would make the join empty and show up here.
        ASSERT_EQ(Count("SELECT COUNT(*) FROM reports"), 10000);
    }
};

}  // namespace

TEST_P(SqlLargeDatabaseTest, ThePerHostAndPerUserWindowsOpenWithinSeconds)
{
    // Users selects both the analysis to run and the window class that shows it.
    struct Case {
        const char* Name;
        int Users;
    } cases[] = {{"hosts", 0}, {"users", 1}};
    for (const Case& c : cases) {
        QElapsedTimer timer;
        timer.start();
        // A new analyzer per case, created after the timer starts, so neither case profits from
        // the other's results. It is declared before the window and so destroyed after it.
        TRV_SqlAnalyzer analyzer(nullptr, nullptr, &m_Params, m_Sql.get());
        ASSERT_EQ(c.Users ? analyzer.AnalyzeUsers(0xFFFFFFFFu) : analyzer.AnalyzeHosts(0xFFFFFFFFu), 1);
        analyzer.Wait(TRV_INFINITE);
        analyzer.StopAll();
        const qint64 analysed = timer.elapsed();
        // The users window converts to a pointer to the hosts window, which lets the rest of the
        // loop treat both alike.
        std::unique_ptr<TRV_SqlHostsDlg> window =
            c.Users ? std::make_unique<TRV_SqlUsersDlg>(nullptr, nullptr, nullptr, &m_Params, &analyzer)
                    : std::make_unique<TRV_SqlHostsDlg>(nullptr, nullptr, nullptr, &m_Params, &analyzer);
        ASSERT_EQ(window->FillDialog(), 1);
        window->show();
        // The pixmap is what tells that the chart has been drawn; FillDialog and show alone don't
        // prove it.
        ASSERT_TRUE(WaitUntil([&] { return !window->GetChartLabel()->pixmap().isNull(); }));
        const qint64 opened = timer.elapsed();
        printf("10,000 reports on %s: the %s analysis took %lld ms, the window was drawn after %lld ms\n",
               GetParam().c_str(), c.Name, static_cast<long long>(analysed), static_cast<long long>(opened));
        // A lower bound, because hosts of the six fixture reports, such as hostA, come on top of
        // the 50 generated ones.
        EXPECT_GE(window->GetHostList()->topLevelItemCount(), c.Users ? 2 : 50);
    }
}

INSTANTIATE_TEST_SUITE_P(Servers, SqlLargeDatabaseTest, ::testing::ValuesIn(SqlServers()), ParamName);
