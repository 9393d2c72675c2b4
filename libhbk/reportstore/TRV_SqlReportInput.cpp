#include "reportstore/TRV_SqlReportInput.h"

#include <cinttypes>
#include <memory>

#include "core/TRV_Reporter.h"
#include "reportdb/TRV_SqlManager.h"
#include "text/TRV_String.h"

TRV_SqlReportInput::TRV_SqlReportInput(const char* signature, const char* description, const char* title)
{
    TRV_StrnCpy(m_InputSignature, signature ? signature : "", sizeof(m_InputSignature));
    TRV_StrnCpy(m_InputDescription, description ? description : "", sizeof(m_InputDescription));
    TRV_StrnCpy(m_ReportTitle, title ? title : "", sizeof(m_ReportTitle));
    SetObjectValid(m_Reports.IsObjectValid() && m_Users.IsObjectValid());
}

TRV_SqlReportInput::~TRV_SqlReportInput()
{
    ClearUsers();
}

int TRV_SqlReportInput::AddReport(TRV_SqlReportInfo* row)
{
    return row && m_Reports.AddItemToTail(row, row->GetReportId()) ? 1 : 0;
}

int TRV_SqlReportInput::ClearUsers()
{
    for (auto* node = m_Users.GetHead(); node; node = node->m_Next)
        delete node->m_Item;
    m_Users.Clear();
    return 1;
}

int TRV_SqlReportInput::LoadUsers(TRV_SqlManager* manager, const std::set<std::string>* tables)
{
    ClearUsers();
    for (auto* node = m_Reports.GetHead(); node; node = node->m_Next) {
        const uint32_t id = node->m_Item->GetReportId();
        auto users = std::make_unique<TRV_UserList>();
        if (!users->IsObjectValid()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create user list object");
            return 0;
        }
        char table[TRV_MAX_NAME];
        if (!TRV_SqlManager::BuildTableName(id, TRV_SQL_SUFFIX_USERS, table, sizeof(table)))
            return 0;
        // A report type that keeps no owners has no owner table: no owner
        // data. The list holds the tables of the main database; a report
        // with a database file of its own is asked.
        const int exists = tables && !manager->HasReportFile(id) ? static_cast<int>(tables->count(table))
                                                                  : manager->IsTableExists(table);
        if (!exists)
            continue;
        if (!users->Deserialize(manager, table)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot load user list for SQL report - %ld", static_cast<long>(id));
            return 0;
        }
        if (!users->IsValid())
            continue;
        users->SetReportId(id);
        if (!m_Users.AddItemToTail(users.get(), id))
            return 0;
        users.release();
        // Only the newest valid list counts: the older reports' tables stay unread.
        break;
    }
    return 1;
}
