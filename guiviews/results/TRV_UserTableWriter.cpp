#include "results/TRV_UserTableWriter.h"

#include "config/TRV_HbkConfigUser.h"
#include "core/TRV_Reporter.h"
#include "reportdb/TRV_SqlManager.h"
#include "sql/TRV_SqlIdentifier.h"

TRV_UserTableWriter::TRV_UserTableWriter(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, const char* columns,
                                         const char* names, uint16_t columnCount)
    : m_Config(config), m_UserConfig(userConfig), m_Columns(columns), m_Names(names), m_ColumnCount(columnCount)
{
}

TRV_UserTableWriter::~TRV_UserTableWriter()
{
    if (m_Manager) {
        if (m_Manager->IsInTransaction())
            m_Manager->Rollback();
        if (m_Statement)
            m_Manager->DeleteSqlStatement(m_Statement);
    }
}

int TRV_UserTableWriter::IsTableName(const char* name)
{
    return name && name[0] && !(name[0] >= '0' && name[0] <= '9') && TRV_SqlIsIdentifier(name) ? 1 : 0;
}

int TRV_UserTableWriter::IsEnabled() const
{
    return m_UserConfig && m_UserConfig->GetEnableOdbc() ? 1 : 0;
}

int TRV_UserTableWriter::Connect()
{
    m_Manager = std::make_unique<TRV_SqlManager>(m_Config, m_UserConfig, nullptr);
    char error[4096] = {};
    if (!m_Manager->Connect(m_UserConfig->GetOdbcDataSource(), m_UserConfig->GetOdbcUser(),
                            m_UserConfig->GetOdbcPassword(), error, sizeof(error))) {
        m_Error = error;
        return 0;
    }
    return m_Manager->CreateSqlStatement(&m_Statement);
}

int TRV_UserTableWriter::OpenTable(const char* table)
{
    if (!m_Manager || !m_Statement || !IsTableName(table))
        return 0;
    if (!m_Manager->IsTableExists(table)) {
        std::string columns = std::string("id ") + m_Manager->GetIdentityColumn() + ", " + m_Columns;
        // The plain form: columns as text, not a schema of the report store.
        if (!m_Manager->TRV_SqlInterface::CreateTable(table, columns.c_str())) {
            m_Error = "Cannot create SQL database table.";
            return 0;
        }
    } else {
        // An existing table is written only when it has the columns.
        std::string quote = m_Manager->GetIdentifierQuote();
        std::string probe = "SELECT " + m_Names + " FROM " + quote + table + quote + " WHERE 1 = 0";
        uint32_t check = 0;
        int usable = m_Manager->CreateSqlStatement(&check) && m_Manager->ExecuteSqlStatement(check, probe.c_str());
        if (check)
            m_Manager->DeleteSqlStatement(check);
        if (!usable) {
            m_Error = std::string("The table ") + table + " exists without the columns " + m_Names + ".";
            return 0;
        }
    }
    if (!m_Manager->BeginTransaction() ||
        !m_Manager->PrepareBatchInsert(m_Statement, table, m_Names.c_str(), m_ColumnCount, 1)) {
        m_Error = "Cannot write to the SQL database table.";
        return 0;
    }
    return 1;
}

int TRV_UserTableWriter::Bind(uint16_t index, const char* text)
{
    return m_Manager->BindParameter(m_Statement, index, text);
}

int TRV_UserTableWriter::Bind(uint16_t index, uint32_t value)
{
    return m_Manager->BindParameter(m_Statement, index, value);
}

int TRV_UserTableWriter::Bind(uint16_t index, uint64_t value)
{
    return m_Manager->BindParameter(m_Statement, index, value);
}

int TRV_UserTableWriter::Bind(uint16_t index, double value)
{
    return m_Manager->BindParameter(m_Statement, index, value);
}

int TRV_UserTableWriter::AddRow()
{
    if (m_Failed || !m_Manager->AddBatchRow(m_Statement)) {
        if (!m_Failed)
            TRV_REPORT(TRV_LEVEL_ERROR, "Error executing SQL statement: INSERT INTO ... (%s)", m_Names.c_str());
        m_Failed = 1;
        return 0;
    }
    ++m_Rows;
    return 1;
}

int TRV_UserTableWriter::Commit()
{
    if (m_Failed || !m_Manager->FlushBatch(m_Statement)) {
        m_Manager->ReportSqlErrors(m_Statement);
        m_Manager->Rollback();
        m_Error = "Cannot write to the SQL database table; no row was kept.";
        return 0;
    }
    if (!m_Manager->Commit()) {
        m_Error = "Cannot write to the SQL database table; no row was kept.";
        return 0;
    }
    return 1;
}
