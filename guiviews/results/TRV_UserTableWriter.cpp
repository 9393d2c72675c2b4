/*
 * Sends rows to an ODBC table through one prepared batch insert inside one transaction. Connect
 * makes m_Manager and m_Statement, which the later steps share; OpenTable creates or probes the
 * table and begins the transaction; OpenForUser runs both with messages. After that each row is a
 * Bind per column followed by AddRow, and Commit ends the export. A failed row is remembered in
 * m_Failed, which turns Commit into a rollback.
 */
#include "results/TRV_UserTableWriter.h"

#include <QString>

#include "common/TRV_GuiPrompt.h"
#include "config/TRV_HbkConfigUser.h"
#include "core/TRV_Reporter.h"
#include "dialogs/TRV_EntryDlg.h"
#include "reportdb/TRV_SqlManager.h"
#include "sql/TRV_SqlIdentifier.h"
#include "text/TRV_Time.h"

TRV_UserTableWriter::TRV_UserTableWriter(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, const char* columns,
                                         const char* names, uint16_t columnCount)
    : m_Config(config), m_UserConfig(userConfig), m_Columns(columns), m_Names(names), m_ColumnCount(columnCount)
{
}

TRV_UserTableWriter::~TRV_UserTableWriter()
{
    // m_Manager is null when Connect was never called. A writer dropped before Commit still has
    // its transaction open, so the rows are rolled back here before the statement goes.
    if (m_Manager) {
        if (m_Manager->IsInTransaction())
            m_Manager->Rollback();
        if (m_Statement)
            m_Manager->DeleteSqlStatement(m_Statement);
    }
}

int TRV_UserTableWriter::IsTableName(const char* name)
{
    // The chain stops at a null pointer before name[0] is read. "files_2024" can pass, while
    // "2024_files" is refused for its leading digit.
    return name && name[0] && !(name[0] >= '0' && name[0] <= '9') && TRV_SqlIsIdentifier(name) ? 1 : 0;
}

int TRV_UserTableWriter::IsEnabled() const
{
    // A missing user configuration counts as switched off. Connect uses m_UserConfig without a
    // test of its own, so this has to be asked first.
    return m_UserConfig && m_UserConfig->GetEnableOdbc() ? 1 : 0;
}

int TRV_UserTableWriter::Connect()
{
    // The manager stays in place even when the connection fails; m_Statement is then still 0,
    // which makes OpenTable refuse.
    m_Manager = std::make_unique<TRV_SqlManager>(m_Config, m_UserConfig, nullptr);
    char error[4096] = {};
    if (!m_Manager->Connect(m_UserConfig->GetOdbcDataSource(), m_UserConfig->GetOdbcUser(),
                            m_UserConfig->GetOdbcPassword(), error, sizeof(error))) {
        m_Error = error;
        return 0;
    }
    // A failure here leaves m_Error empty, which is why OpenForUser adds the driver's text only
    // when there is some.
    return m_Manager->CreateSqlStatement(&m_Statement);
}

int TRV_UserTableWriter::OpenTable(const char* table)
{
    // The name is checked again because it becomes part of the statement text, where no parameter
    // can stand for it, and a caller may come here without OpenForUser.
    if (!m_Manager || !m_Statement || !IsTableName(table))
        return 0;
    if (!m_Manager->IsTableExists(table)) {
        // The id column is added only to the definition. The insert below lists m_Names alone, so
        // the database has to number the rows itself.
        std::string columns = std::string("id ") + m_Manager->GetIdentityColumn() + ", " + m_Columns;
        // The plain form: columns as text, not a schema of the report store.
        if (!m_Manager->TRV_SqlInterface::CreateTable(table, columns.c_str())) {
            m_Error = "Cannot create SQL database table.";
            return 0;
        }
    } else {
        // An existing table is written only when it has the columns.
        std::string quote = m_Manager->GetIdentifierQuote();
        // WHERE 1 = 0 matches no row, so the probe fetches nothing and only shows whether the
        // columns can be selected; their types are not compared.
        std::string probe = "SELECT " + m_Names + " FROM " + quote + table + quote + " WHERE 1 = 0";
        // The probe has a statement of its own, so m_Statement stays free for the batch insert. It
        // is deleted whether or not the probe ran.
        uint32_t check = 0;
        int usable = m_Manager->CreateSqlStatement(&check) && m_Manager->ExecuteSqlStatement(check, probe.c_str());
        if (check)
            m_Manager->DeleteSqlStatement(check);
        if (!usable) {
            m_Error = std::string("The table ") + table + " exists without the columns " + m_Names + ".";
            return 0;
        }
    }
    // The insert is prepared only once the transaction has begun. If preparing fails, the
    // transaction is left for the destructor to roll back.
    if (!m_Manager->BeginTransaction() ||
        !m_Manager->PrepareBatchInsert(m_Statement, table, m_Names.c_str(), m_ColumnCount, 1)) {
        m_Error = "Cannot write to the SQL database table.";
        return 0;
    }
    return 1;
}

int TRV_UserTableWriter::OpenForUser(QWidget* parent)
{
    if (!IsEnabled()) {
        TRV_GuiPrompt::Message(parent, QMessageBox::Information, "Message",
                               "In order to enable database export, open the 'Options' dialog\n"
                               "and specify a valid ODBC data source, user name and password.");
        return 0;
    }
    // The connection is tried before the table name is asked for, so the user types no name for a
    // data source that cannot be reached.
    if (!Connect()) {
        QString text = "Unable to connect to the specified ODBC data source.";
        if (!m_Error.empty())
            text += "\n" + QString::fromUtf8(m_Error.c_str());
        TRV_GuiPrompt::Message(parent, QMessageBox::Critical, "Error", text);
        return 0;
    }
    char name[260] = {};
    {
        // The inner block destroys the dialog before the name is checked and the table opened.
        // Cancelling returns 0 without a message.
        TRV_EntryDlg entry(parent, "Enter SQL Database Table Name", 0);
        entry.AddEntry("Database Table Name:", "", 130);
        entry.SetGeometry();
        if (entry.exec() != QDialog::Accepted || !entry.GetData(0, name, sizeof(name)))
            return 0;
    }
    // Blanks around the name would fail the identifier test, so they are dropped first: " files "
    // becomes "files".
    QByteArray table = QString::fromUtf8(name).trimmed().toUtf8();
    if (table.isEmpty())
        return 0;
    if (!IsTableName(table.constData())) {
        TRV_GuiPrompt::Message(parent, QMessageBox::Warning, "Message",
                               "The table name may hold only letters, digits and underscores\n"
                               "and may not begin with a digit.");
        return 0;
    }
    if (!OpenTable(table.constData())) {
        TRV_GuiPrompt::Message(parent, QMessageBox::Critical, "Error", QString::fromUtf8(m_Error.c_str()));
        return 0;
    }
    return 1;
}

// Like the other overloads, this uses m_Manager without a test, so OpenTable must have succeeded
// before.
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

int TRV_UserTableWriter::BindTime(uint16_t index, uint64_t absTime)
{
    tagTRV_DATE date{};
    tagTRV_TIME time{};
    // A time that cannot be converted is bound as NULL too, so the parameter still gets a value
    // and the row can be added.
    if (!absTime || !TRV_ConvertAbsTime(absTime, &date, &time))
        return m_Manager->BindNullParameter(m_Statement, index);
    // The real time, never shifted into a range.
    tagTRV_SQL_TIMESTAMP stamp = {static_cast<int16_t>(date.Year), date.Month, date.Day, time.Hour, time.Minute,
                                  time.Second, 0};
    return m_Manager->BindParameter(m_Statement, index, stamp);
}

int TRV_UserTableWriter::AddRow()
{
    // After the first failure each later call returns 0 without reaching the database, and the
    // error is reported once instead of once per row.
    if (m_Failed || !m_Manager->AddBatchRow(m_Statement)) {
        if (!m_Failed)
            TRV_REPORT(TRV_LEVEL_ERROR, "Error executing SQL statement: INSERT INTO ... (%s)", m_Names.c_str());
        m_Failed = 1;
        return 0;
    }
    // Counts rows taken into the batch; they are not kept until Commit succeeds.
    ++m_Rows;
    return 1;
}

int TRV_UserTableWriter::Commit()
{
    // Rows may still wait in the batch, so it is flushed before the transaction is committed.
    // After a failed AddRow nothing more is flushed.
    if (m_Failed || !m_Manager->FlushBatch(m_Statement)) {
        m_Manager->ReportSqlErrors(m_Statement);
        m_Manager->Rollback();
        m_Error = "Cannot write to the SQL database table; no row was kept.";
        return 0;
    }
    // No rollback is made here when the commit fails; the destructor does it if the transaction is
    // still open.
    if (!m_Manager->Commit()) {
        m_Error = "Cannot write to the SQL database table; no row was kept.";
        return 0;
    }
    return 1;
}
