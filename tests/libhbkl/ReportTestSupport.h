// Test helpers of the report storage tests: a report database of its own
// per test (a fresh SQLite file, or a fresh PostgreSQL database on the
// server named by HBK_TEST_PG_CONNECT, dropped afterwards - the report
// tables have fixed names, and the tests of one run share that server), a
// filled report header, and a strict RFC 4180 reader.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "configobj/TRV_StringStor.h"
#include "reportdb/TRV_SqlManager.h"
#include "reports/TRV_HbkReportInfo.h"
#include "sql/TRV_SqlInterface.h"
#include "threads/TRV_ProgressObj.h"
#include "support/SqlTestSupport.h"
#include "support/TempDir.h"
#include "reports/TRV_ReportKinds.h"

class ReportDatabase {
public:
    ~ReportDatabase() { Drop(); }

    // The connection string of a new empty database, or "" with the test
    // failed, or with *skip set (no PostgreSQL outside CI).
    std::string Create(const std::string& server, bool* skip)
    {
        *skip = false;
        if (server == "SQLite") {
            if (m_Dir.Path().empty()) {
                ADD_FAILURE() << "no temporary directory";
                return "";
            }
            return "Driver=SQLite3;Database=" + m_Dir / "reports.db";
        }
        GetTestPgConnect(&m_Admin);
        if (m_Admin.empty()) {
            *skip = ::testing::Test::IsSkipped();
            return "";
        }
        static std::atomic<int> counter{0};
        m_Name = "hbk_rep_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
        if (!RunAdmin("DROP DATABASE IF EXISTS " + m_Name) || !RunAdmin("CREATE DATABASE " + m_Name)) {
            ADD_FAILURE() << "cannot create the test database " << m_Name;
            m_Name.clear();
            return "";
        }
        std::string connect = m_Admin;
        size_t at = connect.find("Database=");
        size_t end = connect.find(';', at);
        connect.replace(at, end == std::string::npos ? std::string::npos : end - at, "Database=" + m_Name);
        return connect;
    }

    // Drops the PostgreSQL database; every connection to it must be closed.
    void Drop()
    {
        if (m_Name.empty())
            return;
        RunAdmin("DROP DATABASE IF EXISTS " + m_Name + " WITH (FORCE)");
        m_Name.clear();
    }

private:
    bool RunAdmin(const std::string& sql)
    {
        TRV_SqlInterface admin;
        char error[1024] = {};
        uint32_t id = 0;
        return admin.Connect(m_Admin.c_str(), "", "", error, sizeof(error)) && admin.CreateSqlStatement(&id) &&
               admin.ExecuteSqlStatement(id, sql.c_str());
    }

    TempDir m_Dir;
    std::string m_Admin;
    std::string m_Name;
};

// A fixture with a connected report database manager per server.
class SqlReportTest : public ::testing::TestWithParam<std::string> {
protected:
    void SetUp() override
    {
        bool skip = false;
        m_Connect = m_Database.Create(GetParam(), &skip);
        if (skip) {
            GTEST_SKIP() << "HBK_TEST_PG_CONNECT is not set";
        }
        ASSERT_FALSE(m_Connect.empty());
        m_Sql = std::make_unique<TRV_SqlManager>(nullptr, nullptr, &m_Params);
        char error[4096] = {};
        ASSERT_EQ(m_Sql->Connect(m_Connect.c_str(), "", "", error, sizeof(error)), 1) << error;
    }

    void TearDown() override
    {
        m_Sql.reset();
        m_Database.Drop();
    }

    // Rows of a query that gives one number.
    int64_t Count(const std::string& sql)
    {
        uint32_t id = 0;
        int64_t count = -1;
        EXPECT_EQ(m_Sql->CreateSqlStatement(&id), 1);
        EXPECT_EQ(m_Sql->ExecuteSqlStatement(id, sql.c_str()), 1) << sql;
        EXPECT_EQ(m_Sql->BindResultColumn(id, 1, &count), 1);
        EXPECT_EQ(m_Sql->GetNextRowData(id), 1);
        m_Sql->DeleteSqlStatement(id);
        return count;
    }

    // Adds a completed report; its id, or -1.
    uint32_t AddReport(uint32_t type, const char* date, const char* time, const char* host,
                       const char* inputSignature, const char* label = "", const char* title = "Title",
                       const char* globalId = nullptr, int close = 1)
    {
        uint32_t id = TRV_NO_ID;
        EXPECT_EQ(m_Sql->CreateReport(type, date, time, host, "user", title, label, 1, 2, "inputs", inputSignature,
                                      &id, globalId),
                  1);
        if (close) {
            EXPECT_EQ(m_Sql->CloseReport(id), 1);
        }
        return id;
    }

    ReportDatabase m_Database;
    std::string m_Connect;
    TRV_ConfigObj m_Params{"Params", nullptr};
    std::unique_ptr<TRV_SqlManager> m_Sql;
};

// The status text of a report job just started: its running text, or the
// final one when the job has ended already (a small report is done at once).
inline ::testing::AssertionResult StartedStatus(const char* status, const char* running)
{
    const std::string text = status ? status : "";
    if (text == running || text == "Operation Successfully Completed")
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "status \"" << text << "\", not \"" << running << "\"";
}

inline std::string ParamName(const ::testing::TestParamInfo<std::string>& info)
{
    return info.param;
}

// A header with every stored field set to a distinct value.
inline void FillReportInfo(TRV_HbkReportInfo* info, uint32_t seed = 1)
{
    info->SetReportType(TRV_REPORT_TYPE_DISK_SPACE);
    info->SetReportId(7 * seed);
    info->SetParentReportId(3);
    info->SetCommandId(11 * seed);
    info->SetReportStatus(1);
    info->SetAbsTime(133500000000000000ull + seed);
    info->SetDate("2024/03/05");
    info->SetTime("12:34:56");
    info->SetGlobalId("0123456789abcdef0123456789abcdef01234567");
    info->SetHostName("Server-One");
    info->SetUserName("alice");
    info->SetReportTitle("Disk Space Analysis Report");
    info->SetCommandName("Nightly 'scan'");
    info->SetLabel("Weekly, \"gold\"");
    info->SetInputSignature("5f1e8a");
    info->SetInputDescription("/Data, /data");
    info->SetResultsSignature("r-sig");
    info->SetDataString("");
    info->SetStatusString("Completed");
    info->SetTotalDirs(12);
    info->SetTotalFiles(345);
    info->SetTotalSpace(6789012345ull);
    info->SetProcessedFiles(340);
    info->SetProcessedSpace(6789000000ull);
    info->SetExcludedDirs(2);
    info->SetExcludedFiles(5);
    info->SetExcludedSpace(12345);
    info->SetResultFiles(300);
    info->SetResultSpace(600000);
    info->SetStartTime(133500000000000000ull);
    info->SetStopTime(133500000100000000ull);
    info->SetProcessTime(10000);
    info->SetFilesPerSec(34.5);
    info->SetMBPerSec(0.125);
    info->SetErrorCount(4);
    info->SetProcessStatus(22);
    info->SetShowUsers(1);
}

// Rows of a CSV text read under RFC 4180 with no leniency: a field is
// either plain (no quote, delimiter, CR or LF inside) or wholly quoted with
// inner quotes doubled, and records end with CRLF or LF. ok is false for
// anything else (a quote inside a plain field, text after a closing quote,
// an unterminated quote).
inline std::vector<std::vector<std::string>> ReadCsvStrict(const std::string& text, bool* ok)
{
    std::vector<std::vector<std::string>> rows;
    *ok = false;
    size_t i = 0;
    while (i < text.size()) {
        std::vector<std::string> row;
        for (;;) {
            std::string field;
            if (i < text.size() && text[i] == '"') {
                ++i;
                for (;;) {
                    if (i >= text.size())
                        return rows;
                    if (text[i] == '"') {
                        if (i + 1 < text.size() && text[i + 1] == '"') {
                            field += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    field += text[i++];
                }
            } else {
                while (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n') {
                    if (text[i] == '"')
                        return rows;
                    field += text[i++];
                }
            }
            row.push_back(field);
            if (i < text.size() && text[i] == ',') {
                ++i;
                continue;
            }
            if (i < text.size() && text[i] == '\r')
                ++i;
            if (i >= text.size() || text[i] != '\n')
                return rows;
            ++i;
            break;
        }
        rows.push_back(row);
    }
    *ok = true;
    return rows;
}

// The lines of a stored (report) file, as TRV_StringStor reads them; none
// when it cannot be opened.
inline std::vector<std::string> StoredLines(const std::string& path)
{
    std::vector<std::string> lines;
    TRV_StringStor store;
    uint32_t error = 0;
    if (!store.Open(path.c_str(), &error))
        return lines;
    std::string line;
    while (store.GetNextString(line))
        lines.push_back(line);
    return lines;
}

// A progress sink that remembers the largest value it was given.
class MaxProgress : public TRV_ProgressObj {
public:
    uint32_t GetProgress() override { return m_Last; }
    void SetProgress(uint32_t progress) override
    {
        m_Last = progress;
        m_Max = std::max(m_Max, progress);
        ++m_Calls;
    }
    uint32_t GetProcessStatus() override { return 11; }
    const char* GetStatusString() override { return ""; }
    uint32_t m_Last = 0;
    uint32_t m_Max = 0;
    uint32_t m_Calls = 0;
};
