/*
 * Shows several line charts one at a time, chosen by title in a selector, and paints the chosen
 * one with QPainter. AddChart enters a chart in both m_Charts and the selector; GetCurrentChart
 * turns the selector's text back into a chart, and painting, naming and the options exchange start
 * from it. DrawChart paints in layers, background and bands first, then the line, then the legend,
 * and stops at the first step that returns 0. The title is the key that joins list and selector,
 * so the two must change together.
 */
#include "charts/TRV_LineChartDlg.h"

#include <QComboBox>
#include <QPainter>
#include <QPainterPath>

#include <vector>

#include "charts/TRV_ChartFrame.h"
#include "charts/TRV_ChartOptionsDlg.h"
#include "configobj/TRV_ConfigObj.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "records/TRV_LineChart.h"

TRV_LineChartDlg::TRV_LineChartDlg(QWidget* parent, TRV_HbkConfig* config, const char* title)
    : TRV_ChartDlgFrame(parent, config, title, 1)
{
    m_Copy = new TRV_ToolButton(this, "Copy To Clipboard", 124);
    m_Copy->SetSmallIcon(":/images/image_16px.png");
    connect(m_Copy, &QToolButton::clicked, this, &TRV_LineChartDlg::CopyToClipboard);
    AddButtonRow({m_Copy, m_Print}, nullptr, QSize(640, 400));
}

TRV_LineChartDlg::~TRV_LineChartDlg() = default;

int TRV_LineChartDlg::AddChart(TRV_LineChart* chart)
{
    // The list is tried before the selector is touched, so the selector gets no entry for a chart
    // the list refused.
    if (!chart || !m_Charts.AddItemToTail(chart, chart->GetTitle())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_LineChartDlg::AddChart: cannot add chart to the list");
        return 0;
    }
    m_Selector->addItem(QString::fromUtf8(chart->GetTitle()));
    return 1;
}

TRV_LineChart* TRV_LineChartDlg::GetCurrentChart() const
{
    if (m_Selector->count() == 0)
        return nullptr;
    // The bytes stay in a named local so that constData() remains valid during the lookup.
    QByteArray name = m_Selector->currentText().toUtf8();
    TRV_LineChart* chart = nullptr;
    return m_Charts.GetItem(name.constData(), &chart) ? chart : nullptr;
}

const char* TRV_LineChartDlg::CurrentName() const
{
    TRV_LineChart* chart = GetCurrentChart();
    return chart ? chart->GetTitle() : nullptr;
}

int TRV_LineChartDlg::PaintCurrent(QPainter* painter, uint32_t width, uint32_t height, const QColor& background)
{
    return DrawChart(GetCurrentChart(), painter, width, height, background);
}

int TRV_LineChartDlg::DrawChart(TRV_LineChart* chart, QPainter* painter, uint32_t width, uint32_t height,
                                const QColor& background)
{
    // DrawChartLine takes the front and back of a vector with one point per value, which is
    // undefined for an empty one, so a chart without values must stop here.
    if (!chart || !painter || chart->GetValueCount() == 0)
        return 0;
    if (!InitChart(chart, painter, width, height, background))
        return 0;
    if (!DrawChartLine(chart, painter, width, height))
        return 0;
    return DrawChartLegend(chart, painter, width, height);
}

int TRV_LineChartDlg::InitChart(TRV_LineChart* chart, QPainter* painter, uint32_t width, uint32_t height,
                                const QColor& background)
{
    int w = static_cast<int>(width);
    int h = static_cast<int>(height);
    int t = static_cast<int>(TITLE_BAND);
    int lw = static_cast<int>(LEGEND_WIDTH);
    // A QRect built from two corner points includes both, hence the -1: the legend panel covers x
    // 0 to 159 and the white plot starts at 160.
    painter->fillRect(QRect(QPoint(0, 0), QPoint(lw - 1, h - 1)), background);
    painter->fillRect(QRect(QPoint(lw, 0), QPoint(w - 1, h - 1)), Qt::white);
    painter->setPen(QPen(QColor("#A0A0A0"), 1));
    // Without a brush the frame is only an outline; a brush left on the painter would cover the
    // two fills above.
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(0, 0, w - 2, h - 2);
    painter->drawLine(0, t, w - 1, t);
    painter->drawLine(lw, t, lw, h - 1);
    TRV_ChartFillTitleBand(painter, w, t, "#D4E8F8", "#D8E8F0");
    TRV_ChartDrawTitle(painter, chart->GetTitle(), w, t);
    TRV_ChartDrawFooter(painter, chart->GetFooter(), w, h, static_cast<int>(FOOTER_BAND));
    return 1;
}

// Scales the values to the plot and paints the filled area, then markers and line over it. In a
// 640 x 400 picture the plot is 640 - 160 - 20 = 460 wide, so five values stand 115 apart, from x
// = 170 to x = 630. Its height is 400 - 20 - 30 - 20 = 330: the largest value lies at y = 40, half
// of it at 205, and 0 on the baseline at 370.
int TRV_LineChartDlg::DrawChartLine(TRV_LineChart* chart, QPainter* painter, uint32_t width, uint32_t height)
{
    uint32_t n = chart->GetValueCount();
    // The sizes become doubles before any subtraction; in uint32_t a picture lower than the 70
    // pixels of bands and margins would wrap to a huge plot height.
    double w = width;
    double h = height;
    double l = LEFT;
    double t = TITLE_BAND;
    double lw = LEGEND_WIDTH;
    double f = FOOTER_BAND;
    double ph = h - f - t - 2 * l;
    double largest = chart->GetMaxValue();
    std::vector<QPointF> points;
    points.reserve(n);
    for (uint32_t i = 0; i < n; ++i) {
        // A single value stands in the middle of the plot; with a largest
        // value of 0 (or less) every point lies on the baseline.
        double x = n > 1 ? (w - lw - 2 * l) / (n - 1) * i + l + lw : lw + l + (w - lw - 2 * l) / 2;
        double y = largest > 0 ? l + t + (ph - chart->GetValue(i) / largest * ph) : l + t + ph;
        points.emplace_back(x, y);
    }
    QPainterPath area(points.front());
    for (const QPointF& point : points)
        area.lineTo(point);
    // The outline drops from the last point to the baseline, runs left to the plot's edge and
    // returns to the first point, which closes the shape for the fill.
    area.lineTo(points.back().x(), h - f - l);
    area.lineTo(l + lw, h - f - l);
    area.lineTo(points.front());
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QPen(QColor("#C0C8D8"), 1, Qt::DotLine));
    painter->setBrush(QColor("#E0E8F0"));
    painter->drawPath(area);
    // Render hints stay on the painter until changed: smoothing is on just for the markers and the
    // line, and goes off again before the legend is drawn.
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(QPen(QColor("#4060A0"), 2, Qt::SolidLine));
    painter->setBrush(QColor("#4060A0"));
    for (size_t i = 0; i < points.size(); ++i) {
        // Moving the 4 x 4 box back by 2 centres the marker on its point.
        painter->drawEllipse(QRect(static_cast<int>(points[i].x() - 2), static_cast<int>(points[i].y() - 2), 4, 4));
        // The last point has no successor, so n points give n - 1 segments.
        if (i + 1 < points.size())
            painter->drawLine(points[i], points[i + 1]);
    }
    painter->setRenderHint(QPainter::Antialiasing, false);
    return 1;
}

// Lists the chart's configuration fields as "name: value" rows, the value in bold. A chart without
// a configuration gets an empty legend and still counts as drawn.
int TRV_LineChartDlg::DrawChartLegend(TRV_LineChart* chart, QPainter* painter, uint32_t, uint32_t)
{
    TRV_ConfigObj* properties = chart->GetConfig();
    int l = static_cast<int>(LEFT);
    int t = static_cast<int>(TITLE_BAND);
    painter->setPen(QColor("#808080"));
    QFont normal = painter->font();
    QFont bold = normal;
    bold.setBold(true);
    for (uint32_t i = 0; properties && i < properties->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        if (!properties->GetFieldByIndex(i, &field) || !field)
            continue;
        // The row follows the field's index, not the number drawn, so a skipped field leaves a
        // gap: index 0 has its baseline at 46, index 2 at 78.
        int baseline = l + t + 6 + 16 * static_cast<int>(i);
        painter->setFont(normal);
        painter->drawText(l, baseline, QString::fromUtf8(field->GetName() ? field->GetName() : "") + ":");
        painter->setFont(bold);
        painter->drawText(l + 68, baseline, QString::fromUtf8(field->GetValue() ? field->GetValue() : ""));
    }
    // Gives the painter back the font it came with; the grey pen stays set.
    painter->setFont(normal);
    return 1;
}

void TRV_LineChartDlg::FillOptions(TRV_ChartOptionsDlg* dialog)
{
    dialog->FillDialog(GetCurrentChart());
}

void TRV_LineChartDlg::TakeOptions(TRV_ChartOptionsDlg* dialog)
{
    // The chart is fetched before the options are applied, because the lookup relies on the
    // selector and the list still agreeing on the old title.
    TRV_LineChart* chart = GetCurrentChart();
    dialog->UpdateChartData(chart);
    for (auto* node = m_Charts.GetHead(); node; node = node->m_Next) {
        // Nodes are matched by chart pointer, which a changed title does not affect.
        if (node->m_Item == chart)
            node->SetName(chart->GetTitle());
    }
    // Rewriting the text in place keeps the entry's position and the selection.
    m_Selector->setItemText(m_Selector->currentIndex(), QString::fromUtf8(chart->GetTitle()));
}
