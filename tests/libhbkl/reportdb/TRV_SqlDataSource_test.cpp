// Which report database a program uses: a named data source while the
// ODBC interface is on, else the server's embedded database that a server's
// copy of the configuration names (else this user's own, which the
// utility's tests cover).
#include <gtest/gtest.h>

#include <string>

#include "config/TRV_HbkConfig.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "reportdb/TRV_SqlDataSource.h"

TEST(SqlDataSource, ANamedSourceThenTheServersDatabase)
{
    struct Case {
        const char* Named;
        int Enabled;
        const char* Server;
        std::string Used;
        int SwitchedOff;
    };
    const Case cases[] = {
        {"DSN=reports", 1, "", "DSN=reports", 0},
        {"DSN=reports", 0, "", "DSN=reports", 1},
        {"DSN=reports", 1, "Driver=SQLite3;Database=/srv/r.db", "DSN=reports", 0},
        {"", 0, "Driver=SQLite3;Database=/srv/r.db", "Driver=SQLite3;Database=/srv/r.db", 0},
        {"", 1, "Driver=SQLite3;Database=/srv/r.db", "Driver=SQLite3;Database=/srv/r.db", 0},
    };
    TRV_HbkConfig config(23);
    TRV_ConfigObj params("Params", nullptr);
    for (const Case& row : cases) {
        SCOPED_TRACE(std::string(row.Named) + " " + row.Server);
        TRV_HbkConfigUser user(&config, &params);
        user.SetOdbcDataSource(row.Named);
        user.SetEnableOdbc(row.Enabled);
        user.SetReportDatabase(row.Server);
        EXPECT_EQ(TRV_SqlDataSource::Get(&user), row.Used);
        EXPECT_EQ(TRV_SqlDataSource::IsSwitchedOff(&user), row.SwitchedOff);
    }
    EXPECT_EQ(TRV_SqlDataSource::IsSwitchedOff(nullptr), 0);
}

// The server's database travels with its configuration and is read only
// from there: a configuration read again without it names none.
TEST(SqlDataSource, TheServersDatabaseComesWithItsConfiguration)
{
    TRV_HbkConfig config(23);
    TRV_ConfigObj params("Params", nullptr);
    TRV_HbkConfigUser server(&config, &params);
    TRV_ConfigObj sent("UserConfig", nullptr);
    ASSERT_EQ(server.Serialize(&sent, 0), 1);
    EXPECT_EQ(sent.GetField("ReportDatabase"), nullptr);
    ASSERT_EQ(sent.AddField("ReportDatabase", "Driver=SQLite3;Database=/var/lib/harbrook/harbrook_reports.db", 1), 1);
    TRV_HbkConfigUser copy(&config, &params);
    ASSERT_EQ(copy.Deserialize(0, &sent, 0), 1);
    EXPECT_STREQ(copy.GetReportDatabase(), "Driver=SQLite3;Database=/var/lib/harbrook/harbrook_reports.db");
    // Written again, the copy does not carry it on.
    TRV_ConfigObj back("UserConfig", nullptr);
    ASSERT_EQ(copy.Serialize(&back, 0), 1);
    EXPECT_EQ(back.GetField("ReportDatabase"), nullptr);
    sent.DeleteField("ReportDatabase");
    ASSERT_EQ(copy.Deserialize(0, &sent, 0), 1);
    EXPECT_STREQ(copy.GetReportDatabase(), "");
}

TEST(SqlDataSource, TheSQLiteDriverIsKnownByItsConnectionString)
{
    for (const char* source : {"Driver=SQLite3;Database=/tmp/a.db", "  driver=sqlite3;database=x", "DRIVER=SQLite;"})
        EXPECT_EQ(TRV_SqlDataSource::IsEmbedded(source), 1) << source;
    for (const char* source : {"DSN=reports", "Driver=PostgreSQL Unicode;Server=127.0.0.1;", "", "sqlite"})
        EXPECT_EQ(TRV_SqlDataSource::IsEmbedded(source), 0) << source;
    EXPECT_EQ(TRV_SqlDataSource::IsEmbedded(nullptr), 0);
}
