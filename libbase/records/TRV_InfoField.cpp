/*
 * Stores a column's settings under four keys and reads them back, keeping the current value
 * wherever a key is missing.
 */
#include "records/TRV_InfoField.h"

#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_TextField.h"

TRV_InfoField::TRV_InfoField()
{
    SetObjectValid(1);
}

TRV_InfoField::~TRV_InfoField() = default;

int TRV_InfoField::SetName(const char* name)
{
    return TRV_SetTextField(m_Name, sizeof(m_Name), name, "TRV_InfoField::SetName");
}

int TRV_InfoField::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    return object->AddField("Name", m_Name, 0) && object->AddField("Type", m_Type, 0) &&
                   object->AddField("Width", m_Width, 0) && object->AddField("Enabled", m_Enabled, 0)
               ? 1
               : 0;
}

int TRV_InfoField::Deserialize(const TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    std::string name;
    // The name and the enabled flag go through their setters, which bound the text and turn any
    // non-zero number into 1; type and width are read straight into the members, which keep their
    // values for a missing key.
    if (object->GetField("Name", &name))
        SetName(name.c_str());
    object->GetField("Type", &m_Type);
    object->GetField("Width", &m_Width);
    int32_t enabled = 0;
    if (object->GetField("Enabled", &enabled))
        SetEnabled(enabled);
    return 1;
}
