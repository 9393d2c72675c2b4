#include "threads/TRV_ProgressObjEx.h"

#include <cstring>

namespace {

constexpr unsigned kReadCopies = 8;

// Length of the longest prefix of text that fits capacity - 1 bytes without
// ending inside a UTF-8 sequence.
size_t FittingLength(const char* text, size_t capacity)
{
    size_t length = strnlen(text, capacity);
    if (length < capacity)
        return length;
    length = capacity - 1;
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        --length;
    return length;
}

}  // namespace

TRV_ProgressObjEx::TRV_ProgressObjEx()
{
    SetObjectValid(1);
}

TRV_ProgressObjEx::~TRV_ProgressObjEx() = default;

TRV_ProgressObjEx::TRV_ProgressObjEx(const TRV_ProgressObjEx& other)
    : TRV_ProgressObj(other), TRV_Object(other)
{
    *this = other;
}

TRV_ProgressObjEx& TRV_ProgressObjEx::operator=(const TRV_ProgressObjEx& other)
{
    if (this == &other)
        return *this;
    TRV_Object::operator=(other);
    m_ProcessStatus.store(other.m_ProcessStatus.load());
    m_Progress.store(other.m_Progress.load());
    char text[TRV_MAX_NAME];
    {
        std::lock_guard<std::mutex> lock(other.m_TextLock);
        memcpy(text, other.m_StatusString, sizeof(text));
    }
    std::lock_guard<std::mutex> lock(m_TextLock);
    memcpy(m_StatusString, text, sizeof(text));
    return *this;
}

const char* TRV_ProgressObjEx::GetStatusString()
{
    thread_local char copies[kReadCopies][TRV_MAX_NAME];
    thread_local unsigned next = 0;
    char* copy = copies[next];
    next = (next + 1) % kReadCopies;
    std::lock_guard<std::mutex> lock(m_TextLock);
    memcpy(copy, m_StatusString, TRV_MAX_NAME);
    return copy;
}

void TRV_ProgressObjEx::SetStatusString(const char* text)
{
    if (!text)
        text = "";
    size_t length = FittingLength(text, TRV_MAX_NAME);
    std::lock_guard<std::mutex> lock(m_TextLock);
    memmove(m_StatusString, text, length);  // text may be a copy of our own
    m_StatusString[length] = '\0';
}
