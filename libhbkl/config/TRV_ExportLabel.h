// TRV_ExportLabel: one report label of an export profile, how many of the
// reports at hand carry it and whether it takes part in the export. The
// label list (TRV_ExportLabels) owns them. Used by one thread at a time.
#pragma once

#include <cstdint>

#include "core/TRV_Object.h"
#include "core/TRV_Types.h"

class TRV_ConfigObj;

class TRV_ExportLabel : public TRV_Object {
public:
    TRV_ExportLabel();
    TRV_ExportLabel(const TRV_ExportLabel& other) = default;
    TRV_ExportLabel& operator=(const TRV_ExportLabel& other) = default;
    ~TRV_ExportLabel() override;

    uint32_t GetLabelId() const { return m_LabelId; }
    void SetLabelId(uint32_t labelId) { m_LabelId = labelId; }
    const char* GetLabelName() const { return m_LabelName; }
    // Copies at most 259 bytes (null: the empty text); 0 when cut.
    int SetLabelName(const char* labelName);
    uint32_t GetReportCount() const { return m_ReportCount; }
    void SetReportCount(uint32_t reportCount) { m_ReportCount = reportCount; }
    int32_t IsSelected() const { return m_Selected; }
    void SetSelected(int32_t selected) { m_Selected = selected; }
    // Counts one more report carrying the label.
    void AddReport() { ++m_ReportCount; }

    // Writes "LabelId", "LabelName" and "Selected" (the report count is not
    // stored); 0 for a null object.
    int Serialize(TRV_ConfigObj* object) const;
    // Reads each of those keys that is present; 0 for a null object.
    int Deserialize(const TRV_ConfigObj* object);

private:
    uint32_t m_LabelId;
    char m_LabelName[TRV_MAX_NAME];
    uint32_t m_ReportCount;
    int32_t m_Selected;
};
