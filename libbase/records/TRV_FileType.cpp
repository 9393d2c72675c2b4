#include "records/TRV_FileType.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Reporter.h"

TRV_FileType::TRV_FileType()
{
    SetObjectValid(1);
}

TRV_FileType::TRV_FileType(const TRV_FileType& other) : TRV_Object(other)
{
    *this = other;
}

TRV_FileType& TRV_FileType::operator=(const TRV_FileType& other)
{
    if (this == &other)
        return *this;
    TRV_Object::operator=(other);
    SetExtension(other.m_Extension);
    SetDisplayName(other.m_DisplayName);
    SetBGColor(other.m_BGColor);
    SetFGColor(other.m_FGColor);
    m_Bold = other.m_Bold;
    return *this;
}

TRV_FileType::~TRV_FileType()
{
    FreeTexts();
}

void TRV_FileType::FreeTexts()
{
    free(m_Extension);
    free(m_DisplayName);
    free(m_BGColor);
    free(m_FGColor);
    m_Extension = m_DisplayName = m_BGColor = m_FGColor = nullptr;
}

int TRV_FileType::SetMemberValue(char** field, const char* text)
{
    if (!field)
        return 0;
    // Copy before freeing: the text may be the field's own.
    char* copy = nullptr;
    if (text && *text) {
        size_t length = strlen(text) + 1;
        copy = static_cast<char*>(malloc(length));
        if (!copy) {
            free(*field);
            *field = nullptr;
            TRV_REPORT(TRV_LEVEL_ERROR, "Cannot alloc %ld bytes of memory", static_cast<long>(length));
            return 0;
        }
        memcpy(copy, text, length);
    }
    free(*field);
    *field = copy;
    return 1;
}

int TRV_FileType::Serialize(TRV_ConfigObj* object) const
{
    if (!object)
        return 0;
    auto text = [](const char* value) { return value ? value : ""; };
    return object->AddField("Extension", text(m_Extension), 0) &&
                   object->AddField("DisplayName", text(m_DisplayName), 0) &&
                   object->AddField("BGColor", text(m_BGColor), 0) &&
                   object->AddField("FGColor", text(m_FGColor), 0) && object->AddField("Bold", m_Bold, 0)
               ? 1
               : 0;
}

int TRV_FileType::Deserialize(const TRV_ConfigObj* object)
{
    if (!object)
        return 0;
    int ok = 1;
    std::string value;
    if (object->GetField("Extension", &value))
        ok &= SetExtension(value.c_str());
    if (object->GetField("DisplayName", &value))
        ok &= SetDisplayName(value.c_str());
    if (object->GetField("BGColor", &value))
        ok &= SetBGColor(value.c_str());
    if (object->GetField("FGColor", &value))
        ok &= SetFGColor(value.c_str());
    int32_t bold = 0;
    if (object->GetField("Bold", &bold))
        SetBold(bold);
    return ok;
}
