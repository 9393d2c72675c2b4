/*
 * Groups the reports of one host by input signature and moves that tree to and from configuration
 * objects. AnalyzeReport finds or makes an input in m_InputList and hands the report to it; the
 * inputs are owned here, the reports passed in are not. Serialize writes the host's fields and one
 * child object per input, and Deserialize drops the present inputs and rebuilds the tree from such
 * an object.
 */
#include "reportstore/TRV_HbkReportHost.h"

#include <new>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"

TRV_HbkReportHost::TRV_HbkReportHost(const char* hostName)
{
    TRV_StrnCpy(m_HostName, hostName ? hostName : "", sizeof(m_HostName));
    TRV_StrnCpy(m_DisplayName, m_HostName, sizeof(m_DisplayName));
    SetObjectValid(m_InputList.IsObjectValid());
}

TRV_HbkReportHost::~TRV_HbkReportHost()
{
    ClearInputs();
}

void TRV_HbkReportHost::ClearInputs()
{
    // The list holds plain pointers, so the inputs are deleted while the nodes can still be
    // walked, and Clear then drops the nodes.
    for (auto* node = m_InputList.GetHead(); node; node = node->m_Next)
        delete node->m_Item;
    m_InputList.Clear();
}

// Reports with the signatures A, B, A give two inputs, the first holding the first and third
// report. An input's description and title come from the report that created it; later reports do
// not change them.
int TRV_HbkReportHost::AnalyzeReport(TRV_HbkReportInfo* report)
{
    TRV_HbkReportInput* input = nullptr;
    const char* signature = report->GetInputSignature();
    if (*signature && m_InputList.GetItem(signature, &input) && input)
        return input->AddReport(report);
    input = new (std::nothrow)
        TRV_HbkReportInput(signature, report->GetInputDescription(), report->GetReportTitle());
    uint32_t id = 0;
    // The list assigns the id. Until it has taken the input, the pointer is still owned here, so a
    // failure up to this point deletes it.
    if (!input || !input->IsObjectValid() || !m_InputList.AddItemToTail(input, &id)) {
        delete input;
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportHost::AnalyzeReport: Cannot create report input object");
        return 0;
    }
    input->SetInputId(id);
    // The lookup above searches by this name, so without it the next report of the signature would
    // get a second input.
    if (*signature && !m_InputList.SetItemName(id, signature)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportHost::AnalyzeReport: Cannot set report input name");
        return 0;
    }
    return input->AddReport(report);
}

int TRV_HbkReportHost::Serialize(TRV_ConfigObj* object) const
{
    if (!object->AddField("HostId", m_HostId, 1) || !object->AddField("HostName", m_HostName, 1) ||
        !object->AddField("DisplayName", m_DisplayName, 1) ||
        !object->AddField("Selected", static_cast<int32_t>(m_Selected), 1))
        return 0;
    TRV_ConfigObj* inputs = object->AddConfigObj("InputList");
    if (!inputs) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportHost::SerializeInputList: input list config object is invalid");
        return 0;
    }
    for (auto* node = m_InputList.GetHead(); node; node = node->m_Next) {
        TRV_ConfigObj* child = inputs->AddConfigObj(std::to_string(node->m_Item->GetInputId()).c_str());
        if (!child) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportHost::SerializeInputList: Cannot create report input config object");
            return 0;
        }
        if (!node->m_Item->Serialize(child)) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportHost::SerializeInputList: Cannot serialize report input object");
            return 0;
        }
    }
    return 1;
}

int TRV_HbkReportHost::Deserialize(const TRV_ConfigObj* object)
{
    ClearInputs();
    int32_t selected = m_Selected;
    object->GetField("HostId", &m_HostId);
    object->GetField("HostName", m_HostName, sizeof(m_HostName));
    object->GetField("DisplayName", m_DisplayName, sizeof(m_DisplayName));
    object->GetField("Selected", &selected);
    m_Selected = selected;
    const TRV_ConfigObj* inputs = object->GetConfigObj("InputList");
    for (uint32_t i = 0; inputs && i < inputs->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (!inputs->GetFieldByIndex(i, &field) || !field->IsConfigObj())
            continue;
        auto* input = new (std::nothrow) TRV_HbkReportInput("", "", "");
        if (!input) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportHost::DeserializeInputList: cannot create report input object");
            return 0;
        }
        // The input has to be read first, because its restored id becomes the item id. An input
        // that fails either step is in no list yet and is deleted here.
        if (!input->Deserialize(static_cast<TRV_ConfigObj*>(field)) ||
            !m_InputList.AddItemToTail(input, input->GetInputId())) {
            delete input;
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_HbkReportHost::DeserializeInputList: Cannot deserialize report input object");
            return 0;
        }
    }
    return 1;
}
