/*
 * Holds a command name beside an owned configuration tree and converts that tree to text and back
 * for the wire. Names are checked before anything is written, so a refused one changes nothing.
 * ReadBody parses into a separate BodyReader and touches the message's own body after the whole
 * text has passed.
 */
#include "net/TRV_NetMessage.h"

#include <cstring>
#include <string>

#include "configobj/TRV_ConfigText.h"
#include "configobj/TRV_FieldList.h"

namespace {

// Opens the reader of the text form to the message class.
struct BodyReader : TRV_ConfigObj {
    using TRV_ConfigObj::DoDeserialize;
};

int IsValidName(const char* name)
{
    return name && strlen(name) <= TRV_NET_MAX_COMMAND_NAME;
}

}  // namespace

TRV_NetMessage::TRV_NetMessage() : m_Data(new BodyReader())
{
    SetObjectValid(1);
}

TRV_NetMessage::TRV_NetMessage(const char* name) : TRV_NetMessage()
{
    Init(name);
}

TRV_NetMessage::TRV_NetMessage(const TRV_NetMessage& other) : TRV_Object(other), m_Data(new BodyReader())
{
    memcpy(m_Name, other.m_Name, sizeof(m_Name));
    // SetContent returning 0 counts as a failure here if the source has fields, so a copy of an
    // empty message stays valid.
    if (!m_Data->SetContent(other.m_Data.get()) && other.m_Data->GetFieldCount())
        SetObjectValid(0);
}

TRV_NetMessage& TRV_NetMessage::operator=(const TRV_NetMessage& other)
{
    if (this != &other) {
        memcpy(m_Name, other.m_Name, sizeof(m_Name));
        m_Data->Clear();
        m_Data->SetContent(other.m_Data.get());
    }
    return *this;
}

TRV_NetMessage::~TRV_NetMessage() = default;

int TRV_NetMessage::Init(const char* name)
{
    if (!IsValidName(name))
        return 0;
    snprintf(m_Name, sizeof(m_Name), "%s", name);
    m_Data->Clear();
    return 1;
}

int TRV_NetMessage::SetCommandName(const char* name)
{
    if (!IsValidName(name))
        return 0;
    snprintf(m_Name, sizeof(m_Name), "%s", name);
    return 1;
}

int TRV_NetMessage::RemoveField(const char* name)
{
    TRV_ConfigObj* object = nullptr;
    if (!name || !m_Data->GetField(name, &object) || !object)
        return 0;
    return RemoveField(object);
}

int TRV_NetMessage::RemoveField(TRV_ConfigObj* object)
{
    TRV_Field* first = nullptr;
    // RemoveItem below works by name, so the object must be the first child of its name; otherwise
    // a sibling of the same name would be unlinked in its place.
    if (!object || object->GetOwner() != m_Data.get() || !object->GetName() ||
        !m_Data->GetFieldByName(object->GetName(), &first) || first != object)
        return 0;
    if (!m_Data->GetFieldList()->RemoveItem(object->GetName()))
        return 0;
    object->SetOwner(nullptr);
    return 1;
}

void TRV_NetMessage::WriteBody(std::string* text) const
{
    text->clear();
    TRV_AppendConfigText(*text, m_Data.get());
}

int TRV_NetMessage::ReadBody(const char* text, uint32_t length)
{
    if (!text || memchr(text, '\0', length))
        return 0;
    std::string copy(text, length);
    BodyReader body;
    uint32_t position = 0;
    // The parse must end exactly at the end of the text: one that stops at byte 10 of 12 is
    // refused.
    if (!body.DoDeserialize(copy.c_str(), &position, nullptr) || position != length || body.HasUnnamedField())
        return 0;
    m_Data->Clear();
    return m_Data->SetContent(&body) || !body.GetFieldCount();
}
