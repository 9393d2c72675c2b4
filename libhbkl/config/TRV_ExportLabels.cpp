#include "config/TRV_ExportLabels.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <new>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"

TRV_ExportLabels::TRV_ExportLabels() : m_NextLabelId(0)
{
    SetObjectValid(1);
}

TRV_ExportLabels::~TRV_ExportLabels()
{
    ClearAll();
}

int TRV_ExportLabels::ClearAll()
{
    while (Node* node = GetHead()) {
        TRV_ExportLabel* label = node->m_Item;
        DeleteListItem(node);
        delete label;
    }
    m_NextLabelId = 0;
    return 1;
}

int TRV_ExportLabels::AddLabel(const char* labelName, TRV_ExportLabel** label)
{
    TRV_ExportLabel* found = nullptr;
    if (GetItem(labelName, &found)) {
        if (label)
            *label = found;
        return 1;
    }
    TRV_ExportLabel* added = new (std::nothrow) TRV_ExportLabel();
    if (!added || !added->IsObjectValid()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ExportLabels::AddLabel: cannot create label");
        delete added;
        return 0;
    }
    added->SetLabelId(m_NextLabelId);
    added->SetLabelName(labelName);
    if (!AddItemToTail(added, m_NextLabelId)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ExportLabels::AddLabel: cannot create label");
        delete added;
        return 0;
    }
    // Named after linking, as the node of a label; an empty name leaves the
    // node unnamed. A failure takes the label out again.
    Node* node = GetTail();
    if (!labelName || (*labelName && !node->SetName(labelName))) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ExportLabels::AddLabel: cannot set label name");
        DeleteListItem(node);
        delete added;
        return 0;
    }
    ++m_NextLabelId;
    if (label)
        *label = added;
    return 1;
}

uint32_t TRV_ExportLabels::GetLabelIndex(const char* labelName) const
{
    if (!labelName)
        return TRV_NO_ID;
    uint32_t position = 0;
    for (const Node* node = GetHead(); node; node = node->m_Next, ++position) {
        if (strcmp(node->m_Item->GetLabelName(), labelName) == 0)
            return position;
    }
    return TRV_NO_ID;
}

uint32_t TRV_ExportLabels::GetSelectedLabels() const
{
    uint32_t selected = 0;
    for (const Node* node = GetHead(); node; node = node->m_Next) {
        if (node->m_Item->IsSelected())
            ++selected;
    }
    return selected;
}

int TRV_ExportLabels::Serialize(TRV_ConfigObj* object) const
{
    if (!object) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ExportLabels::Serialize: invalid config object");
        return 0;
    }
    for (const Node* node = GetHead(); node; node = node->m_Next) {
        char name[16];
        snprintf(name, sizeof(name), "%" PRIu32, node->m_Item->GetLabelId());
        TRV_ConfigObj* child = object->AddConfigObj(name);
        if (!child) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ExportLabels::Serialize: cannot create label config object");
            return 0;
        }
        if (!node->m_Item->Serialize(child))
            return 0;
    }
    return 1;
}

int TRV_ExportLabels::Deserialize(const TRV_ConfigObj* object)
{
    ClearAll();
    if (!object) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ExportLabels::Deserialize: invalid config object");
        return 0;
    }
    for (const TRV_Field* field = object->GetFieldList()->GetHead(); field; field = field->GetNext()) {
        if (!field->IsConfigObj())
            continue;
        TRV_ExportLabel* label = new (std::nothrow) TRV_ExportLabel();
        if (!label || !label->IsObjectValid()) {
            TRV_REPORT(TRV_LEVEL_ERROR, "TRV_ExportLabels::Deserialize: cannot create label object");
            delete label;
            return 0;
        }
        if (!label->Deserialize(static_cast<const TRV_ConfigObj*>(field))) {
            delete label;
            return 0;
        }
        const char* name = label->GetLabelName();
        int added = *name ? AddItemToTail(label, name, label->GetLabelId()) : AddItemToTail(label, label->GetLabelId());
        if (!added) {
            delete label;
            return 0;
        }
        uint32_t next = label->GetLabelId() + 1;
        if (m_NextLabelId < next)
            m_NextLabelId = next;
    }
    return 1;
}
