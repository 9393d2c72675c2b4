/*
 * Totals files and bytes per label, keeps copies of the report headers behind them, and converts
 * the row to and from a config object. The row is itself the list of its fields, with a second
 * list for the header copies; both store raw pointers, which ClearAll deletes. Serialize writes
 * the row's own values and then one text value per field, and Deserialize empties both lists
 * before it reads the same layout back.
 */
#include "reportdb/TRV_ExportDataRow.h"

#include <cinttypes>
#include <cstdio>
#include <new>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_Field.h"
#include "core/TRV_Reporter.h"
#include "text/TRV_String.h"

namespace {

// Serialize and Deserialize share these keys, so changing one makes that value unreadable in rows
// already stored.
constexpr const char* KEY_ROW_ID = "RowId";
constexpr const char* KEY_ABS_DATE = "AbsDate";
constexpr const char* KEY_SERVER_NAME = "ServerName";
constexpr const char* KEY_LOCATION = "Location";
constexpr const char* OBJECT_FIELDS = "Fields";

}  // namespace

TRV_ExportDataRow::TRV_ExportDataRow() : m_RowId(0), m_NextFieldId(0), m_AbsDate(0), m_ServerName{}, m_Location{}
{
}

TRV_ExportDataRow::~TRV_ExportDataRow()
{
    ClearAll();
}

int TRV_ExportDataRow::SetServerName(const char* name)
{
    return TRV_StrnCpy(m_ServerName, name, sizeof(m_ServerName));
}

int TRV_ExportDataRow::SetLocation(const char* location)
{
    return TRV_StrnCpy(m_Location, location, sizeof(m_Location));
}

// The row keeps its own copy, so the caller still owns info. A null info is reported as an error
// and returns 0.
int TRV_ExportDataRow::AddReport(const TRV_HbkReportInfo* info)
{
    auto* copy = new (std::nothrow) TRV_HbkReportInfo();
    if (!copy || !copy->IsObjectValid()) {
        delete copy;
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ExportDataRow::AddReport: cannot create report info object");
        return 0;
    }
    // The order matters: the report id is read from the copy only after SetContent has filled it,
    // and HasReport later searches by that id. If a step fails, the copy is in no list and must be
    // deleted here.
    if (!info || !copy->SetContent(info) || !m_Reports.AddItemToTail(copy, copy->GetReportId())) {
        delete copy;
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ExportDataRow::AddReport: cannot copy report data");
        return 0;
    }
    return 1;
}

int TRV_ExportDataRow::HasReport(uint32_t reportId) const
{
    return m_Reports.GetListItem(reportId) ? 1 : 0;
}

// On a new row, adding 2 files and 100 bytes and then 3 files and 50 bytes under one label leaves
// a single field with id 0, 5 files and 150 bytes. A null label is never looked up, so each such
// call makes a new field.
int TRV_ExportDataRow::AddField(const char* labelName, uint32_t files, uint64_t bytes)
{
    TRV_ExportDataField* field = nullptr;
    if (labelName && GetItem(labelName, &field)) {
        field->AddData(files, bytes);
        return 1;
    }
    field = new (std::nothrow) TRV_ExportDataField(m_NextFieldId, files, bytes);
    if (!field || !AddItemToTail(field, labelName, m_NextFieldId)) {
        delete field;
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ExportDataRow::AddField: cannot create data field");
        return 0;
    }
    // Raised only after the field is in the list, so a failed call uses up no id.
    ++m_NextFieldId;
    return 1;
}

// Used when reading a stored row, where the id is given and no label is known. It leaves
// m_NextFieldId alone; DeserializeFieldList moves that on.
int TRV_ExportDataRow::AddField(uint32_t fieldId, uint32_t files, uint64_t bytes)
{
    auto* field = new (std::nothrow) TRV_ExportDataField(fieldId, files, bytes);
    if (!field || !AddItemToTail(field, fieldId)) {
        delete field;
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ExportDataRow::AddField: cannot create data field");
        return 0;
    }
    return 1;
}

int TRV_ExportDataRow::GetField(const char* labelName, TRV_ExportDataField** field) const
{
    return GetItem(labelName, field);
}

int TRV_ExportDataRow::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    if (!object->AddField(KEY_ROW_ID, m_RowId, 0) || !object->AddField(KEY_ABS_DATE, m_AbsDate, 0) ||
        !object->AddField(KEY_SERVER_NAME, m_ServerName, 0) || !object->AddField(KEY_LOCATION, m_Location, 0))
        return 0;
    // A child object that could not be made arrives as null and is refused by SerializeFieldList.
    return SerializeFieldList(object->AddConfigObj(OBJECT_FIELDS));
}

int TRV_ExportDataRow::SerializeFieldList(TRV_ConfigObj* object) const
{
    if (!object) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ExportDataRow::SerializeFieldList: invalid config object");
        return 0;
    }
    for (const Node* node = GetHead(); node; node = node->m_Next) {
        char name[32];
        char value[64];
        snprintf(name, sizeof(name), "%" PRIu32, node->m_Item->GetFieldId());
        // A field with id 3, 12 files and 4096 bytes is stored as "3" holding "12 4096". The
        // longest value is 10 digits, a space and 20 digits, which fits the buffer.
        snprintf(value, sizeof(value), "%" PRIu32 " %" PRIu64, node->m_Item->GetFileCount(),
                 node->m_Item->GetDiskSpace());
        if (!object->AddField(name, value, 0)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ExportDataRow::SerializeFieldList: cannot add field data");
            return 0;
        }
    }
    return 1;
}

int TRV_ExportDataRow::Deserialize(const TRV_ConfigObj* object)
{
    ClearAll();
    if (!object)
        return 0;
    // These results are not checked, so a value that cannot be read does not fail the whole row.
    object->GetField(KEY_ROW_ID, &m_RowId);
    object->GetField(KEY_ABS_DATE, &m_AbsDate);
    object->GetField(KEY_SERVER_NAME, m_ServerName, sizeof(m_ServerName));
    object->GetField(KEY_LOCATION, m_Location, sizeof(m_Location));
    const TRV_ConfigObj* fields = object->GetConfigObj(OBJECT_FIELDS);
    // A row stored without the child object counts as read, with no fields.
    if (!fields)
        return 1;
    return DeserializeFieldList(fields);
}

// Stops at the first malformed field and returns 0; the fields added before it stay in the row
// until ClearAll.
int TRV_ExportDataRow::DeserializeFieldList(const TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    for (const TRV_Field* field = object->GetFieldList()->GetHead(); field; field = field->GetNext()) {
        uint32_t fieldId = 0;
        if (field->IsConfigObj() || !TRV_ParseFieldValue(field->GetName(), &fieldId)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ExportDataRow::DeserializeFieldList: invalid field id - %s",
                       field->GetName() ? field->GetName() : "");
            return 0;
        }
        const char* value = field->GetValue() ? field->GetValue() : "";
        uint32_t position = 0;
        char token[32];
        uint32_t files = 0;
        uint64_t space = 0;
        // Both reads share position, so the second token is taken from where the first one ended:
        // "12 4096" gives 12 files and then 4096 bytes.
        if (!TRV_GetToken1(value, &position, token, sizeof(token)) || !TRV_ParseFieldValue(token, &files)) {
            TRV_REPORT(TRV_LEVEL_ERROR,
                       "TRV_ExportDataRow::DeserializeFieldList: cannot access file count for field - %" PRIu32,
                       fieldId);
            return 0;
        }
        if (!TRV_GetToken1(value, &position, token, sizeof(token)) || !TRV_ParseFieldValue(token, &space)) {
            TRV_REPORT(TRV_LEVEL_ERROR,
                       "TRV_ExportDataRow::DeserializeFieldList: cannot access disk space for field - %" PRIu32,
                       fieldId);
            return 0;
        }
        if (!AddField(fieldId, files, space))
            return 0;
        // Keeps the next id above the largest one read, in whatever order they come: ids 4 and 0
        // leave it at 5, so a field added by label later cannot repeat a stored id.
        if (fieldId >= m_NextFieldId)
            m_NextFieldId = fieldId + 1;
    }
    return 1;
}

int TRV_ExportDataRow::ClearAll()
{
    // The items go first, while the nodes still link them; clearing each list afterwards leaves no
    // node pointing at a deleted item.
    for (TRV_ListItem<TRV_HbkReportInfo*>* node = m_Reports.GetHead(); node; node = node->m_Next)
        delete node->m_Item;
    m_Reports.Clear();
    for (Node* node = GetHead(); node; node = node->m_Next)
        delete node->m_Item;
    Clear();
    m_NextFieldId = 0;
    return 1;
}
