/*
 * Checks that a password is masked in text, and that opening the user's ODBC source gives the
 * right result and messages for a disabled interface, a failing connection and a working one. The
 * open test changes one user configuration step by step, so its blocks depend on their order. Each
 * block makes its own manager, and the failing ones their own capture, so messages from one step
 * cannot satisfy the checks of another.
 */
#include <gtest/gtest.h>

#include <string>

#include "libhbkl/LogTestSupport.h"
#include "reportdb/TRV_SqlManager.h"
#include "reportdb/TRV_SqlUserSource.h"
#include "support/ReportCapture.h"
#include "support/TempDir.h"

TEST(SqlUserSource, WithoutPasswordMasksEveryOccurrence)
{
    // The mask has four characters whatever the password's length. An empty or null password
    // leaves the text as it is, and a null text gives an empty string.
    struct Case {
        const char* Text;
        const char* Password;
        const char* Expected;
    } cases[] = {
        {"PWD=s3cret;UID=x", "s3cret", "PWD=****;UID=x"},
        {"s3cret and s3cret", "s3cret", "**** and ****"},
        {"nothing to hide", "s3cret", "nothing to hide"},
        {"PWD=s3cret", "", "PWD=s3cret"},
        {"PWD=s3cret", nullptr, "PWD=s3cret"},
        {nullptr, "s3cret", ""},
        // A password the mask contains is replaced once per match, not again
        // inside its own mask.
        {"a**b", "**", "a****b"},
        {"x*y*", "*", "x****y****"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TRV_SqlWithoutPassword(c.Text, c.Password), c.Expected) << (c.Text ? c.Text : "(null)");
}

TEST(SqlUserSource, OpenRefusesAnOffInterfaceAndReportsAFailedConnectionWithoutThePassword)
{
    TempDir dir;
    UserConfigStub user;
    user.OdbcPassword = "inline-secret";
    {
        ReportCapture capture;
        TRV_SqlManager sql(nullptr, nullptr, nullptr);
        EXPECT_EQ(TRV_SqlOpenUserSource(&sql, &user), 0);
        EXPECT_TRUE(capture.Contains("The ODBC database interface is disabled."));
        EXPECT_TRUE(capture.Contains("Open the options dialog and specify an ODBC data source."));
        // A missing user configuration is refused with 0, just like a disabled interface.
        EXPECT_EQ(TRV_SqlOpenUserSource(&sql, nullptr), 0);
    }
    user.EnableOdbc = 1;
    // The "missing" directory does not exist, and SQLite creates a database file but not the
    // directories above it, so the connection fails.
    user.OdbcDataSource = "Driver=SQLite3;Database=" + dir.Path() + "/missing/x.db";
    {
        ReportCapture capture;
        TRV_SqlManager sql(nullptr, nullptr, nullptr);
        EXPECT_EQ(TRV_SqlOpenUserSource(&sql, &user), 0);
        EXPECT_TRUE(capture.Contains("Unable to connect to the specified ODBC data source."));
        // The driver's own text follows, and no text shows the password.
        EXPECT_TRUE(capture.Contains("[SQLite]"));
        for (const ReportCapture::Message& m : capture.Messages())
            EXPECT_EQ(m.Text.find("inline-secret"), std::string::npos) << m.Text;
    }
    // The same driver with a file directly in the existing temporary directory: now the file can
    // be created and the open succeeds.
    user.OdbcDataSource = "Driver=SQLite3;Database=" + dir.Path() + "/reports.db";
    {
        TRV_SqlManager sql(nullptr, nullptr, nullptr);
        EXPECT_EQ(TRV_SqlOpenUserSource(&sql, &user), 1);
    }
}
