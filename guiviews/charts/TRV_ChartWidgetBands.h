// The frame every chart widget picture shares: the title band with its
// centred bold title and the footer band with its text, both sized from
// the band heights. Free functions; GUI thread only.
#pragma once

#include <cstdint>
#include <string>

class QPainter;
class TRV_ChartData;

struct tagTRV_CHART_BANDS_STYLE {
    double TitleMaxPoints;  // the title's point size is held below this
    int ScaledFooter;       // 1: footer size grows with the width, text elided to fit
};

// The outline (0, 0)-(W - 2, H - 2) and the line under the title band.
void TRV_ChartWidgetDrawOutline(QPainter* painter, uint32_t width, uint32_t height, uint32_t headerHeight);
// The title band and the title, then the footer band and the footer text.
void TRV_ChartWidgetDrawBands(QPainter* painter, TRV_ChartData* chart, uint32_t width, uint32_t height,
                              uint32_t headerHeight, uint32_t footerHeight, const tagTRV_CHART_BANDS_STYLE& style);
// The amount of a chart value: a file count in chart mode 1, else a size.
std::string TRV_ChartWidgetAmount(uint32_t chartMode, uint64_t amount);
