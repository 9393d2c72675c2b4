#include "tool/TRV_HbkCmd.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "configobj/TRV_Field.h"
#include "core/TRV_Types.h"

namespace {

std::string FormatV(size_t limit, const char* format, va_list args)
{
    if (!format)
        return std::string();
    va_list copy;
    va_copy(copy, args);
    int length = vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (length <= 0)
        return std::string();
    std::vector<char> buffer(static_cast<size_t>(length) + 1);
    vsnprintf(buffer.data(), buffer.size(), format, args);
    std::string text(buffer.data(), static_cast<size_t>(length));
    if (text.size() > limit)
        text.resize(limit);
    return text;
}

}  // namespace

TRV_HbkCmd::TRV_HbkCmd() : m_Usage("Usage", nullptr)
{
    m_Valid = 1;
}

TRV_HbkCmd::~TRV_HbkCmd() = default;

void TRV_HbkCmd::SetName(const char* name)
{
    m_Name = name ? name : "";
    if (m_Name.size() > TRV_MAX_NAME - 1)
        m_Name.resize(TRV_MAX_NAME - 1);
}

void TRV_HbkCmd::SetSyntax(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    m_Syntax = FormatV(TRV_MAX_PATH - 1, format, args);
    va_end(args);
}

int TRV_HbkCmd::AddUsageLine(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string line = FormatV(static_cast<size_t>(-1), format, args);
    va_end(args);
    std::string name = std::to_string(m_Usage.GetFieldCount() + 1);
    return m_Usage.AddField(name.c_str(), line.c_str(), 1);
}

std::string TRV_HbkCmd::GetUsageText() const
{
    std::string text;
    for (uint32_t i = 0; i < m_Usage.GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (m_Usage.GetFieldByIndex(i, &field) && field && field->GetValue())
            text += field->GetValue();
    }
    return text;
}
