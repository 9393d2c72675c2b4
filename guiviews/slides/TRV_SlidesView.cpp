/*
 * Shows the charts of the caller's list one at a time on a two-page stack, with a button bar below
 * it. The constructor only builds the window; Fill puts the cursor m_Current on the list's head
 * and Update draws the chart it stands on. Buttons and keys move the cursor and call Update again,
 * which picks the page by chart type. The page stack calls Update on every resize as well, so
 * Update has to cope with having no current chart. Saving takes the chart under the cursor.
 */
#include "slides/TRV_SlidesView.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include "charts/TRV_BarsChartWidget2.h"
#include "charts/TRV_ChartFrame.h"
#include "charts/TRV_PieChartWidget2.h"
#include "reportdocs/TRV_ChartList.h"
#include "reportstore/TRV_HbkNames.h"
#include "slides/TRV_StackedWidget.h"

namespace {

struct SaveEntry {
    const char* Text;
    const char* Icon;
    void (TRV_SlidesView::*Slot)();
};

// The rows are in menu order. The format number is not kept here but in the slot each row points
// to.
const SaveEntry kSaveEntries[] = {
    {"HTML Report ...", ":/images/file_html_16px.png", &TRV_SlidesView::SaveChartDataHtml},
    {"PDF Report ...", ":/images/file_pdf_16px.png", &TRV_SlidesView::SaveChartDataPdf},
    {"Excel Report ...", ":/images/file_excel_16px.png", &TRV_SlidesView::SaveChartDataExcel},
    {"Text Report ...", ":/images/file_text_16px.png", &TRV_SlidesView::SaveChartDataText},
    {"CSV Report ...", ":/images/file_csv_16px.png", &TRV_SlidesView::SaveChartDataCsv},
    {"XML Report ...", ":/images/file_xml_16px.png", &TRV_SlidesView::SaveChartDataXml},
};

constexpr const char* kButtonBarSheet =
    ".QFrame { border: 1px solid #80A0C0; border-radius: 26px; background-color: qlineargradient(x1: 0, y1: 0, "
    "x2: 0, y2: 1, stop: 0.0 #f0f8ff, stop: 1.0 #d0e0f0); }";

constexpr const char* kButtonSheet =
    "QToolButton { border: 1px solid #8f8f91; border-radius: 2px; background-color: qlineargradient(x1: 0, y1: 0, "
    "x2: 0, y2: 1, stop: 0.0 #fafbfe, stop: 0.5 #d7d8db, stop: 1.0 #f8f9fc); } QToolButton:hover { "
    "background-color: #f4f6f7; } QToolButton::menu-indicator { background: none; }";

}  // namespace

// m_Current is null until Fill runs, so a resize of the page stack during construction makes
// Update return before it reaches m_Pie or m_Bars, which may not be set yet.
TRV_SlidesView::TRV_SlidesView(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                               TRV_ChartList* charts)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_Config(config),
      m_UserConfig(userConfig),
      m_Charts(charts)
{
    setModal(true);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setBrush(QPalette::Active, QPalette::Window, QColor("#304050"));
    palette.setBrush(QPalette::Inactive, QPalette::Window, QColor("#304050"));
    setPalette(palette);
    // The parent's screen is preferred, so that the show opens on the monitor the user is working
    // on; the geometry is set before the full-screen state to place the window there.
    QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen)
        setGeometry(screen->geometry());
    setWindowState(windowState() | Qt::WindowFullScreen);

    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(10);
    layout->setContentsMargins(0, 0, 0, 10);

    m_Pages = new TRV_StackedWidget(this);
    m_Pages->setContentsMargins(0, 0, 0, 0);
    m_Pie = new TRV_PieChartWidget2(m_Pages);
    m_Pie->setFrameStyle(QFrame::Panel);
    m_Bars = new TRV_BarsChartWidget2(m_Pages);
    m_Bars->setFrameStyle(QFrame::Panel);
    m_Pages->addWidget(m_Pie);
    m_Pages->addWidget(m_Bars);
    m_Pages->setCurrentWidget(m_Pie);
    layout->addWidget(m_Pages, 1);

    auto* row = new QHBoxLayout();
    row->addStretch(1);
    // The bar has to exist before the first AddButton call, which makes every button its child.
    // The stretches on both sides keep it centred.
    m_ButtonBar = new QFrame(this);
    m_ButtonBar->setFixedSize(300, 58);
    m_ButtonBar->setStyleSheet(kButtonBarSheet);
    auto* buttons = new QHBoxLayout(m_ButtonBar);

    m_Save = AddButton(":/images/floppy_disk.png");
    m_Save->setToolTip("Save Chart");
    // A plain click opens the menu; the button has no clicked handler of its own.
    m_Save->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(m_Save);
    for (const SaveEntry& entry : kSaveEntries)
        menu->addAction(QIcon(entry.Icon), entry.Text, this, entry.Slot);
    m_Save->setMenu(menu);
    buttons->addWidget(m_Save);

    QToolButton* previous = AddButton(":/images/bal_16px.png");
    previous->setToolTip("Previous Chart");
    connect(previous, &QToolButton::clicked, this, &TRV_SlidesView::PrevChart);
    buttons->addWidget(previous);

    QToolButton* next = AddButton(":/images/blue_right_16px.png");
    next->setToolTip("Next Chart");
    connect(next, &QToolButton::clicked, this, &TRV_SlidesView::NextChart);
    buttons->addWidget(next);

    QToolButton* close = AddButton(":/images/reset.png");
    close->setToolTip("Close Charts");
    connect(close, &QToolButton::clicked, this, &QDialog::accept);
    buttons->addWidget(close);

    row->addWidget(m_ButtonBar);
    row->addStretch(1);
    layout->addLayout(row);
}

// Makes the button a child of the bar but does not place it; the caller adds it to the layout.
QToolButton* TRV_SlidesView::AddButton(const char* iconPath)
{
    auto* button = new QToolButton(m_ButtonBar);
    button->setIconSize(QSize(32, 32));
    button->setIcon(QIcon(iconPath));
    button->setStyleSheet(kButtonSheet);
    // The keys belong to the show: a focused button would take the arrows
    // to move the focus.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

TRV_ChartData* TRV_SlidesView::GetCurrentChart() const
{
    return m_Current ? m_Current->m_Item : nullptr;
}

int TRV_SlidesView::Fill()
{
    // An empty list leaves m_Current as it was and draws nothing.
    if (!m_Charts || m_Charts->Count() == 0 || !m_Charts->GetHead())
        return 0;
    m_Current = m_Charts->GetHead();
    Update();
    return 1;
}

int TRV_SlidesView::Update()
{
    TRV_ChartData* chart = GetCurrentChart();
    if (!chart)
        return 0;
    // Type 0 is drawn by the pie widget and type 1 by the bars widget; with another type the page
    // stays as it is and nothing is drawn.
    const int type = static_cast<int>(TRV_HbkGetClsModeChartType(chart->GetClsMode()));
    // The page is switched only when the type changes. m_ChartType starts at -1, so the first
    // chart always counts as a change; going from one bar chart to the next only redraws.
    if (type != m_ChartType) {
        if (type == 0)
            m_Pages->setCurrentWidget(m_Pie);
        else if (type == 1)
            m_Pages->setCurrentWidget(m_Bars);
    }
    m_ChartType = type;
    if (m_ChartType == 0)
        m_Pie->DrawChart(chart);
    else if (m_ChartType == 1)
        m_Bars->DrawChart(chart);
    return 1;
}

void TRV_SlidesView::NextChart()
{
    if (!m_Current)
        return;
    // Past the tail the cursor returns to the head: with charts A, B and C, Next on C shows A. In
    // a list of one chart the same chart is drawn again.
    m_Current = m_Current->m_Next ? m_Current->m_Next : m_Charts->GetHead();
    Update();
}

void TRV_SlidesView::PrevChart()
{
    if (!m_Current)
        return;
    m_Current = m_Current->m_Prev ? m_Current->m_Prev : m_Charts->GetTail();
    Update();
}

void TRV_SlidesView::keyPressEvent(QKeyEvent* event)
{
    // The base class handler is not called, so keys not listed here, Enter among them, do nothing
    // in the show.
    switch (event->key()) {
    case Qt::Key_Escape:
        accept();
        break;
    case Qt::Key_Left:
    case Qt::Key_PageUp:
        PrevChart();
        break;
    case Qt::Key_Right:
    case Qt::Key_PageDown:
        NextChart();
        break;
    default:
        break;
    }
}

int TRV_SlidesView::SaveChartData(unsigned long format)
{
    TRV_ChartData* chart = GetCurrentChart();
    if (!chart)
        return 0;
    // The window passes itself along with the two configurations and the current chart; the format
    // is the number the menu slot chose, such as 2 for CSV.
    return TRV_ChartSaveData(this, chart, m_Config, m_UserConfig, static_cast<uint32_t>(format));
}
