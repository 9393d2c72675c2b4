// A live value panel over one system-monitor counter: a title, an area
// chart of the counter's last 60 samples with the current value written
// over it, and with flag 0x2 a statistics line. Colours and fonts follow
// the value labels (TRV_DataLabelScheme.h), the border flags too. The
// counter is the caller's and must outlive the label, which only reads it
// while painting. Owned by its parent; GUI thread only.
#pragma once

#include <cstdint>

#include <QFrame>

class QLabel;
class QVBoxLayout;
class TRV_SysMonLabelDisplay;
class TRV_SysMonLabelStats;
class TRV_SystemMonitorCounter;

class TRV_SysMonLabelChart : public QFrame {
public:
    TRV_SysMonLabelChart(QWidget* parent, const char* title, int margin, uint32_t flags);
    TRV_SysMonLabelChart(const TRV_SysMonLabelChart&) = delete;
    TRV_SysMonLabelChart& operator=(const TRV_SysMonLabelChart&) = delete;

    void SetCounter(TRV_SystemMonitorCounter* counter) { m_Counter = counter; }
    TRV_SystemMonitorCounter* GetCounter() const { return m_Counter; }
    // Restyles for the code, keeps the value text (259 bytes at most) and
    // repaints the chart. 1.
    int Update(uint32_t status, const char* format, ...) __attribute__((format(printf, 3, 4)));
    // Paints the chart and the value on the chart area (from its paint
    // event). 1.
    int DrawChart();

    QLabel* GetTitle() const { return m_Title; }
    TRV_SysMonLabelDisplay* GetDisplay() const { return m_Display; }
    TRV_SysMonLabelStats* GetStats() const { return m_Stats; }
    const char* GetValueString() const { return m_ValueText; }
    uint32_t GetColorStatus() const { return m_Status; }
    double GetMaxValueFontSize() const { return m_MaxValueFontSize; }
    void SetMaxValueFontSize(double size) { m_MaxValueFontSize = size; }
    uint32_t GetChartFillColor() const { return m_FillColor; }
    void SetChartFillColor(uint32_t colour) { m_FillColor = colour; }
    uint32_t GetChartLineColor() const { return m_LineColor; }
    void SetChartLineColor(uint32_t colour) { m_LineColor = colour; }
    int GetValueFontSize() const { return m_ValueFontSize; }

protected:
    int SetRepStatus(uint32_t status);
    int CalcValueFontSize() const;
    int CalcTitleFontSize() const;
    void resizeEvent(QResizeEvent* event) override;

private:
    TRV_SystemMonitorCounter* m_Counter = nullptr;
    uint32_t m_Status = 0xFFFFFFFF;
    char m_ValueText[260] = {};
    uint32_t m_LineColor = 0x6888A8;
    uint32_t m_FillColor = 0xDAEAFA;
    double m_MaxValueFontSize = 28.0;
    int m_ValueFontSize = 12;
    int m_TitleFontSize = 13;
    int m_ChartPoints = 60;
    uint32_t m_Flags;
    QVBoxLayout* m_Layout;
    QLabel* m_Title;
    TRV_SysMonLabelDisplay* m_Display;
    TRV_SysMonLabelStats* m_Stats = nullptr;
};
