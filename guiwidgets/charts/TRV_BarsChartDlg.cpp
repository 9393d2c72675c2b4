#include "charts/TRV_BarsChartDlg.h"

#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <memory>
#include <new>

#include "charts/TRV_ChartFrame.h"
#include "core/TRV_Reporter.h"
#include "records/TRV_CatReport.h"
#include "records/TRV_Categories.h"
#include "reportdocs/TRV_ChartData.h"
#include "text/TRV_String.h"

TRV_BarsChartDlg::TRV_BarsChartDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig)
    : TRV_ChartDlgBase(parent, config, userConfig, "TRV_BarsChartDlg", 0, QSize(652, 420))
{
}

int TRV_BarsChartDlg::AddEntries(const char* name, const char* subtitle, const char* date, const char* time,
                                 const char* host, const char* title, std::vector<tagTRV_CHART_ENTRY> values,
                                 const char* per, unsigned long mode, const char* measure, int sortByName)
{
    std::string heading = subtitle && *subtitle
                              ? TRV_FormatString("%s Per %s - %s", measure ? measure : "", per ? per : "", subtitle)
                              : TRV_FormatString("%s Per %s", measure ? measure : "", per ? per : "");
    tagTRV_CHART_TEXTS texts = {date, time, host, title, "TRV_BarsChartDlg::AddChart: Cannot create chart data object",
                                "TRV_BarsChartDlg::AddChart: Cannot add chart to the chart list"};
    return AddBuiltChart(name, mode == 1 ? 1 : 0, heading, texts, values, sortByName, 0);
}

int TRV_BarsChartDlg::AddChart(const char* name, const char* subtitle, const char* date, const char* time,
                               const char* host, const char* title,
                               TRV_NameHashTable<tagTRV_CLS_CATEGORY*>* categories, const char* per,
                               unsigned long mode, const char* measure, int sortByName)
{
    if (!categories || categories->GetItemCount() == 0)
        return 1;
    std::vector<tagTRV_CHART_ENTRY> values;
    for (uint32_t b = 0; b < TRV_NameHashTable<tagTRV_CLS_CATEGORY*>::TRV_BUCKETS; ++b) {
        TRV_List<tagTRV_CLS_CATEGORY*>* bucket = categories->GetBucket(b);
        for (auto* node = bucket ? bucket->GetHead() : nullptr; node; node = node->m_Next) {
            if (node->m_Item)
                values.push_back({node->m_Item->Name ? node->m_Item->Name : "",
                                  mode == 1 ? node->m_Item->Files : node->m_Item->Space});
        }
    }
    return AddEntries(name, subtitle, date, time, host, title, std::move(values), per, mode, measure, sortByName);
}

int TRV_BarsChartDlg::AddChart(const char* name, const char* subtitle, const char* date, const char* time,
                               const char* host, const char* title, TRV_CatReport* report, const char* per,
                               unsigned long mode, const char* measure, int sortByName)
{
    if (!report || report->GetCatCount() == 0)
        return 1;
    uint32_t count = report->GetCatCount();
    std::unique_ptr<tagTRV_CLS_CATEGORY*[]> categories(new (std::nothrow) tagTRV_CLS_CATEGORY*[count]);
    if (!categories) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_BarsChartDlg::AddChart: Cannot alloc category list");
        return 0;
    }
    if (!report->FillItemList(categories.get(), count))
        return 0;
    std::vector<tagTRV_CHART_ENTRY> values;
    for (uint32_t i = 0; i < count; ++i) {
        const tagTRV_CLS_CATEGORY* category = categories[i];
        if (category)
            values.push_back({category->Name ? category->Name : "", mode == 1 ? category->Files : category->Space});
    }
    return AddEntries(name, subtitle, date, time, host, title, std::move(values), per, mode, measure, sortByName);
}

int TRV_BarsChartDlg::ExtractDate(const char* text, tagTRV_DATE* date)
{
    return TRV_ChartExtractDate(text, date);
}

int TRV_BarsChartDlg::PaintPicture(TRV_ChartData* chart, QPainter* painter, uint32_t width, uint32_t height,
                                   const QColor& background)
{
    return DrawChart(chart, painter, width, height, background);
}

int TRV_BarsChartDlg::DrawChart(TRV_ChartData* chart, QPainter* painter, uint32_t width, uint32_t height,
                                const QColor& background)
{
    if (!chart || !painter)
        return 0;
    chart->InitDisplayList();
    tagTRV_BARS_CHART_INFO info = {10, width, height, 0, 0, 8, 0, 30, 20, 20, 50};
    InitChart(chart, painter, background, &info);
    if (chart->GetValueList()->Count() > 0 && chart->GetDisplayList()->Count() > 0)
        DrawChartBars(chart, painter, &info);
    return 1;
}

int TRV_BarsChartDlg::InitChart(TRV_ChartData* chart, QPainter* painter, const QColor& background,
                                tagTRV_BARS_CHART_INFO* info)
{
    int w = static_cast<int>(info->Width);
    int h = static_cast<int>(info->Height);
    int t = static_cast<int>(info->TitleHeight);
    painter->fillRect(QRect(QPoint(0, 0), QPoint(w - 1, h - 1)), background);
    painter->setPen(QPen(QColor("#A0A0A0"), 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(0, 0, w - 2, h - 2);
    painter->drawLine(0, t, w - 1, t);
    DrawAxisY(chart, painter, info);
    DrawAxisX(chart, painter, info);
    TRV_ChartFillTitleBand(painter, w, t, "#D4E8F8", "#D8E8F0");
    TRV_ChartDrawTitle(painter, chart->GetTitle(), w, t);
    TRV_ChartDrawFooter(painter, chart->GetFooter(), w, h, static_cast<int>(info->FooterHeight));
    return 1;
}

int TRV_BarsChartDlg::DrawAxisY(TRV_ChartData* chart, QPainter* painter, tagTRV_BARS_CHART_INFO* info)
{
    int l = static_cast<int>(info->Left);
    int w = static_cast<int>(info->Width);
    int t = static_cast<int>(info->TitleHeight);
    int a = static_cast<int>(info->AxisHeight);
    int ph = std::max(0, static_cast<int>(info->Height) - 4 * l - static_cast<int>(info->FooterHeight) - a - t);
    int step = ph / 10;
    int n = static_cast<int>(chart->GetDisplayList()->Count());
    uint64_t largest = 0;
    for (auto* node = chart->GetDisplayList()->GetHead(); node; node = node->m_Next)
        largest = std::max(largest, node->m_Item->Value);
    painter->setPen(QColor("#406080"));
    int widest = 0;
    for (int i = 0; i < 10; ++i) {
        auto amount = static_cast<uint64_t>(static_cast<double>(10 - i) * static_cast<double>(largest) / 10.0);
        QString label = QString::fromStdString(TRV_ChartAmountText(chart->GetChartMode(), amount));
        widest = std::max(widest, painter->fontMetrics().horizontalAdvance(label));
        painter->drawText(l, i * step + 2 * l + t + 5, label);
    }
    int ax = widest + l + 2;
    int plotWidth = w - 5 * l - widest - 2;
    int gap = static_cast<int>(info->Gap);
    // Many columns in a narrow plot: never narrower than one pixel (the
    // columns past the plot's right edge are left out when drawing).
    int barWidth = n > 0 ? std::max(1, static_cast<int>((plotWidth + 4 - gap * (n - 1)) / static_cast<double>(n))) : 0;
    info->AxisX = static_cast<uint32_t>(ax);
    info->PlotWidth = static_cast<uint32_t>(std::max(0, plotWidth));
    info->PlotHeight = static_cast<uint32_t>(ph);
    info->BarWidth = static_cast<uint32_t>(barWidth);
    painter->fillRect(QRect(QPoint(l + ax + 1, l + t), QPoint(w - l, ph + t + 2 * l - 1)), QColor("#f4f4f4"));
    for (int i = 0; i < 10; ++i) {
        Qt::PenStyle style = i == 0 ? Qt::DashLine : i == 5 ? Qt::DashDotLine : Qt::DotLine;
        painter->setPen(QPen(QColor("#b0b0b0"), 1, style));
        int y = i * step + 2 * l + t;
        painter->drawLine(l + ax, y, w - l, y);
    }
    painter->setPen(QPen(QColor("#A0A0A0"), 1));
    painter->drawLine(l + ax, l + t, l + ax, t + a + ph + 10);
    for (int i = 0; i < 10; ++i) {
        int y = t + i * step + 2 * l;
        painter->drawLine(ax, y, l + ax, y);
    }
    return 1;
}

int TRV_BarsChartDlg::DrawAxisX(TRV_ChartData* chart, QPainter* painter, tagTRV_BARS_CHART_INFO* info)
{
    int l = static_cast<int>(info->Left);
    int w = static_cast<int>(info->Width);
    int t = static_cast<int>(info->TitleHeight);
    int a = static_cast<int>(info->AxisHeight);
    int ph = static_cast<int>(info->PlotHeight);
    int ax = static_cast<int>(info->AxisX);
    int bw = static_cast<int>(info->BarWidth);
    painter->setPen(QPen(QColor("#A0A0A0"), 1));
    painter->drawLine(ax, ph + t + a, w - l, ph + t + a);
    painter->setPen(QColor("#406080"));
    int i = 0;
    for (auto* node = chart->GetDisplayList()->GetHead(); node; node = node->m_Next, ++i) {
        int x = ax + 2 * l + i * (bw + static_cast<int>(info->Gap));
        if (x + bw - 1 > w - l)
            break;
        QString name = QString::fromUtf8(node->m_Item->Name);
        int nameWidth = painter->fontMetrics().horizontalAdvance(name);
        painter->drawText(x + bw / 2 - nameWidth / 2, ph + t + 2 * l + a, name);
    }
    return 1;
}

int TRV_BarsChartDlg::DrawChartBars(TRV_ChartData* chart, QPainter* painter, tagTRV_BARS_CHART_INFO* info)
{
    painter->setRenderHint(QPainter::Antialiasing, false);
    int l = static_cast<int>(info->Left);
    int w = static_cast<int>(info->Width);
    int ph = static_cast<int>(info->PlotHeight);
    int ax = static_cast<int>(info->AxisX);
    int bw = static_cast<int>(info->BarWidth);
    int y0 = 2 * l + static_cast<int>(info->TitleHeight);
    double largest = 0;
    for (auto* node = chart->GetDisplayList()->GetHead(); node; node = node->m_Next)
        largest = std::max(largest, node->m_Item->Percent);
    painter->setPen(QPen(QColor("#7898E8"), 1));
    int i = 0;
    for (auto* node = chart->GetDisplayList()->GetHead(); node; node = node->m_Next, ++i) {
        int x = ax + 2 * l + i * (bw + static_cast<int>(info->Gap));
        if (x + bw - 1 > w - l)
            break;
        // All amounts 0: every share is 0 and each column keeps its 3 pixels.
        int h = largest > 0 ? ph - static_cast<int>(node->m_Item->Percent / largest * ph) : ph;
        int barTop = y0 + std::min(ph - 3, h);
        QLinearGradient gradient(x, 0, x + bw, 0);
        gradient.setColorAt(0, QColor("#D0E0F0"));
        gradient.setColorAt(0.5, QColor("#A0C0E0"));
        gradient.setColorAt(1, QColor("#D0E0F0"));
        painter->setBrush(gradient);
        painter->drawRect(x, barTop, bw - 1, y0 + ph - 1 - barTop);
    }
    return 1;
}
