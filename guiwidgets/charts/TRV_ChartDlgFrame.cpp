/*
 * Runs the paint cycle that the chart dialogs share, leaving the charts themselves to the derived
 * class. A derived constructor calls AddButtonRow, and FillDialog then opens the gate m_Filled.
 * From then on a selection or a resize leads to DrawChart, which asks CurrentName and PaintCurrent
 * for the chart and puts the result on the label. Printing paints the same chart again at the
 * page's size, while copying takes the picture already on the label.
 */
#include "charts/TRV_ChartDlgFrame.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include <algorithm>

#include "charts/TRV_ChartFrame.h"
#include "charts/TRV_ChartOptionsDlg.h"
#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"

TRV_ChartDlgFrame::TRV_ChartDlgFrame(QWidget* parent, TRV_HbkConfig* config, const char* title, int printWholePage)
    : QDialog(parent), m_Config(config), m_PrintWholePage(printWholePage)
{
    setModal(true);
    setSizeGripEnabled(true);
    setWindowTitle(QString::fromUtf8(title ? title : ""));
    m_Layout = new QVBoxLayout(this);
    m_Label = TRV_ChartNewLabel(this);
    m_Layout->addWidget(m_Label, 1);
    m_Layout->addWidget(TRV_GuiNewLine(this, 10));
    m_Print = new TRV_ToolButton(this, "Print", 60);
    m_Print->SetSmallIcon(":/images/print_16px.png");
    m_Options = new TRV_ToolButton(this, "Options", 60);
    m_Selector = new QComboBox(this);
    m_Selector->setFixedHeight(24);
    m_Close = new TRV_ToolButton(this, "Close", 60);
    connect(m_Print, &QToolButton::clicked, this, &TRV_ChartDlgFrame::PrintChart);
    connect(m_Options, &QToolButton::clicked, this, &TRV_ChartDlgFrame::ChartOptions);
    // Qt also emits this signal when the first entry goes into an empty selector, so ChartChanged
    // tests m_Filled before it paints.
    connect(m_Selector, &QComboBox::currentIndexChanged, this, &TRV_ChartDlgFrame::ChartChanged);
    connect(m_Close, &QToolButton::clicked, this, &QDialog::reject);
}

void TRV_ChartDlgFrame::AddButtonRow(std::initializer_list<QWidget*> leading, QWidget* extra, QSize size)
{
    // The row has no parent until addLayout below hands it to m_Layout; m_ButtonRow is kept to
    // measure it in FillDialog.
    QHBoxLayout* row = new QHBoxLayout();
    m_ButtonRow = row;
    for (QWidget* button : leading)
        row->addWidget(button);
    row->addWidget(m_Options);
    row->addWidget(m_Selector, 1);
    if (extra)
        row->addWidget(extra, 1);
    row->addWidget(m_Close);
    m_Layout->addLayout(row);
    // Tab goes along the row, whichever of its widgets was made first.
    QWidget* previous = nullptr;
    // With one leading button the pairs are leading-Options, Options-selector, selector-Close; an
    // extra widget comes between the last two.
    for (int i = 0; i < row->count(); ++i) {
        QWidget* widget = row->itemAt(i)->widget();
        if (previous && widget)
            setTabOrder(previous, widget);
        previous = widget ? widget : previous;
    }
    m_Close->setFocus();
    setMinimumSize(size);
    resize(size);
}

int TRV_ChartDlgFrame::FillDialog()
{
    if (m_ButtonRow) {
        const QMargins margins = m_Layout->contentsMargins();
        // Measured here and not in AddButtonRow, so that the selector's entries can count. A row
        // of 700 with margins of 9 and 9 needs 718: a minimum width of 640 is raised to that, and
        // the height stays.
        const int needed = m_ButtonRow->minimumSize().width() + margins.left() + margins.right();
        if (needed > minimumWidth()) {
            setMinimumWidth(needed);
            resize(std::max(width(), needed), height());
        }
    }
    // Set after the widening, so that on the first call the resize does not paint as well. The
    // result is 1 even when DrawChart gives 0 because the label is still too small; a later resize
    // paints then.
    m_Filled = 1;
    DrawChart();
    return 1;
}

int TRV_ChartDlgFrame::DrawChart()
{
    int width = m_Label->width() - 20;
    int height = m_Label->height() - 20;
    const char* name = CurrentName();
    // A label of 520 x 320 just passes with 500 x 300; at 519 wide the title and the old picture
    // stay.
    if (width < 500 || height < 300 || !name)
        return 0;
    setWindowTitle(QString::fromUtf8(name));
    QPixmap picture(width, height);
    picture.fill(Qt::white);
    int painted = 0;
    {
        // The block ends the painter before the pixmap is handed to the label.
        QPainter painter(&picture);
        painted = PaintCurrent(&painter, static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                               ScreenBackground());
    }
    m_Label->setPixmap(picture);
    return painted;
}

void TRV_ChartDlgFrame::ChartChanged(int)
{
    if (m_Filled)
        DrawChart();
}

void TRV_ChartDlgFrame::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (m_Filled)
        DrawChart();
}

void TRV_ChartDlgFrame::CopyToClipboard()
{
    if (CurrentName())
        TRV_ChartCopyPicture(this, m_Label);
}

void TRV_ChartDlgFrame::PrintChart()
{
    const char* name = CurrentName();
    if (!name)
        return;
    // Capturing by reference works because TRV_ChartPrint calls the function before it returns.
    TRV_ChartPrint(this, name, m_Config, m_PrintWholePage, [&](QPainter* painter, int width, int height) {
        PaintCurrent(painter, static_cast<uint32_t>(width), static_cast<uint32_t>(height), QColor("#FFFFFF"));
    });
}

void TRV_ChartDlgFrame::ChartOptions()
{
    if (!CurrentName())
        return;
    TRV_ChartOptionsDlg dialog(this);
    FillOptions(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The chart must take the options before it is painted again; a cancelled dialog leaves it
    // untouched.
    TakeOptions(&dialog);
    DrawChart();
}
