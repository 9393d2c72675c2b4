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
    // One row of settings, the source Get should return for them, and whether IsSwitchedOff should
    // report 1.
    struct Case {
        const char* Named;
        int Enabled;
        const char* Server;
        std::string Used;
        int SwitchedOff;
    };
    // The second case has a named source, ODBC off and no server database: Get still returns the
    // name, and IsSwitchedOff is what tells the difference. With no name there is nothing to
    // switch off, so the fourth case gives 0.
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
        // A new object for each case, so no setting carries over from the one before.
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
    // The server's own configuration does not write the field, so the test adds it to the sent
    // object by hand.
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
    // Reading into the same object again shows that a missing field resets the value instead of
    // leaving the earlier path in place.
    sent.DeleteField("ReportDatabase");
    ASSERT_EQ(copy.Deserialize(0, &sent, 0), 1);
    EXPECT_STREQ(copy.GetReportDatabase(), "");
}

TEST(SqlDataSource, TheSQLiteDriverIsKnownByItsConnectionString)
{
    // Case and leading blanks do not matter, and "SQLite" without the 3 is enough.
    for (const char* source : {"Driver=SQLite3;Database=/tmp/a.db", "  driver=sqlite3;database=x", "DRIVER=SQLite;"})
        EXPECT_EQ(TRV_SqlDataSource::IsEmbedded(source), 1) << source;
    // The bare word "sqlite" has no Driver key, so it does not count.
    for (const char* source : {"DSN=reports", "Driver=PostgreSQL Unicode;Server=127.0.0.1;", "", "sqlite"})
        EXPECT_EQ(TRV_SqlDataSource::IsEmbedded(source), 0) << source;
    EXPECT_EQ(TRV_SqlDataSource::IsEmbedded(nullptr), 0);
}

// A PostgreSQL database given by its parts is the driver's connection
// string, and only such a string reads back as parts: any other source
// stays the text it is.
TEST(SqlDataSource, PostgreSqlPartsAndTheirConnectionString)
{
    EXPECT_EQ(TRV_SqlDataSource::BuildPostgreSql("db.example", 5433, "reports"),
              "Driver=PostgreSQL Unicode;Server=db.example;Port=5433;Database=reports;");
    // Parts that cannot be written give an empty string: an empty server or database, a port
    // outside 1 to 65535, a leading blank, a line break, or one of the characters ; { }. A
    // semicolon would end the value early, so "db;Uid=x" would add a key of its own.
    struct Refused {
        const char* Server;
        uint32_t Port;
        const char* Database;
    };
    const Refused refused[] = {{"", 5432, "reports"},         {"db", 5432, ""},         {"db;Uid=x", 5432, "reports"},
                               {"db", 5432, "re{ports}"},     {" db", 5432, "reports"}, {"db", 0, "reports"},
                               {"db", 65536, "reports"},      {"db\n", 5432, "reports"}};
    for (const Refused& row : refused) {
        SCOPED_TRACE(std::string(row.Server) + "/" + row.Database + ":" + std::to_string(row.Port));
        EXPECT_EQ(TRV_SqlDataSource::BuildPostgreSql(row.Server, row.Port, row.Database), "");
    }

    struct Case {
        const char* Source;
        int Parsed;
        const char* Server;
        uint32_t Port;
        const char* Database;
    };
    // The second case shows what is tolerated: keys in any order and case, blanks around names and
    // values, a driver in braces, and no port, which gives 5432, the usual PostgreSQL port. An
    // extra key such as Uid, or a second Server, is refused because the three parts could not
    // carry it.
    const Case cases[] = {
        {"Driver=PostgreSQL Unicode;Server=db.example;Port=5433;Database=reports;", 1, "db.example", 5433, "reports"},
        {" database = reports ; SERVER=10.0.0.2;driver={postgresql unicode}", 1, "10.0.0.2", 5432, "reports"},
        {"Driver=PostgreSQL Unicode;Server=db;Database=reports;Uid=harbrook;", 0, "", 0, ""},
        {"Driver=PostgreSQL Unicode;Server=db;Server=db2;Database=reports;", 0, "", 0, ""},
        {"Driver=PostgreSQL Unicode;Server=db;Port=70000;Database=reports;", 0, "", 0, ""},
        {"Driver=PostgreSQL Unicode;Server=db;Port=54x;Database=reports;", 0, "", 0, ""},
        {"Driver=PostgreSQL Unicode;Database=reports;", 0, "", 0, ""},
        {"Driver=SQLite3;Database=/srv/r.db", 0, "", 0, ""},
        {"DSN=reports", 0, "", 0, ""},
        {"", 0, "", 0, ""},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.Source);
        // Preset so that a refused source can be seen to leave the server output untouched.
        std::string server = "kept";
        uint32_t port = 1;
        std::string database = "kept";
        ASSERT_EQ(TRV_SqlDataSource::ParsePostgreSql(row.Source, &server, &port, &database), row.Parsed);
        if (row.Parsed) {
            EXPECT_EQ(server, row.Server);
            EXPECT_EQ(port, row.Port);
            EXPECT_EQ(database, row.Database);
            // What was read builds the same database again.
            std::string again;
            // The built string lives until the whole expression ends, so its c_str() holds during
            // the parse. Port and database are used for building before the parse writes to them.
            EXPECT_EQ(TRV_SqlDataSource::ParsePostgreSql(
                          TRV_SqlDataSource::BuildPostgreSql(server, port, database).c_str(), &again, &port, &database),
                      1);
            EXPECT_EQ(again, row.Server);
        } else {
            EXPECT_EQ(server, "kept");
        }
    }
    // A null source is answered with 0 before the null outputs matter.
    EXPECT_EQ(TRV_SqlDataSource::ParsePostgreSql(nullptr, nullptr, nullptr, nullptr), 0);
}
