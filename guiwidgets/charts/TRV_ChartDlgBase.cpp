/*
 * Holds the charts of a chart dialog and runs the Save menu, Copy button and optional type
 * selector around them. A chart enters through AppendChart, directly or from AddBuiltChart, which
 * files it under its name and puts that name in the selector. Painting, options and saving then
 * find the current chart by looking up the selector's text in the list. The look of a chart is
 * left to PaintPicture of the derived class, which serves both the screen and saved images.
 */
#include "charts/TRV_ChartDlgBase.h"

#include <QComboBox>
#include <QIcon>
#include <QMenu>
#include <QPainter>

#include "charts/TRV_ChartFrame.h"
#include "charts/TRV_ChartOptionsDlg.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "controls/TRV_DialogRows.h"
#include "reportdocs/TRV_ChartData.h"

#include <memory>
#include <new>

TRV_ChartDlgBase::TRV_ChartDlgBase(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                   const char* className, int typeSelector, QSize size)
    : TRV_ChartDlgFrame(parent, config, "Disk Space Usage Chart", 0), m_UserConfig(userConfig), m_ClassName(className)
{
    m_Save = new TRV_ToolButton(this, "Save", 60);
    m_Save->SetSmallIcon(":/images/floppy_disk_16px.png");
    // The button has no action of its own: a press opens the menu at once, and each entry starts
    // one save.
    m_Save->setPopupMode(QToolButton::InstantPopup);
    // setMenu does not take ownership, so the button is made the menu's parent and destroys it.
    QMenu* menu = new QMenu(m_Save);
    struct SaveEntry {
        const char* Text;
        const char* Icon;
        void (TRV_ChartDlgBase::*Slot)();
    };
    // Each row binds an entry to its slot, so a new format needs a row here and a slot that passes
    // its code.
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
    m_Copy = new TRV_ToolButton(this, "Copy", 60);
    m_Copy->SetSmallIcon(":/images/dup_files_16px.png");
    connect(m_Copy, &QToolButton::clicked, this, &TRV_ChartDlgBase::CopyToClipboard);
    if (typeSelector) {
        m_TypeSelector = new QComboBox(this);
        m_TypeSelector->addItem("Pie Chart");
        m_TypeSelector->addItem("Bar Chart");
        TRV_FixComboSize(m_TypeSelector, 82, 24);
        // Connected after the items are added, because the first addItem already changes the
        // current index and would call ChartChanged while the dialog is still being built.
        connect(m_TypeSelector, &QComboBox::currentIndexChanged, this, &TRV_ChartDlgBase::ChartChanged);
    }
    // Comes last because it needs the finished buttons; m_TypeSelector is null here when no
    // selector was asked for.
    AddButtonRow({m_Save, m_Print, m_Copy}, m_TypeSelector, size);
}

TRV_ChartDlgBase::~TRV_ChartDlgBase()
{
    // Runs while m_Charts still exists; the list holds plain pointers, so the charts have to be
    // deleted explicitly.
    ClearAll();
}

// Deletes the charts before emptying the list, since the nodes are the only way to reach them. The
// selector keeps its entries.
int TRV_ChartDlgBase::ClearAll()
{
    for (auto* node = m_Charts.GetHead(); node; node = node->m_Next)
        delete node->m_Item;
    m_Charts.Clear();
    return 1;
}

int TRV_ChartDlgBase::AppendChart(const char* name, TRV_ChartData* chart)
{
    // The list comes before the selector: a refused chart leaves no entry behind, and the first
    // item added to an empty combo box becomes current at once, when its chart must already be
    // findable.
    if (!chart || !m_Charts.AddItemToTail(chart, name ? name : ""))
        return 0;
    m_Selector->addItem(QString::fromUtf8(name ? name : ""));
    return 1;
}

int TRV_ChartDlgBase::AddBuiltChart(const char* name, uint32_t chartMode, const std::string& title,
                                    const tagTRV_CHART_TEXTS& texts, const std::vector<tagTRV_CHART_ENTRY>& values,
                                    int sortByName, int sortByAmount)
{
    // The smart pointer owns the chart until the list has accepted it, so every early return below
    // destroys the unfinished chart.
    std::unique_ptr<TRV_ChartData> chart(new (std::nothrow) TRV_ChartData());
    if (!chart || !chart->IsObjectValid()) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s", texts.CreateFailure);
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
    // Names are sorted before the shares are computed. With both flags 0 the values stay in the
    // order given.
    if (sortByName)
        chart->GetValueList()->SortItems(TRV_ListSortCallbackA);
    if (!chart->CalcChartData(TRV_CHART_ALL_VALUES, sortByAmount))
        return 0;
    if (!AppendChart(name, chart.get())) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s", texts.ListFailure);
        return 0;
    }
    // The list owns the chart from here on; without the release it would be destroyed on return
    // and leave a dangling pointer in the list.
    chart.release();
    return 1;
}

TRV_ChartData* TRV_ChartDlgBase::GetCurrentChart() const
{
    if (m_Selector->count() == 0)
        return nullptr;
    // The converted text is kept in a local so that the pointer passed to the lookup stays valid
    // during the call.
    QByteArray name = m_Selector->currentText().toUtf8();
    TRV_ChartData* chart = nullptr;
    return m_Charts.GetItem(name.constData(), &chart) ? chart : nullptr;
}

const char* TRV_ChartDlgBase::CurrentName() const
{
    TRV_ChartData* chart = GetCurrentChart();
    return chart ? chart->GetName() : nullptr;
}

int TRV_ChartDlgBase::PaintCurrent(QPainter* painter, uint32_t width, uint32_t height, const QColor& background)
{
    PaintPicture(GetCurrentChart(), painter, width, height, background);
    return 1;
}

// The chart is looked up afresh here and in TakeOptions, so the selector has to stay on the same
// entry between the two calls for the options to return to the chart they came from.
void TRV_ChartDlgBase::FillOptions(TRV_ChartOptionsDlg* dialog)
{
    dialog->FillDialog(GetCurrentChart());
}

void TRV_ChartDlgBase::TakeOptions(TRV_ChartOptionsDlg* dialog)
{
    dialog->UpdateChartData(GetCurrentChart());
}

int TRV_ChartDlgBase::SaveChartData(unsigned long format)
{
    TRV_ChartData* chart = GetCurrentChart();
    if (!chart)
        return 0;
    return TRV_ChartSaveData(this, chart, m_Config, m_UserConfig, static_cast<uint32_t>(format));
}

// Paints the chart anew at the image's size rather than copying the screen, on white instead of
// the screen background. A dialog with a type selector saves the type now selected.
int TRV_ChartDlgBase::SaveChartImage(unsigned long format)
{
    TRV_ChartData* chart = GetCurrentChart();
    if (!chart)
        return 0;
    // The callback refers to the local chart pointer, so it may run only while this call lasts.
    return TRV_ChartSaveImage(this, m_ClassName, chart->GetName(), static_cast<uint32_t>(format),
                              [&](QPainter* painter, int width, int height) {
                                  PaintPicture(chart, painter, static_cast<uint32_t>(width),
                                               static_cast<uint32_t>(height), QColor("#FFFFFF"));
                              });
}

// The menu needs slots without arguments, so each one supplies its format code and drops the
// result. Data codes go to SaveChartData and the image codes 18 to 20 to SaveChartImage; the two
// kinds are written by different functions, so a code must stay with its own.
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
