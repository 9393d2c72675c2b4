#include "reportdb/TRV_ExportData.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "config/TRV_ExportProfile.h"
#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "fs/TRV_AtomicFile.h"
#include "reportdb/TRV_SqlManager.h"
#include "sql/TRV_SqlIdentifier.h"
#include "text/TRV_CsvEscape.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

constexpr const char* KEY_ABS_DATE = "AbsDate";
constexpr const char* KEY_REPORT_COUNT = "ReportCount";
constexpr const char* OBJECT_ROWS = "Rows";

// Units of an export profile.
constexpr uint32_t UNITS_BYTES = 1;
constexpr uint32_t UNITS_KB = 2;
constexpr uint32_t UNITS_GB = 4;

// Digits after the point are bounded so that the printed text stays sane.
constexpr uint32_t MAX_PRECISION = 30;

// The one delimiter of the text file; every item after the first keeps the
// blank that has always followed the comma, inside its field.
constexpr char DELIMITER = ',';

bool IsScaled(uint32_t units)
{
    return units >= UNITS_KB && units <= UNITS_GB;
}

double Scale(uint64_t bytes, uint32_t units)
{
    return static_cast<double>(bytes) / std::pow(1024.0, static_cast<double>(units - 1));
}

// The space item of the text file in the profile's units.
std::string SpaceText(uint64_t bytes, const TRV_ExportProfile* profile)
{
    uint32_t units = profile->GetUnits();
    char text[512];
    if (units == UNITS_BYTES) {
        snprintf(text, sizeof(text), "%" PRIu64, bytes);
    } else if (IsScaled(units)) {
        static const char* const kUnitNames[] = {" KB", " MB", " GB"};
        int precision = static_cast<int>(std::min(profile->GetPrecision(), MAX_PRECISION));
        snprintf(text, sizeof(text), "%.*f%s", precision, Scale(bytes, units),
                 profile->GetShowUnits() ? kUnitNames[units - UNITS_KB] : "");
    } else {
        TRV_FormatSize(bytes, text, sizeof(text));
    }
    return text;
}

void AppendItem(std::string& line, const std::string& value)
{
    line += DELIMITER;
    TRV_CsvAppend(line, (" " + value).c_str(), DELIMITER);
}

}  // namespace

TRV_ExportData::TRV_ExportData()
    : m_AbsDate(0), m_ReportCount(0), m_NextRowId(0), m_SortColumn(0), m_SortOrder(0), m_SortLabel{}
{
}

TRV_ExportData::~TRV_ExportData()
{
    ClearAll();
}

int TRV_ExportData::AddRow(const TRV_HbkReportInfo* info, const char* location, TRV_ExportDataRow** row)
{
    if (!info) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ExportData::AddRow: invalid report info object");
        return 0;
    }
    auto* added = new (std::nothrow) TRV_ExportDataRow();
    if (!added || !added->IsObjectValid()) {
        delete added;
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ExportData::AddRow: cannot create row object");
        return 0;
    }
    added->SetRowId(m_NextRowId);
    added->SetAbsDate(info->GetAbsTime());
    added->SetServerName(info->GetHostName());
    added->SetLocation(location);
    if (!added->AddReport(info) || !AddItemToTail(added, m_NextRowId)) {
        delete added;
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ExportData::AddRow: cannot add row - %s", info->GetHostName());
        return 0;
    }
    ++m_NextRowId;
    if (row)
        *row = added;
    return 1;
}

int TRV_ExportData::GetRow(uint32_t rowId, TRV_ExportDataRow** row) const
{
    return GetItem(rowId, row);
}

int TRV_ExportData::GetRowByServer(const char* serverName, TRV_ExportDataRow** row) const
{
    for (const Node* node = GetHead(); node; node = node->m_Next) {
        if (strcmp(node->m_Item->GetServerName(), serverName ? serverName : "") == 0) {
            if (row)
                *row = node->m_Item;
            return 1;
        }
    }
    return 0;
}

int TRV_ExportData::GetRowByReportId(uint32_t reportId, TRV_ExportDataRow** row) const
{
    for (const Node* node = GetHead(); node; node = node->m_Next) {
        if (node->m_Item->HasReport(reportId)) {
            if (row)
                *row = node->m_Item;
            return 1;
        }
    }
    return 0;
}

int TRV_ExportData::GetRowByLocation(uint32_t reportId, const char* location, TRV_ExportDataRow** row) const
{
    for (const Node* node = GetHead(); node; node = node->m_Next) {
        if (node->m_Item->HasReport(reportId) &&
            strcmp(node->m_Item->GetLocation(), location ? location : "") == 0) {
            if (row)
                *row = node->m_Item;
            return 1;
        }
    }
    return 0;
}

uint32_t TRV_ExportData::GetMaxFieldCount() const
{
    uint32_t maximum = 0;
    for (const Node* node = GetHead(); node; node = node->m_Next)
        maximum = std::max(maximum, node->m_Item->Count());
    return maximum;
}

int TRV_ExportData::ClearAll()
{
    for (Node* node = GetHead(); node; node = node->m_Next)
        delete node->m_Item;
    Clear();
    m_NextRowId = 0;
    return 1;
}

int TRV_ExportData::SortCallback(const TRV_ExportDataRow* first, const TRV_ExportDataRow* second) const
{
    auto sign = [](auto a, auto b) { return a < b ? -1 : (a > b ? 1 : 0); };
    int result = 0;
    switch (m_SortColumn) {
    case TRV_EXPORT_SORT_DATE:
        result = sign(first->GetAbsDate() / TRV_ABS_TIME_TICKS_PER_SECOND,
                      second->GetAbsDate() / TRV_ABS_TIME_TICKS_PER_SECOND);
        break;
    case TRV_EXPORT_SORT_SERVER:
        result = sign(strcmp(first->GetServerName(), second->GetServerName()), 0);
        break;
    case TRV_EXPORT_SORT_LOCATION:
        result = sign(strcmp(first->GetLocation(), second->GetLocation()), 0);
        break;
    case TRV_EXPORT_SORT_FILES:
    case TRV_EXPORT_SORT_SPACE: {
        TRV_ExportDataField* a = nullptr;
        TRV_ExportDataField* b = nullptr;
        first->GetField(m_SortLabel, &a);
        second->GetField(m_SortLabel, &b);
        if (m_SortColumn == TRV_EXPORT_SORT_FILES)
            result = sign(a ? a->GetFileCount() : 0u, b ? b->GetFileCount() : 0u);
        else
            result = sign(a ? a->GetDiskSpace() : uint64_t{0}, b ? b->GetDiskSpace() : uint64_t{0});
        break;
    }
    default:
        return 0;
    }
    if (m_SortOrder == TRV_EXPORT_SORT_ASCENDING)
        return result;
    if (m_SortOrder == TRV_EXPORT_SORT_DESCENDING)
        return -result;
    return 0;
}

int TRV_ExportData::SortRows(uint32_t sortColumn, uint32_t sortOrder, const char* labelName)
{
    m_SortColumn = sortColumn;
    m_SortOrder = sortOrder;
    TRV_StrnCpy(m_SortLabel, labelName && *labelName ? labelName : "", sizeof(m_SortLabel));
    if (Count() < 2)
        return 1;
    std::vector<Node*> nodes;
    try {
        nodes.reserve(Count());
    } catch (const std::bad_alloc&) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ExportData::SortRows: cannot alloc %zu bytes of memory",
                   static_cast<size_t>(Count()) * sizeof(Node*));
        return 0;
    }
    for (Node* node = GetHead(); node; node = node->m_Next)
        nodes.push_back(node);
    std::stable_sort(nodes.begin(), nodes.end(),
                     [this](const Node* a, const Node* b) { return SortCallback(a->m_Item, b->m_Item) < 0; });
    m_Head = nodes.front();
    m_Tail = nodes.back();
    for (size_t i = 0; i < nodes.size(); ++i) {
        nodes[i]->m_Prev = i > 0 ? nodes[i - 1] : nullptr;
        nodes[i]->m_Next = i + 1 < nodes.size() ? nodes[i + 1] : nullptr;
    }
    return 1;
}

int TRV_ExportData::SelectRows(const TRV_List<uint32_t>* rowIds, TRV_List<TRV_ExportDataRow*>* rows) const
{
    if (!rowIds || rowIds->Count() == 0) {
        for (const Node* node = GetHead(); node; node = node->m_Next) {
            if (!rows->AddItemToTail(node->m_Item))
                return 0;
        }
        return 1;
    }
    for (const TRV_ListItem<uint32_t>* id = rowIds->GetHead(); id; id = id->m_Next) {
        TRV_ExportDataRow* row = nullptr;
        if (GetRow(id->m_Item, &row) && !rows->AddItemToTail(row))
            return 0;
    }
    return 1;
}

int TRV_ExportData::Save(const char* fileName, const TRV_ExportProfile* profile,
                         const TRV_List<uint32_t>* rowIds) const
{
    if (!fileName || !*fileName || !profile) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ExportData::Save: cannot create report file - %s", fileName ? fileName : "");
        return 0;
    }
    TRV_List<TRV_ExportDataRow*> rows;
    if (!SelectRows(rowIds, &rows)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ExportData::Save: cannot select rows - %s", fileName);
        return 0;
    }
    TRV_AtomicFile file;
    uint32_t error = 0;
    if (!file.Create(fileName, &error, TRV_AtomicFile::ModeOf(fileName, 0600))) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ExportData::Save: cannot create report file - %s", fileName);
        return 0;
    }
    for (const TRV_ListItem<TRV_ExportDataRow*>* node = rows.GetHead(); node; node = node->m_Next) {
        const TRV_ExportDataRow* row = node->m_Item;
        char date[128] = {};
        TRV_FormatDateTimeString(row->GetAbsDate(), TRV_REPORT_DATE_FORMAT, date, sizeof(date));
        std::string line = TRV_CsvEscape(date, DELIMITER);
        AppendItem(line, row->GetServerName());
        AppendItem(line, row->GetLocation());
        for (const TRV_ListItem<TRV_ExportLabel*>* label = profile->GetLabels()->GetHead(); label;
             label = label->m_Next) {
            if (!label->m_Item->IsSelected())
                continue;
            TRV_ExportDataField* field = nullptr;
            if (!row->GetField(label->m_Item->GetLabelName(), &field)) {
                AppendItem(line, "0");
                AppendItem(line, "0");
                continue;
            }
            AppendItem(line, std::to_string(field->GetFileCount()));
            AppendItem(line, SpaceText(field->GetDiskSpace(), profile));
        }
        line += '\n';
        if (!file.Write(line, &error)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ExportData::Save: cannot write report file - %s", fileName);
            return 0;
        }
    }
    if (!file.Commit(&error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ExportData::Save: cannot write report file - %s", fileName);
        return 0;
    }
    return 1;
}

int TRV_ExportData::Export(TRV_SqlManager* manager, const char* tableName, const TRV_ExportProfile* profile,
                           const TRV_List<uint32_t>* rowIds) const
{
    if (!manager || !profile)
        return 0;
    char table[TRV_SQL_MAX_IDENTIFIER + 1];
    if (!TRV_SqlReduceIdentifier(tableName, table, sizeof(table))) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ExportData::Export: Invalid table name - %s", tableName ? tableName : "");
        return 0;
    }

    // One column pair per selected label; labels that reduce to the same
    // name are told apart by a number.
    struct Column {
        const char* Label;
        std::string Name;
    };
    std::vector<Column> columns;
    for (const TRV_ListItem<TRV_ExportLabel*>* node = profile->GetLabels()->GetHead(); node; node = node->m_Next) {
        const TRV_ExportLabel* label = node->m_Item;
        if (!label->IsSelected())
            continue;
        char base[TRV_SQL_MAX_IDENTIFIER + 1];
        if (!*label->GetLabelName() || !TRV_SqlManager::BuildColumnName(label->GetLabelName(), base, sizeof(base))) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ExportData::Export: Label %" PRIu32 " is empty", label->GetLabelId());
            return 0;
        }
        std::string name = base;
        for (uint32_t n = 2; std::any_of(columns.begin(), columns.end(),
                                         [&](const Column& c) { return c.Name == name; });
             ++n)
            name = std::string(base) + "_" + std::to_string(n);
        columns.push_back({label->GetLabelName(), name});
    }

    TRV_List<TRV_ExportDataRow*> rows;
    if (!SelectRows(rowIds, &rows))
        return 0;

    const std::string quote = manager->GetIdentifierQuote();
    auto quoted = [&](const std::string& name) { return quote + name + quote; };
    int scaled = IsScaled(profile->GetUnits());

    int started = 0;
    if (!manager->BeginWrite(&started))
        return 0;
    if (!manager->IsTableExists(table)) {
        std::string list = quoted("id") + " " + manager->GetIdentityColumn() + ", " + quoted("rdate") + " " +
                           manager->GetDateTimeType() + ", " + quoted("server") + " VARCHAR(256), " +
                           quoted("location") + " VARCHAR(1024)";
        for (const Column& column : columns) {
            list += ", " + quoted(column.Name + "_files") + " INT, " + quoted(column.Name + "_space") +
                    (profile->GetUnits() <= UNITS_BYTES ? " BIGINT" : " DECIMAL(20,4)");
        }
        if (!manager->TRV_SqlInterface::CreateTable(table, list.c_str())) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ExportData::Export: Cannot create SQL database table.");
            return manager->EndWrite(started, 0);
        }
    }

    std::string sql = "INSERT INTO " + quoted(table) + " (" + quoted("rdate") + ", " + quoted("server") + ", " +
                      quoted("location");
    std::string markers = "?, ?, ?";
    for (const Column& column : columns) {
        sql += ", " + quoted(column.Name + "_files") + ", " + quoted(column.Name + "_space");
        markers += ", ?, ?";
    }
    sql += ") VALUES (" + markers + ")";

    uint32_t statement = 0;
    if (!manager->CreateSqlStatement(&statement))
        return manager->EndWrite(started, 0);
    int ok = manager->PrepareStatement(statement, sql.c_str());
    for (const TRV_ListItem<TRV_ExportDataRow*>* node = rows.GetHead(); ok && node; node = node->m_Next) {
        const TRV_ExportDataRow* row = node->m_Item;
        tagTRV_DATE date{};
        tagTRV_TIME time{};
        if (TRV_ConvertAbsTime(row->GetAbsDate(), &date, &time)) {
            tagTRV_SQL_TIMESTAMP stamp{static_cast<int16_t>(date.Year), date.Month, date.Day, time.Hour,
                                       time.Minute, time.Second, 0};
            ok = manager->BindParameter(statement, 1, stamp);
        } else {
            ok = manager->BindNullParameter(statement, 1);
        }
        ok = ok && manager->BindTextParameter(statement, 2, row->GetServerName(), TRV_SQL_TEXT_WIDTH) &&
             manager->BindTextParameter(statement, 3, row->GetLocation(), TRV_SQL_NAME_WIDTH);
        uint16_t index = 4;
        for (const Column& column : columns) {
            TRV_ExportDataField* field = nullptr;
            row->GetField(column.Label, &field);
            uint32_t files = field ? field->GetFileCount() : 0;
            uint64_t bytes = field ? field->GetDiskSpace() : 0;
            ok = ok && manager->BindParameter(statement, index++, files);
            if (scaled) {
                double value = Scale(bytes, profile->GetUnits());
                if (profile->GetPrecision() <= 15) {
                    double factor = std::pow(10.0, static_cast<double>(profile->GetPrecision()));
                    value = std::round(value * factor) / factor;
                }
                ok = ok && manager->BindParameter(statement, index++, value);
            } else {
                ok = ok && manager->BindParameter(statement, index++, bytes);
            }
        }
        ok = ok && manager->ExecutePrepared(statement);
    }
    if (!ok) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot execute SQL statement: %s", sql.c_str());
        manager->ReportSqlErrors(statement);
    }
    manager->DeleteSqlStatement(statement);
    return manager->EndWrite(started, ok);
}

int TRV_ExportData::Serialize(TRV_ConfigObj* object) const
{
    if (!object) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ExportData::SerializeRowList: invalid config object");
        return 0;
    }
    if (!object->AddField(KEY_ABS_DATE, m_AbsDate, 0) || !object->AddField(KEY_REPORT_COUNT, m_ReportCount, 0))
        return 0;
    return SerializeRowList(object->AddConfigObj(OBJECT_ROWS));
}

int TRV_ExportData::SerializeRowList(TRV_ConfigObj* object) const
{
    if (!object) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ExportData::SerializeRowList: invalid config object");
        return 0;
    }
    for (const Node* node = GetHead(); node; node = node->m_Next) {
        char name[32];
        snprintf(name, sizeof(name), "%" PRIu32, node->m_Item->GetRowId());
        TRV_ConfigObj* child = object->AddConfigObj(name);
        if (!child) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ExportData::SerializeRowList: cannot create row config object");
            return 0;
        }
        if (!node->m_Item->Serialize(child))
            return 0;
    }
    return 1;
}

int TRV_ExportData::Deserialize(const TRV_ConfigObj* object)
{
    ClearAll();
    if (!object) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ExportData::DeserializeRowList: invalid config object");
        return 0;
    }
    object->GetField(KEY_ABS_DATE, &m_AbsDate);
    object->GetField(KEY_REPORT_COUNT, &m_ReportCount);
    const TRV_ConfigObj* rows = object->GetConfigObj(OBJECT_ROWS);
    if (!rows)
        return 1;
    return DeserializeRowList(rows);
}

int TRV_ExportData::DeserializeRowList(const TRV_ConfigObj* object)
{
    if (!object) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ExportData::DeserializeRowList: invalid config object");
        return 0;
    }
    for (const TRV_Field* field = object->GetFieldList()->GetHead(); field; field = field->GetNext()) {
        if (!field->IsConfigObj()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ExportData::DeserializeRowList: invalid config object");
            return 0;
        }
        auto* row = new (std::nothrow) TRV_ExportDataRow();
        if (!row || !row->IsObjectValid()) {
            delete row;
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ExportData::DeserializeRowList: cannot create row object");
            return 0;
        }
        if (!row->Deserialize(static_cast<const TRV_ConfigObj*>(field)) || !AddItemToTail(row, row->GetRowId())) {
            delete row;
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ExportData::DeserializeRowList: cannot create row object");
            return 0;
        }
        if (row->GetRowId() >= m_NextRowId)
            m_NextRowId = row->GetRowId() + 1;
    }
    return 1;
}
