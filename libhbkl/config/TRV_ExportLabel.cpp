#include "config/TRV_ExportLabel.h"

#include "configobj/TRV_ConfigObj.h"
#include "text/TRV_String.h"

namespace {

constexpr const char* KEY_LABEL_ID = "LabelId";
constexpr const char* KEY_LABEL_NAME = "LabelName";
constexpr const char* KEY_SELECTED = "Selected";

}  // namespace

TRV_ExportLabel::TRV_ExportLabel() : m_LabelId(0), m_LabelName{}, m_ReportCount(0), m_Selected(1)
{
    SetObjectValid(1);
}

TRV_ExportLabel::~TRV_ExportLabel() = default;

int TRV_ExportLabel::SetLabelName(const char* labelName)
{
    return TRV_StrnCpy(m_LabelName, labelName, sizeof(m_LabelName));
}

int TRV_ExportLabel::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    if (!object->AddField(KEY_LABEL_ID, m_LabelId, 0) || !object->AddField(KEY_LABEL_NAME, m_LabelName, 0) ||
        !object->AddField(KEY_SELECTED, m_Selected, 0))
        return 0;
    return 1;
}

int TRV_ExportLabel::Deserialize(const TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    object->GetField(KEY_LABEL_ID, &m_LabelId);
    object->GetField(KEY_LABEL_NAME, m_LabelName, sizeof(m_LabelName));
    object->GetField(KEY_SELECTED, &m_Selected);
    return 1;
}
