// TRV_UserTableWriter: writes rows of a result window into a table of the
// user's ODBC data source that the user names - the connection from the
// user configuration ("EnableOdbc", "OdbcDataSource", "OdbcUser",
// "OdbcPassword"), the table created with a numbered "id" column and the
// caller's columns when it does not exist, an existing table used only when
// it has those columns, and every value bound as a statement parameter. The
// rows go in one transaction: a failed row leaves the table as it was.
// The table name is only ever a checked plain identifier (letters, digits
// and underscores, not beginning with a digit), quoted in the statements.
//
// One writer per export, on the GUI thread; the window shows the messages.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "core/TRV_Object.h"

class QWidget;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_SqlManager;

class TRV_UserTableWriter : public TRV_Object {
public:
    // columns: "category VARCHAR(256), fcount INT, ..." (fixed text);
    // names: the same columns' names in order ("category, fcount, ...").
    TRV_UserTableWriter(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, const char* columns,
                        const char* names, uint16_t columnCount);
    ~TRV_UserTableWriter() override;
    TRV_UserTableWriter(const TRV_UserTableWriter&) = delete;
    TRV_UserTableWriter& operator=(const TRV_UserTableWriter&) = delete;

    // 1 when the text is a table name the writer accepts.
    static int IsTableName(const char* name);
    // 0 when the database export is off in the user configuration.
    int IsEnabled() const;
    // Connects; 0 with the driver's text in GetError.
    int Connect();
    // Opens the table (created when missing) and the transaction; 0 with
    // the reason in GetError ("Cannot create SQL database table.", or the
    // existing table's missing columns).
    int OpenTable(const char* table);
    // The steps every window's export takes before its rows, with their
    // messages on the parent: the export enabled, the connection, the table
    // name asked for (a name that is not a plain identifier is said), the
    // table opened. 1 when rows can be added; 0 when the user cancelled or
    // a step failed (already said).
    int OpenForUser(QWidget* parent);

    // Binds one row's values in column order, then AddRow.
    int Bind(uint16_t index, const char* text);
    int Bind(uint16_t index, uint32_t value);
    int Bind(uint16_t index, uint64_t value);
    int Bind(uint16_t index, double value);
    // An absolute time as a date and time (NULL for 0).
    int BindTime(uint16_t index, uint64_t absTime);
    int AddRow();
    // Writes the rows; on any failure nothing of this export stays. 1.
    int Commit();
    uint32_t GetRows() const { return m_Rows; }
    const char* GetError() const { return m_Error.c_str(); }
    TRV_SqlManager* GetManager() const { return m_Manager.get(); }

private:
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    std::string m_Columns;
    std::string m_Names;
    uint16_t m_ColumnCount;
    std::unique_ptr<TRV_SqlManager> m_Manager;
    uint32_t m_Statement = 0;
    uint32_t m_Rows = 0;
    int m_Failed = 0;
    std::string m_Error;
};
