/*
 * Collects a chart's values and labels in two parallel vectors and keeps the minimum, maximum and
 * total up to date as each value arrives, so reading them needs no pass over the data.
 */
#include "records/TRV_LineChart.h"

#include "core/TRV_Types.h"

namespace {

std::string Bounded(const char* text)
{
    std::string value = text ? text : "";
    if (value.size() >= TRV_MAX_NAME)
        value.resize(TRV_MAX_NAME - 1);
    return value;
}

}  // namespace

TRV_LineChart::TRV_LineChart() : m_Legend("Chart", nullptr)
{
    SetObjectValid(1);
}

int TRV_LineChart::AddValue(double value, const char* label)
{
    // The first value sets both bounds. Starting from the initial 0.0 instead would give 5 and 7 a
    // minimum of 0.
    if (m_Values.empty()) {
        m_Min = value;
        m_Max = value;
    } else {
        m_Min = value < m_Min ? value : m_Min;
        m_Max = value > m_Max ? value : m_Max;
    }
    m_Total += value;
    m_Values.push_back(value);
    // A missing label is stored as an empty one, which keeps labels and values at the same index.
    m_Labels.emplace_back(label ? label : "");
    return 1;
}

void TRV_LineChart::ClearAll()
{
    m_Title.clear();
    m_Footer.clear();
    m_Values.clear();
    m_Labels.clear();
    m_Min = 0.0;
    m_Max = 0.0;
    m_Total = 0.0;
    m_Legend.Clear();
}

void TRV_LineChart::SetTitle(const char* title)
{
    m_Title = Bounded(title);
}

void TRV_LineChart::SetFooter(const char* footer)
{
    m_Footer = Bounded(footer);
}
