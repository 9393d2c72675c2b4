// TRV_LineChart: the data of a line chart that a window or a document draws:
// a title and a footer, the values in order with one label each, and their
// minimum, maximum, average and total, kept up to date by AddValue. The
// configuration object carries the chart's legend lines (name and text, in
// order). Owned by whoever builds it; one thread at a time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "configobj/TRV_ConfigObj.h"
#include "core/TRV_Object.h"

class TRV_LineChart : public TRV_Object {
public:
    TRV_LineChart();
    ~TRV_LineChart() override = default;

    // Appends a value with its label and updates the statistics. 1.
    int AddValue(double value, const char* label);
    // Empties the values, the statistics, the legend, the title and the footer.
    void ClearAll();

    const char* GetTitle() const { return m_Title.c_str(); }
    // Titles and footers keep at most 259 bytes.
    void SetTitle(const char* title);
    const char* GetFooter() const { return m_Footer.c_str(); }
    void SetFooter(const char* footer);
    double GetMinValue() const { return m_Min; }
    double GetMaxValue() const { return m_Max; }
    double GetAverageValue() const { return m_Values.empty() ? 0.0 : m_Total / static_cast<double>(m_Values.size()); }
    double GetTotalValue() const { return m_Total; }
    uint32_t GetValueCount() const { return static_cast<uint32_t>(m_Values.size()); }
    double GetValue(uint32_t index) const { return index < m_Values.size() ? m_Values[index] : 0.0; }
    const char* GetLabel(uint32_t index) const { return index < m_Labels.size() ? m_Labels[index].c_str() : ""; }
    TRV_ConfigObj* GetConfig() { return &m_Legend; }

private:
    std::string m_Title;
    std::string m_Footer;
    std::vector<double> m_Values;
    std::vector<std::string> m_Labels;
    double m_Min = 0.0;
    double m_Max = 0.0;
    double m_Total = 0.0;
    TRV_ConfigObj m_Legend;
};
