/*
 * Turns a benchmark result into one text line and back.
 */
#include "records/TRV_PerfResult.h"

#include <cinttypes>
#include <cstdlib>

#include "text/TRV_String.h"

std::string TRV_PerfResult::Serialize() const
{
    return TRV_FormatString("%" PRIu32 " %.6f %s", m_Id, m_Performance, m_Name);
}

int TRV_PerfResult::Deserialize(const char* line)
{
    if (!line)
        return 0;
    char* end = nullptr;
    // Each number must be followed by one space. In "7 120.500000 Read test" the id is 7, the
    // speed 120.5, and everything after the second space is the name, blanks included.
    const unsigned long id = strtoul(line, &end, 10);
    if (end == line || *end != ' ')
        return 0;
    const char* p = end + 1;
    const double performance = strtod(p, &end);
    if (end == p || *end != ' ')
        return 0;
    // Members change only after both numbers were accepted.
    m_Id = static_cast<uint32_t>(id);
    m_Performance = performance;
    SetTaskName(end + 1);
    return 1;
}

void TRV_PerfResult::SetTaskName(const char* name)
{
    TRV_StrnCpy(m_Name, name ? name : "", sizeof(m_Name));
}
