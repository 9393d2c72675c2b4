#include "configobj/TRV_Field.h"

#include <charconv>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "configobj/TRV_ConfigObj.h"
#include "configobj/TRV_ConfigText.h"
#include "configobj/TRV_StringStor.h"

namespace {

// A heap copy of text; *length gets its bytes with the zero. Null on failure.
char* CopyText(const char* text, uint32_t* length)
{
    size_t size = strlen(text) + 1;
    if (size > std::numeric_limits<uint32_t>::max())
        return nullptr;
    char* copy = static_cast<char*>(malloc(size));
    if (!copy)
        return nullptr;
    memcpy(copy, text, size);
    *length = static_cast<uint32_t>(size);
    return copy;
}

template <typename T>
int ParseWhole(const char* text, T* value)
{
    if (!text || !*text)
        return 0;
    const char* end = text + strlen(text);
    T parsed{};
    std::from_chars_result r = std::from_chars(text, end, parsed);
    if (r.ec != std::errc() || r.ptr != end)
        return 0;
    *value = parsed;
    return 1;
}

// A 32- or 64-bit word written signed or unsigned: "-1" and "4294967295"
// are the same 32 bits.
template <typename Signed, typename Unsigned>
int ParseWord(const char* text, Unsigned* word)
{
    if (!text)
        return 0;
    if (*text == '-') {
        int64_t s = 0;
        if (!ParseWhole(text, &s) || s < std::numeric_limits<Signed>::min())
            return 0;
        *word = static_cast<Unsigned>(static_cast<Signed>(s));
        return 1;
    }
    uint64_t u = 0;
    if (!ParseWhole(text, &u) || u > std::numeric_limits<Unsigned>::max())
        return 0;
    *word = static_cast<Unsigned>(u);
    return 1;
}

}  // namespace

std::string TRV_FormatFieldValue(int32_t value)
{
    char text[16];
    snprintf(text, sizeof(text), "%d", value);
    return text;
}

std::string TRV_FormatFieldValue(uint32_t value)
{
    char text[16];
    snprintf(text, sizeof(text), "%u", value);
    return text;
}

std::string TRV_FormatFieldValue(int64_t value)
{
    char text[24];
    snprintf(text, sizeof(text), "%" PRId64, value);
    return text;
}

std::string TRV_FormatFieldValue(uint64_t value)
{
    char text[24];
    snprintf(text, sizeof(text), "%" PRIu64, value);
    return text;
}

std::string TRV_FormatFieldValue(double value)
{
    char text[64];
    std::to_chars_result r = std::to_chars(text, text + sizeof(text) - 1, value);
    *r.ptr = '\0';
    return text;
}

int TRV_ParseFieldValue(const char* text, uint16_t* value)
{
    if (!value || !text || *text == '-')
        return 0;
    return ParseWhole(text, value);
}

int TRV_ParseFieldValue(const char* text, int32_t* value)
{
    uint32_t word = 0;
    if (!value || !ParseWord<int32_t>(text, &word))
        return 0;
    *value = static_cast<int32_t>(word);
    return 1;
}

int TRV_ParseFieldValue(const char* text, uint32_t* value)
{
    return value ? ParseWord<int32_t>(text, value) : 0;
}

int TRV_ParseFieldValue(const char* text, int64_t* value)
{
    uint64_t word = 0;
    if (!value || !ParseWord<int64_t>(text, &word))
        return 0;
    *value = static_cast<int64_t>(word);
    return 1;
}

int TRV_ParseFieldValue(const char* text, uint64_t* value)
{
    return value ? ParseWord<int64_t>(text, value) : 0;
}

int TRV_ParseFieldValue(const char* text, double* value)
{
    return value ? ParseWhole(text, value) : 0;
}

TRV_Field::TRV_Field()
{
    m_Value = CopyText("", &m_ValueLength);
    SetObjectValid(m_Value ? 1 : 0);
}

TRV_Field::TRV_Field(const char* name, const char* value, uint32_t kind)
    : m_Kind(kind == TRV_FIELD_KIND_OBJECT ? TRV_FIELD_KIND_NONE : kind)
{
    m_Value = CopyText(value ? value : "", &m_ValueLength);
    if (name)
        m_Name = CopyText(name, &m_NameLength);
    SetObjectValid((m_Value && (m_Name || !name)) ? 1 : 0);
}

TRV_Field::TRV_Field(const TRV_Field& other)
    : TRV_Object(other), m_Kind(other.IsConfigObj() ? TRV_FIELD_KIND_NONE : other.m_Kind)
{
    m_Value = CopyText(other.m_Value ? other.m_Value : "", &m_ValueLength);
    if (other.m_Name)
        m_Name = CopyText(other.m_Name, &m_NameLength);
    SetObjectValid((m_Value && (m_Name || !other.m_Name)) ? 1 : 0);
}

TRV_Field::~TRV_Field()
{
    free(m_Name);
    free(m_Value);
}

uint32_t TRV_Field::GetDataSize() const
{
    return m_NameLength + m_ValueLength + 11;
}

int TRV_Field::GetFieldByIndex(uint32_t, TRV_Field**) const
{
    return 0;
}

int TRV_Field::GetFieldByName(const char*, TRV_Field**) const
{
    return 0;
}

int TRV_Field::SetContent(const TRV_Field* other)
{
    if (!other || other->IsConfigObj() || IsConfigObj())
        return 0;
    if (other == this)
        return 1;
    if (!SetValue(other->GetValue()))
        return 0;
    m_Kind = other->m_Kind;
    return 1;
}

int TRV_Field::DoSerialize(char* buffer, uint32_t length, uint32_t* outLength) const
{
    std::string text;
    TRV_AppendConfigText(text, this);
    if (!buffer || text.size() >= length) {
        if (outLength)
            *outLength = static_cast<uint32_t>(text.size() + 1);
        return 0;
    }
    memcpy(buffer, text.c_str(), text.size() + 1);
    if (outLength)
        *outLength = static_cast<uint32_t>(text.size());
    return 1;
}

int TRV_Field::DoDeserialize(const char* text, uint32_t* position, TRV_ConfigObj* parent)
{
    if (!text || !position)
        return 0;
    const char* start = text + *position;
    const char* newline = strchr(start, '\n');
    size_t length = newline ? static_cast<size_t>(newline - start) : strlen(start);
    tagTRV_CONFIG_LINE line;
    if (!TRV_ParseConfigLine(start, length, &line) || line.Type != 'F')
        return 0;
    TRV_Field parsed(line.HasName ? line.Name.c_str() : nullptr, line.Value.c_str(), line.Kind);
    if (!parsed.IsObjectValid())
        return 0;
    std::swap(m_Name, parsed.m_Name);
    std::swap(m_NameLength, parsed.m_NameLength);
    std::swap(m_Value, parsed.m_Value);
    std::swap(m_ValueLength, parsed.m_ValueLength);
    m_Kind = line.Kind;
    m_Owner = parent;
    *position += static_cast<uint32_t>(length + (newline ? 1 : 0));
    return 1;
}

int TRV_Field::Compare(const TRV_Field* other) const
{
    if (!other || other->IsConfigObj() != IsConfigObj())
        return 0;
    if ((m_Name == nullptr) != (other->m_Name == nullptr))
        return 0;
    if (m_Name && strcmp(m_Name, other->m_Name) != 0)
        return 0;
    return strcmp(m_Value ? m_Value : "", other->m_Value ? other->m_Value : "") == 0;
}

TRV_Field* TRV_Field::Clone() const
{
    TRV_Field* copy = new TRV_Field(*this);
    if (!copy->IsObjectValid()) {
        delete copy;
        return nullptr;
    }
    return copy;
}

int TRV_Field::BuildPath(char* buffer, uint32_t capacity) const
{
    if (!buffer || capacity == 0)
        return 0;
    std::string path;
    for (const TRV_Field* f = this; f; f = f->GetOwner()) {
        std::string part = f->m_Name ? f->m_Name : "";
        path = f == this ? part : part + "/" + path;
    }
    size_t used = strnlen(buffer, capacity);
    if (used == capacity || used + path.size() >= capacity)
        return 0;
    memcpy(buffer + used, path.c_str(), path.size() + 1);
    return 1;
}

int TRV_Field::Deserialize(TRV_StringStor* store)
{
    const char* text = nullptr;
    if (!store || !store->GetNextString(&text))
        return 0;
    uint32_t position = 0;
    return DoDeserialize(text, &position, m_Owner);
}

int TRV_Field::Serialize(TRV_StringStor* store) const
{
    if (!store)
        return 0;
    std::string text;
    TRV_AppendConfigText(text, this);
    text.pop_back();  // the store ends the line itself
    return store->WriteString("%s", text.c_str());
}

int TRV_Field::SetName(const char* name)
{
    uint32_t length = 0;
    char* copy = nullptr;
    if (name) {
        copy = CopyText(name, &length);
        if (!copy)
            return 0;
    }
    free(m_Name);
    m_Name = copy;
    m_NameLength = length;
    return 1;
}

int TRV_Field::SetValue(const char* value)
{
    uint32_t length = 0;
    char* copy = CopyText(value ? value : "", &length);
    if (!copy)
        return 0;
    free(m_Value);
    m_Value = copy;
    m_ValueLength = length;
    return 1;
}

void TRV_Field::SetKind(uint32_t kind)
{
    if (IsConfigObj() || kind == TRV_FIELD_KIND_OBJECT)
        return;
    m_Kind = kind;
}

int TRV_Field::SetIntValue(int32_t value)
{
    return SetValue(TRV_FormatFieldValue(value).c_str());
}

int TRV_Field::SetUIntValue(uint32_t value)
{
    return SetValue(TRV_FormatFieldValue(value).c_str());
}

int TRV_Field::SetInt64Value(int64_t value)
{
    return SetValue(TRV_FormatFieldValue(value).c_str());
}

int TRV_Field::SetUInt64Value(uint64_t value)
{
    return SetValue(TRV_FormatFieldValue(value).c_str());
}

int TRV_Field::SetDoubleValue(double value)
{
    return SetValue(TRV_FormatFieldValue(value).c_str());
}
