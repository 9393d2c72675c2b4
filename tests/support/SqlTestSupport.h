// Test helpers of the database tests: the servers a parameterised test runs
// against, and the PostgreSQL server named by HBK_TEST_PG_CONNECT
// (scripts/with-postgres.sh starts one and sets it).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Where a parameterised database test runs.
inline std::vector<std::string> SqlServers()
{
    return {"SQLite", "PostgreSQL"};
}

// The connection string of the PostgreSQL test server into *connect. When
// none is named, *connect is empty and the test is skipped, or fails under
// CI (CI=true), where the server must be there: the caller then returns.
inline void GetTestPgConnect(std::string* connect)
{
    connect->clear();
    const char* pg = getenv("HBK_TEST_PG_CONNECT");
    if (pg && *pg) {
        *connect = pg;
        return;
    }
    const char* ci = getenv("CI");
    if (ci && strcmp(ci, "true") == 0)
        FAIL() << "HBK_TEST_PG_CONNECT is not set: run the tests through scripts/with-postgres.sh";
    GTEST_SKIP() << "HBK_TEST_PG_CONNECT is not set";
}
