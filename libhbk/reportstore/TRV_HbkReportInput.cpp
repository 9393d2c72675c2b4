/*
 * Keeps the reports of one input signature, finds the newest of them and holds copies of their
 * user lists. AddReport fills m_Reports on analysis, LoadUsers then fetches the user lists through
 * the manager, and the report id ties the two lists together. m_OwnsReports records who frees the
 * report headers: false while they are borrowed from the view, true once Deserialize has made its
 * own. The user lists in m_Users belong to this object in both cases.
 */
#include "reportstore/TRV_HbkReportInput.h"

#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"
#include "reports/TRV_HbkReport.h"
#include "reportstore/TRV_HbkReportManager.h"
#include "text/TRV_String.h"

TRV_HbkReportInput::TRV_HbkReportInput(const char* signature, const char* description, const char* title)
{
    TRV_StrnCpy(m_InputSignature, signature ? signature : "", sizeof(m_InputSignature));
    TRV_StrnCpy(m_InputDescription, description ? description : "", sizeof(m_InputDescription));
    TRV_StrnCpy(m_ReportTitle, title ? title : "", sizeof(m_ReportTitle));
    SetObjectValid(m_Reports.IsObjectValid() && m_Users.IsObjectValid());
}

TRV_HbkReportInput::~TRV_HbkReportInput()
{
    ClearUsers();
    ClearOwnReports();
}

// Deletes the headers only when Deserialize made them and merely forgets borrowed ones. The flag
// goes back to false with the emptied list, so headers added by AddReport afterwards count as
// borrowed.
void TRV_HbkReportInput::ClearOwnReports()
{
    if (m_OwnsReports)
        for (auto* node = m_Reports.GetHead(); node; node = node->m_Next)
            delete node->m_Item;
    m_Reports.Clear();
    m_OwnsReports = false;
}

int TRV_HbkReportInput::AddReport(TRV_HbkReportInfo* report)
{
    return report && m_Reports.AddItemToTail(report, report->GetReportId()) ? 1 : 0;
}

int TRV_HbkReportInput::ClearUsers()
{
    for (auto* node = m_Users.GetHead(); node; node = node->m_Next)
        delete node->m_Item;
    m_Users.Clear();
    return 1;
}

// Rebuilds m_Users from scratch. With reports 3, 5 and 8, where 5 has no valid user list, the
// result is the lists of 3 and 8. When a report fails to load, the lists copied before it stay in
// m_Users until the next ClearUsers.
int TRV_HbkReportInput::LoadUsers(TRV_HbkReportManager* manager)
{
    ClearUsers();
    for (auto* node = m_Reports.GetHead(); node; node = node->m_Next) {
        const uint32_t id = node->m_Item->GetReportId();
        TRV_HbkReport* loaded = nullptr;
        if (!manager || !manager->LoadReport(id, 0, &loaded, nullptr) || !loaded) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportInput::LoadUsers: cannot load report - %lu",
                       static_cast<unsigned long>(id));
            return 0;
        }
        // The loaded report belongs to this pass of the loop, and the unique_ptr frees it on the
        // continue and on the returns below.
        std::unique_ptr<TRV_HbkReport> report(loaded);
        TRV_UserList* users = report->GetUserList();
        if (!users || !users->IsValid())
            continue;
        // The report goes away at the end of this pass, so what is kept is a clone and not the
        // pointer obtained from it.
        TRV_UserList* copy = users->Clone();
        if (!copy) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportInput::LoadUsers: cannot copy user list object");
            return 0;
        }
        copy->SetReportId(id);
        if (!m_Users.AddItemToTail(copy, id)) {
            delete copy;
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportInput::LoadUsers: cannot copy user list object");
            return 0;
        }
    }
    return 1;
}

TRV_HbkReportInfo* TRV_HbkReportInput::GetNewestReport() const
{
    TRV_HbkReportInfo* newest = nullptr;
    // The >= lets the later of two equal times win: times of 100, 250 and 250 give the third
    // report.
    for (auto* node = m_Reports.GetHead(); node; node = node->m_Next)
        if (!newest || node->m_Item->GetAbsTime() >= newest->GetAbsTime())
            newest = node->m_Item;
    return newest;
}

// The time of a list is that of its report, found by the shared id; a list whose report is not in
// m_Reports counts as time 0. With lists for reports at times 300 and 200 the first wins, and
// equal times go to the later list.
TRV_UserList* TRV_HbkReportInput::GetNewestUsers() const
{
    TRV_UserList* newest = nullptr;
    uint64_t newestTime = 0;
    for (auto* node = m_Users.GetHead(); node; node = node->m_Next) {
        TRV_HbkReportInfo* report = nullptr;
        const uint64_t time = m_Reports.GetItem(node->m_Item->GetReportId(), &report) && report
                                  ? report->GetAbsTime()
                                  : 0;
        if (!newest || time >= newestTime) {
            newest = node->m_Item;
            newestTime = time;
        }
    }
    return newest;
}

int TRV_HbkReportInput::Serialize(TRV_ConfigObj* object) const
{
    if (!object->AddField("InputId", m_InputId, 1) || !object->AddField("InputSignature", m_InputSignature, 1) ||
        !object->AddField("InputDescription", m_InputDescription, 1) ||
        !object->AddField("ReportTitle", m_ReportTitle, 1))
        return 0;
    TRV_ConfigObj* reports = object->AddConfigObj("Reports");
    if (!reports) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportInput::SerializeReports: report list config object is invalid");
        return 0;
    }
    for (auto* node = m_Reports.GetHead(); node; node = node->m_Next) {
        TRV_ConfigObj* child = reports->AddConfigObj(std::to_string(node->m_Item->GetReportId()).c_str());
        if (!child) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportInput::SerializeReports: Cannot create report info config object");
            return 0;
        }
        if (!node->m_Item->Serialize(child)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportInput::SerializeReports Cannot serialize report info object");
            return 0;
        }
    }
    TRV_ConfigObj* users = object->AddConfigObj("Users");
    if (!users) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportInput::SerializeUsers: users config object is invalid");
        return 0;
    }
    for (auto* node = m_Users.GetHead(); node; node = node->m_Next) {
        // The report id is kept as the child's name. Deserialize reads it back from there, so
        // another naming here would cut the lists off from their reports.
        TRV_ConfigObj* child = users->AddConfigObj(std::to_string(node->m_Item->GetReportId()).c_str());
        if (!child) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportInput::SerializeUsers: Cannot create user list config object");
            return 0;
        }
        if (!node->m_Item->Serialize(child)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportInput::SerializeUsers: Cannot serialize user list object");
            return 0;
        }
    }
    return 1;
}

int TRV_HbkReportInput::Deserialize(const TRV_ConfigObj* object)
{
    ClearUsers();
    // The list is emptied under the old ownership flag, so headers borrowed from a view are not
    // deleted. The flag is then set before the first header is added, so that the destructor also
    // frees the headers of a read that stopped halfway.
    ClearOwnReports();
    m_OwnsReports = true;
    object->GetField("InputId", &m_InputId);
    object->GetField("InputSignature", m_InputSignature, sizeof(m_InputSignature));
    object->GetField("InputDescription", m_InputDescription, sizeof(m_InputDescription));
    object->GetField("ReportTitle", m_ReportTitle, sizeof(m_ReportTitle));
    if (const TRV_ConfigObj* reports = object->GetConfigObj("Reports")) {
        for (uint32_t i = 0; i < reports->GetFieldCount(); ++i) {
            TRV_Field* field = nullptr;
            if (!reports->GetFieldByIndex(i, &field) || !field->IsConfigObj())
                continue;
            auto* info = new (std::nothrow) TRV_HbkReportInfo();
            if (!info) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportInput::DeserializeReports: cannot create report info object");
                return 0;
            }
            // The header is read before it is added, since its report id becomes the item id. On
            // failure it is in no list and is deleted here.
            if (!info->Deserialize(static_cast<TRV_ConfigObj*>(field)) ||
                !m_Reports.AddItemToTail(info, info->GetReportId())) {
                delete info;
                TRV_REPORT(TRV_LEVEL_ERROR,
                           "TRV_HbkReportInput::DeserializeReports: Cannot deserialize report info object");
                return 0;
            }
        }
    }
    if (const TRV_ConfigObj* users = object->GetConfigObj("Users")) {
        for (uint32_t i = 0; i < users->GetFieldCount(); ++i) {
            TRV_Field* field = nullptr;
            if (!users->GetFieldByIndex(i, &field) || !field->IsConfigObj())
                continue;
            auto* list = new (std::nothrow) TRV_UserList();
            if (!list) {
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportInput::DeserializeUsers: cannot create user list object");
                return 0;
            }
            // The id comes from the object's name, "17" giving 17; a null name or one that is not
            // a number gives 0. It is set after Deserialize so that the name decides the id,
            // whatever the object held.
            const uint32_t id = static_cast<uint32_t>(strtoul(field->GetName() ? field->GetName() : "", nullptr, 10));
            const int loaded = list->Deserialize(static_cast<TRV_ConfigObj*>(field));
            list->SetReportId(id);
            if (!loaded || !m_Users.AddItemToTail(list, id)) {
                delete list;
                TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportInput::DeserializeUsers: Cannot deserialize user list object");
                return 0;
            }
        }
    }
    return 1;
}
