// TRV_HbkStatusTable: the status rows of an engine as one table - per row
// the name, the icon, the kind of value and how to read it from the engine -
// behind the four status calls every engine answers (GetStatusCount,
// GetStatusInfo, GetStatusValue, GetStatusIcon), with one formatter for
// every kind: a count ("%u"), bytes (TRV_FormatSize), a duration
// (TRV_FormatTime), a rate ("%.0f Files/Sec") or a throughput
// ("%.2f MB/Sec").
//
// Source is what the values are read from (the engine, or the counters it
// keeps); the table is a constant of the engine's file and holds no state,
// so it may be read from any thread that may read the source.
//
// Header-only.
#pragma once

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <span>

#include "engine/TRV_HbkProcessManager.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

enum class TRV_HbkStatusKind : uint32_t { Count, Size, Time, Rate, Throughput };

template <class Source>
struct TRV_HbkStatusRow {
    const char* Name;
    const char* Icon;
    TRV_HbkStatusKind Kind;
    // The value of a count, size or time row.
    uint64_t (*Value)(Source& source);
    // The value of a rate or throughput row.
    double (*Rate)(Source& source) = nullptr;
};

template <class Source>
class TRV_HbkStatusTable {
public:
    using Row = TRV_HbkStatusRow<Source>;

    constexpr explicit TRV_HbkStatusTable(std::span<const Row> rows) : m_Rows(rows) {}

    uint32_t GetCount() const { return static_cast<uint32_t>(m_Rows.size()); }

    // The row's name and "0" (buffers of TRV_HBK_STATUS_TEXT characters);
    // 0 for a row outside the table.
    int GetInfo(uint32_t index, char* name, char* value) const
    {
        if (index >= m_Rows.size() || !name || !value)
            return 0;
        TRV_StrnCpy(name, m_Rows[index].Name, TRV_HBK_STATUS_TEXT);
        TRV_StrnCpy(value, "0", TRV_HBK_STATUS_TEXT);
        return 1;
    }

    // The row's value as text; 0 (nothing written) for a row outside the
    // table.
    int GetValue(Source& source, uint32_t index, char* buffer, uint32_t size) const
    {
        if (index >= m_Rows.size() || !buffer || !size)
            return 0;
        const Row& row = m_Rows[index];
        switch (row.Kind) {
        case TRV_HbkStatusKind::Count:
            snprintf(buffer, size, "%" PRIu64, row.Value(source));
            break;
        case TRV_HbkStatusKind::Size:
            TRV_FormatSize(row.Value(source), buffer, size);
            break;
        case TRV_HbkStatusKind::Time:
            TRV_FormatTime(row.Value(source), buffer, size);
            break;
        case TRV_HbkStatusKind::Rate:
            snprintf(buffer, size, "%.0f Files/Sec", row.Rate(source));
            break;
        case TRV_HbkStatusKind::Throughput:
            snprintf(buffer, size, "%.2f MB/Sec", row.Rate(source));
            break;
        }
        return 1;
    }

    // The row's icon; the default icon for a row outside the table.
    const char* GetIcon(uint32_t index) const
    {
        return index < m_Rows.size() ? m_Rows[index].Icon : TRV_HBK_STATUS_ICON_DEFAULT;
    }

private:
    std::span<const Row> m_Rows;
};
