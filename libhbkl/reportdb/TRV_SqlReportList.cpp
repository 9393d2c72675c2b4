/*
 * Reads rows of "reports" into a list of report objects that the list owns, newest first. The load
 * methods all go through Query, which narrows by type, status and input signature in SQL and by
 * free text in memory. The other methods then thin the loaded list by exact text, by position or
 * by id; they change only memory, not the database. Whatever removes a node deletes its item too,
 * so pointers taken from the list end with it.
 */
#include "reportdb/TRV_SqlReportList.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "common/TRV_HbkDateTime.h"
#include "common/TRV_HbkDescrTables.h"
#include "core/TRV_Reporter.h"
#include "reportdb/TRV_SqlManager.h"
#include "text/TRV_String.h"

TRV_SqlReportList::TRV_SqlReportList() = default;

TRV_SqlReportList::~TRV_SqlReportList()
{
    ClearAll();
}

// Replaces the list's content; earlier items are gone even when the query fails. The maximum
// limits the items kept, while rows receives the number of rows read, before the text filter and
// the maximum: 120 rows with a maximum of 50 and no text give 50 items and a count of 120.
int TRV_SqlReportList::Query(TRV_SqlManager* manager, uint32_t type, uint32_t status, uint32_t maximum,
                             uint32_t fieldMode, const char* text, uint32_t* rows, const char* inputSignature)
{
    ClearAll();
    if (rows)
        *rows = 0;
    if (!manager)
        return 0;
    std::string sql = "SELECT ";
    sql.append(TRV_SQL_REPORTS_COLUMNS).append(" FROM reports ");
    // The first condition used takes "WHERE " and switches the word to "AND ", so any subset of
    // conditions forms a valid statement.
    const char* join = "WHERE ";
    if (type != TRV_SQL_ANY) {
        sql.append(join).append("type = ? ");
        join = "AND ";
    }
    if (status != TRV_SQL_ANY) {
        sql.append(join).append("status = ? ");
        join = "AND ";
    }
    if (inputSignature)
        sql.append(join).append("isig = ? ");
    // The id settles the order of reports with the same timestamp, the higher id first.
    sql += "ORDER BY dt DESC, id DESC";
    uint32_t id = 0;
    if (!manager->CreateSqlStatement(&id))
        return 0;
    tagTRV_SQL_REPORT_DATA row{};
    uint16_t parameter = 1;
    // Parameters must be bound in the order the conditions were appended. A skipped condition does
    // not advance the number: with any type but a given status, the status is parameter 1.
    int ok = manager->PrepareStatement(id, sql.c_str()) &&
             (type == TRV_SQL_ANY || manager->BindParameter(id, parameter++, type)) &&
             (status == TRV_SQL_ANY || manager->BindParameter(id, parameter++, status)) &&
             (!inputSignature ||
              manager->BindTextParameter(id, parameter++, inputSignature, TRV_SQL_TEXT_WIDTH)) &&
             manager->ExecutePrepared(id) && manager->BindReportColumns(id, &row);
    if (!ok) {
        manager->ReportSqlErrors(id);
        manager->DeleteSqlStatement(id);
        return 0;
    }
    uint32_t count = 0;
    while (manager->GetNextRowData(id)) {
        ++count;
        // Reading goes on past the maximum so that the count covers every row.
        if (Count() >= maximum || !FilterReport(&row, fieldMode, text))
            continue;
        auto* info = new (std::nothrow) TRV_SqlReportInfo(row);
        // The report id becomes the node's key, which DeleteReport looks up. On failure the items
        // added so far stay in the list, though the result is 0.
        if (!info || !AddItemToTail(info, info->GetReportId())) {
            delete info;
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot create report info object");
            ok = 0;
            break;
        }
    }
    manager->DeleteSqlStatement(id);
    if (rows)
        *rows = count;
    return ok;
}

int TRV_SqlReportList::Load(TRV_SqlManager* manager, uint32_t type, uint32_t status, uint32_t statementOption)
{
    (void)statementOption;
    return Query(manager, type, status, TRV_INFINITE, TRV_INFINITE, nullptr, nullptr);
}

int TRV_SqlReportList::LoadFilter(TRV_SqlManager* manager, uint32_t type, uint32_t maximum, uint32_t fieldMode,
                                  const char* text, uint32_t* rows)
{
    return Query(manager, type, TRV_SQL_ANY, maximum, fieldMode, text, rows);
}

int TRV_SqlReportList::LoadInputs(TRV_SqlManager* manager, uint32_t type, const char* inputSignature)
{
    // Null becomes the empty text because Query takes a null signature as no condition at all;
    // here it selects rows whose signature is empty.
    return Query(manager, type, TRV_SQL_ANY, TRV_INFINITE, TRV_INFINITE, nullptr, nullptr,
                 inputSignature ? inputSignature : "");
}

int TRV_SqlReportList::FilterReport(const tagTRV_SQL_REPORT_DATA* row, uint32_t fieldMode, const char* text)
{
    // Tested before the field mode, so Load and LoadInputs can pass TRV_INFINITE as the mode with
    // a null text and keep every row.
    if (!text || !*text)
        return 1;
    if (!row)
        return 0;
    char value[TRV_MAX_NAME] = {};
    switch (fieldMode) {
    case TRV_SQL_FILTER_TITLE:
        TRV_StrnCpy(value, row->title, sizeof(value));
        break;
    case TRV_SQL_FILTER_HOST:
        TRV_StrnCpy(value, row->hname, sizeof(value));
        break;
    case TRV_SQL_FILTER_STATUS:
        TRV_StrnCpy(value, TRV_HbkGetReportStatusDescr(row->status), sizeof(value));
        break;
    case TRV_SQL_FILTER_DATE: {
        tagTRV_DATE date{static_cast<uint16_t>(row->dt.Year), row->dt.Month, row->dt.Day, 0};
        TRV_HbkFormatDateString(&date, 0, value, sizeof(value));
        break;
    }
    case TRV_SQL_FILTER_TIME:
        snprintf(value, sizeof(value), "%.2d:%.2d:%.2d", row->dt.Hour, row->dt.Minute, row->dt.Second);
        break;
    case TRV_SQL_FILTER_ID:
        // Ids are matched as text like the other fields, so "12" finds 12, 112 and 120.
        snprintf(value, sizeof(value), "%" PRIu32, row->id);
        break;
    default:
        return 1;
    }
    // Both sides in capitals: the match ignores letter case whatever the
    // caller passes.
    char upperValue[TRV_MAX_NAME];
    char upperText[TRV_MAX_NAME];
    TRV_StrCopyToUpper(value, upperValue, sizeof(upperValue));
    TRV_StrCopyToUpper(text, upperText, sizeof(upperText));
    return strstr(upperValue, upperText) ? 1 : 0;
}

// Keeps the items whose text equals the wanted one exactly, letter case included. Null counts as
// the empty text, so it keeps only items with an empty field rather than all of them.
template <typename Getter>
int TRV_SqlReportList::RemoveDiffering(const char* text, Getter getter)
{
    const char* wanted = text ? text : "";
    for (Node* node = GetHead(); node;) {
        // Taken before the node is deleted, since the node cannot be read afterwards.
        Node* next = node->m_Next;
        if (strcmp(getter(node->m_Item), wanted) != 0) {
            delete node->m_Item;
            DeleteListItem(node);
        }
        node = next;
    }
    return 1;
}

int TRV_SqlReportList::FilterInputSignature(const char* text)
{
    return RemoveDiffering(text, [](const TRV_SqlReportInfo* info) { return info->GetInputSignature(); });
}

int TRV_SqlReportList::FilterReportLabel(const char* text)
{
    return RemoveDiffering(text, [](const TRV_SqlReportInfo* info) { return info->GetLabel(); });
}

int TRV_SqlReportList::FilterReportTitle(const char* text)
{
    return RemoveDiffering(text, [](const TRV_SqlReportInfo* info) { return info->GetReportTitle(); });
}

int TRV_SqlReportList::FilterHostName(const char* text)
{
    return RemoveDiffering(text, [](const TRV_SqlReportInfo* info) { return info->GetHostName(); });
}

// After a load the head holds the newest reports: removing 5 of 7 leaves the 2 oldest. A count
// beyond the list's length empties it and still gives 1.
int TRV_SqlReportList::RemoveReportsFromHead(uint32_t count)
{
    for (uint32_t i = 0; i < count && GetHead(); ++i) {
        delete GetHead()->m_Item;
        DeleteHeadItem();
    }
    return 1;
}

int TRV_SqlReportList::RemoveReportsFromTail(uint32_t count)
{
    for (uint32_t i = 0; i < count && GetTail(); ++i) {
        delete GetTail()->m_Item;
        DeleteTailItem();
    }
    return 1;
}

// Takes the report out of this list only; its row and tables stay stored. Gives 0 when no node has
// the id.
int TRV_SqlReportList::DeleteReport(uint32_t id)
{
    Node* node = GetListItem(id);
    if (!node)
        return 0;
    delete node->m_Item;
    return DeleteListItem(node);
}

int TRV_SqlReportList::ClearAll()
{
    // Only items are deleted in the walk; the nodes stay readable for m_Next until Clear removes
    // them.
    for (Node* node = GetHead(); node; node = node->m_Next)
        delete node->m_Item;
    Clear();
    return 1;
}
