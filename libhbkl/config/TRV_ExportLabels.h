// TRV_ExportLabels: the report labels of one export profile, in list order.
// Each node holds one label (owned by the list) with the LabelId as node id
// and the LabelName as node name. The profile owns the list. Not
// thread-safe.
//
// Stored form: one child object per label, in list order, named by its
// LabelId in decimal, holding the label's stored keys.
#pragma once

#include <cstdint>

#include "config/TRV_ExportLabel.h"
#include "containers/TRV_List.h"

class TRV_ConfigObj;

class TRV_ExportLabels : public TRV_List<TRV_ExportLabel*> {
public:
    TRV_ExportLabels();
    ~TRV_ExportLabels() override;

    // Deletes every label and node; NextLabelId becomes 0. 1.
    int ClearAll();

    // The label of that name (node name, exact), added under the next label
    // id when missing.
    int AddLabel(const char* labelName, TRV_ExportLabel** label);

    // Counts the labels of a list of report records (anything with a
    // GetLabel() text, the report index's TRV_HbkReportInfo): for each
    // record in order, the label of its text is added when missing and
    // counts one more report. The list is not cleared first; 0 at the first
    // label that cannot be added.
    template <typename TReport>
    int Init(const TRV_List<TReport*>* reports)
    {
        if (!reports)
            return 0;
        for (const TRV_ListItem<TReport*>* node = reports->GetHead(); node; node = node->m_Next) {
            TRV_ExportLabel* label = nullptr;
            if (!node->m_Item || !AddLabel(node->m_Item->GetLabel(), &label))
                return 0;
            label->AddReport();
        }
        return 1;
    }

    int GetLabel(uint32_t labelId, TRV_ExportLabel** label) const { return GetItem(labelId, label); }
    int GetLabel(const char* labelName, TRV_ExportLabel** label) const { return GetItem(labelName, label); }
    // Zero-based position of the first label whose LabelName is exactly the
    // name; 0xFFFFFFFF when none.
    uint32_t GetLabelIndex(const char* labelName) const;
    // Number of labels whose Selected is not 0.
    uint32_t GetSelectedLabels() const;

    uint32_t GetNextLabelId() const { return m_NextLabelId; }

    // Appends one child per label; the object is not cleared first.
    int Serialize(TRV_ConfigObj* object) const;
    // Replaces the labels with those of the object's children; a failure
    // leaves the labels read before it.
    int Deserialize(const TRV_ConfigObj* object);

private:
    uint32_t m_NextLabelId;
};
