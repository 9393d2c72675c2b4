#include "charts/TRV_ChartDlgBase.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include "charts/TRV_ChartFrame.h"
#include "charts/TRV_ChartOptionsDlg.h"
#include "common/TRV_GuiStyle.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "reportdocs/TRV_ChartData.h"

#include <memory>
#include <new>

TRV_ChartDlgBase::TRV_ChartDlgBase(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                   const char* className, int typeSelector, QSize size)
    : QDialog(parent), m_Config(config), m_UserConfig(userConfig), m_ClassName(className)
{
    setModal(true);
    setSizeGripEnabled(true);
    setWindowTitle("Disk Space Usage Chart");
    m_Layout = new QVBoxLayout(this);
    m_Label = TRV_ChartNewLabel(this);
    m_Layout->addWidget(m_Label, 1);
    m_Layout->addWidget(TRV_GuiNewLine(this, 10));

    QHBoxLayout* row = new QHBoxLayout();
    m_Save = new TRV_ToolButton(this, "Save", 60);
    m_Save->SetSmallIcon(":/images/floppy_disk_16px.png");
    m_Save->setPopupMode(QToolButton::InstantPopup);
    QMenu* menu = new QMenu(m_Save);
    struct SaveEntry {
        const char* Text;
        const char* Icon;
        void (TRV_ChartDlgBase::*Slot)();
    };
    const SaveEntry data[] = {
        {"HTML Report ...", ":/images/file_html_16px.png", &TRV_ChartDlgBase::SaveChartDataHtml},
        {"PDF Report ...", ":/images/file_pdf_16px.png", &TRV_ChartDlgBase::SaveChartDataPdf},
        {"Excel Report ...", ":/images/file_excel_16px.png", &TRV_ChartDlgBase::SaveChartDataExcel},
        {"Text Report ...", ":/images/file_text_16px.png", &TRV_ChartDlgBase::SaveChartDataText},
        {"JSON Report ...", ":/images/file_json_16px.png", &TRV_ChartDlgBase::SaveChartDataJson},
        {"CSV Report ...", ":/images/file_csv_16px.png", &TRV_ChartDlgBase::SaveChartDataCsv},
        {"XML Report ...", ":/images/file_xml_16px.png", &TRV_ChartDlgBase::SaveChartDataXml},
    };
    const SaveEntry images[] = {
        {"BMP Image ...", ":/images/image_16px.png", &TRV_ChartDlgBase::SaveChartImageBmp},
        {"JPG Image ...", ":/images/file_jpg_16px.png", &TRV_ChartDlgBase::SaveChartImageJpg},
        {"PNG Image ...", ":/images/file_png_16px.png", &TRV_ChartDlgBase::SaveChartImagePng},
    };
    for (const SaveEntry& entry : data)
        connect(menu->addAction(QIcon(entry.Icon), entry.Text), &QAction::triggered, this, entry.Slot);
    menu->addSeparator();
    for (const SaveEntry& entry : images)
        connect(menu->addAction(QIcon(entry.Icon), entry.Text), &QAction::triggered, this, entry.Slot);
    m_Save->setMenu(menu);
    m_Print = new TRV_ToolButton(this, "Print", 60);
    m_Print->SetSmallIcon(":/images/print_16px.png");
    m_Copy = new TRV_ToolButton(this, "Copy", 60);
    m_Copy->SetSmallIcon(":/images/dup_files_16px.png");
    m_Options = new TRV_ToolButton(this, "Options", 60);
    m_Selector = new QComboBox(this);
    m_Selector->setFixedHeight(24);
    m_Close = new TRV_ToolButton(this, "Close", 60);
    row->addWidget(m_Save);
    row->addWidget(m_Print);
    row->addWidget(m_Copy);
    row->addWidget(m_Options);
    row->addWidget(m_Selector, 1);
    if (typeSelector) {
        m_TypeSelector = new QComboBox(this);
        m_TypeSelector->setFixedSize(82, 24);
        m_TypeSelector->addItem("Pie Chart");
        m_TypeSelector->addItem("Bars Chart");
        row->addWidget(m_TypeSelector, 1);
        connect(m_TypeSelector, &QComboBox::currentIndexChanged, this, &TRV_ChartDlgBase::ChartChanged);
    }
    row->addWidget(m_Close);
    m_Layout->addLayout(row);
    connect(m_Print, &QToolButton::clicked, this, &TRV_ChartDlgBase::PrintChart);
    connect(m_Copy, &QToolButton::clicked, this, &TRV_ChartDlgBase::CopyToClipboard);
    connect(m_Options, &QToolButton::clicked, this, &TRV_ChartDlgBase::ChartOptions);
    connect(m_Selector, &QComboBox::currentIndexChanged, this, &TRV_ChartDlgBase::ChartChanged);
    connect(m_Close, &QToolButton::clicked, this, &QDialog::reject);
    m_Close->setFocus();
    setMinimumSize(size);
    resize(size);
}

TRV_ChartDlgBase::~TRV_ChartDlgBase()
{
    ClearAll();
}

int TRV_ChartDlgBase::ClearAll()
{
    for (auto* node = m_Charts.GetHead(); node; node = node->m_Next)
        delete node->m_Item;
    m_Charts.Clear();
    return 1;
}

int TRV_ChartDlgBase::FillDialog()
{
    m_Filled = 1;
    DrawChart();
    return 1;
}

int TRV_ChartDlgBase::AppendChart(const char* name, TRV_ChartData* chart)
{
    if (!chart || !m_Charts.AddItemToTail(chart, name ? name : ""))
        return 0;
    m_Selector->addItem(QString::fromUtf8(name ? name : ""));
    return 1;
}

int TRV_ChartDlgBase::AddBuiltChart(const char* name, uint32_t chartMode, const std::string& title,
                                    const tagTRV_CHART_TEXTS& texts, const std::vector<tagTRV_CHART_ENTRY>& values,
                                    int sortByName, int sortByAmount)
{
    std::unique_ptr<TRV_ChartData> chart(new (std::nothrow) TRV_ChartData());
    if (!chart || !chart->IsObjectValid()) {
        TRV_REPORT(5, "%s", texts.CreateFailure);
        return 0;
    }
    chart->SetName(name ? name : "");
    chart->SetChartMode(chartMode);
    TRV_ChartSetTitle(chart.get(), title);
    TRV_ChartSetFooter(chart.get(), m_UserConfig, texts.Date, texts.Time, texts.Host, texts.Title);
    for (const tagTRV_CHART_ENTRY& value : values) {
        if (!chart->AddValue(value.Name.c_str(), value.Amount, 0))
            return 0;
    }
    if (sortByName)
        chart->GetValueList()->SortItems(TRV_ListSortCallbackA);
    if (!chart->CalcChartData(TRV_CHART_ALL_VALUES, sortByAmount))
        return 0;
    if (!AppendChart(name, chart.get())) {
        TRV_REPORT(5, "%s", texts.ListFailure);
        return 0;
    }
    chart.release();
    return 1;
}

TRV_ChartData* TRV_ChartDlgBase::GetCurrentChart() const
{
    if (m_Selector->count() == 0)
        return nullptr;
    QByteArray name = m_Selector->currentText().toUtf8();
    TRV_ChartData* chart = nullptr;
    return m_Charts.GetItem(name.constData(), &chart) ? chart : nullptr;
}

int TRV_ChartDlgBase::DrawChart()
{
    int width = m_Label->width() - 20;
    int height = m_Label->height() - 20;
    TRV_ChartData* chart = GetCurrentChart();
    if (width < 500 || height < 300 || !chart)
        return 0;
    setWindowTitle(QString::fromUtf8(chart->GetName()));
    QPixmap picture(width, height);
    {
        QPainter painter(&picture);
        PaintPicture(chart, &painter, static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                     ScreenBackground());
    }
    m_Label->setPixmap(picture);
    return 1;
}

void TRV_ChartDlgBase::ChartChanged(int)
{
    if (m_Filled)
        DrawChart();
}

void TRV_ChartDlgBase::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (m_Filled)
        DrawChart();
}

int TRV_ChartDlgBase::SaveChartData(unsigned long format)
{
    TRV_ChartData* chart = GetCurrentChart();
    if (!chart)
        return 0;
    return TRV_ChartSaveData(this, chart, m_Config, m_UserConfig, static_cast<uint32_t>(format));
}

int TRV_ChartDlgBase::SaveChartImage(unsigned long format)
{
    TRV_ChartData* chart = GetCurrentChart();
    if (!chart)
        return 0;
    return TRV_ChartSaveImage(this, m_ClassName, chart->GetName(), static_cast<uint32_t>(format),
                              [&](QPainter* painter, int width, int height) {
                                  PaintPicture(chart, painter, static_cast<uint32_t>(width),
                                               static_cast<uint32_t>(height), QColor("#FFFFFF"));
                              });
}

void TRV_ChartDlgBase::SaveChartDataCsv() { SaveChartData(2); }
void TRV_ChartDlgBase::SaveChartDataText() { SaveChartData(1); }
void TRV_ChartDlgBase::SaveChartDataXml() { SaveChartData(5); }
void TRV_ChartDlgBase::SaveChartDataHtml() { SaveChartData(0); }
void TRV_ChartDlgBase::SaveChartDataPdf() { SaveChartData(6); }
void TRV_ChartDlgBase::SaveChartDataExcel() { SaveChartData(16); }
void TRV_ChartDlgBase::SaveChartDataJson() { SaveChartData(21); }
void TRV_ChartDlgBase::SaveChartImageBmp() { SaveChartImage(18); }
void TRV_ChartDlgBase::SaveChartImageJpg() { SaveChartImage(19); }
void TRV_ChartDlgBase::SaveChartImagePng() { SaveChartImage(20); }

void TRV_ChartDlgBase::CopyToClipboard()
{
    if (GetCurrentChart())
        TRV_ChartCopyPicture(this, m_Label);
}

void TRV_ChartDlgBase::PrintChart()
{
    TRV_ChartData* chart = GetCurrentChart();
    if (!chart)
        return;
    TRV_ChartPrint(this, chart->GetName(), m_Config, 0, [&](QPainter* painter, int width, int height) {
        PaintPicture(chart, painter, static_cast<uint32_t>(width), static_cast<uint32_t>(height), QColor("#FFFFFF"));
    });
}

void TRV_ChartDlgBase::ChartOptions()
{
    TRV_ChartData* chart = GetCurrentChart();
    if (!chart)
        return;
    TRV_ChartOptionsDlg dialog(this);
    dialog.FillDialog(chart);
    if (dialog.exec() != QDialog::Accepted)
        return;
    dialog.UpdateChartData(chart);
    DrawChart();
}
