/*
 * Draws a chart of hosts from a downloaded report view that it keeps in m_View. FillDialog runs
 * first: UpdateReportView fills m_View through the server, then UpdateChart(1) passes through
 * UpdateLists and BuildChart to DrawChart. The Selected flags and display names in the records of
 * m_View are the state that counts; the check list, the two filter lines and m_Chart are derived
 * from them and can be rebuilt. Slots that change the values therefore edit m_View or the mode box
 * and call UpdateChart(1), while those that change only the look call UpdateChart(0).
 */
#include "statistics/TRV_HbkHostsDlg.h"

#include <algorithm>
#include <vector>

#include <QBoxLayout>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>

#include "charts/TRV_ChartFrame.h"
#include "charts/TRV_ChartOptionsDlg.h"
#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiReportPath.h"
#include "common/TRV_GuiStyle.h"
#include "common/TRV_HbkDateTime.h"
#include "configobj/TRV_ConfigObj.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "dialogs/TRV_EntryDlg.h"
#include "remote/TRV_HarbrookInterface.h"
#include "reportdb/TRV_SqlChartPainter.h"
#include "reportdb/TRV_SqlChartWindow.h"
#include "reportdb/TRV_SqlReportFilter.h"
#include "reportdb/TRV_SqlTreeView.h"
#include "reports/TRV_ReportKinds.h"
#include "reportstore/TRV_HbkNames.h"
#include "reportstore/TRV_HbkReportHost.h"
#include "statistics/TRV_HbkInputsDlg.h"
#include "statistics/TRV_HbkLabelsDlg.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

// The report types the window analyses, the first one at the start: those
// report views are made of, in the report browser's order.
std::vector<uint32_t> ReportTypes()
{
    // Filtering the browser's list keeps its order, so front() is also the first entry of the
    // report type box.
    std::vector<uint32_t> types;
    for (uint32_t type : TRV_ReportBrowserTypes()) {
        if (TRV_ReportKindHas(type, TRV_RK_VIEW))
            types.push_back(type);
    }
    return types;
}

// A type without a report view, such as the 0 that CurrentType gives for an empty box, is shown
// under the title of the first analysed type. This relies on ReportTypes having at least one
// entry.
const char* TypeName(uint32_t type)
{
    if (!TRV_ReportKindHas(type, TRV_RK_VIEW))
        type = ReportTypes().front();
    return TRV_FindReportKind(type)->Title;
}

}  // namespace

// Delegates with the texts and analysis mode of the host window; a derived window passes its own
// set to the protected constructor and shares the rest.
TRV_HbkHostsDlg::TRV_HbkHostsDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                 TRV_HarbrookInterface* server, TRV_ConfigObj* reports)
    : TRV_HbkHostsDlg(parent, config, userConfig, server, reports,
                      {"TRV_HbkHostsDlg", TRV_REPORT_VIEW_HOSTS, "Number of Files Per Host", "Host",
                       "Please, specify a valid host display name.", "Harbrook Hosts Report",
                       "Harbrook hosts report saved."})
{
}

TRV_HbkHostsDlg::TRV_HbkHostsDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                 TRV_HarbrookInterface* server, TRV_ConfigObj* reports, const Texts& texts)
    : QDialog(parent, Qt::Dialog | Qt::WindowMaximizeButtonHint),
      m_Config(config),
      m_UserConfig(userConfig),
      m_Server(server),
      m_Reports(reports),
      m_Texts(texts),
      m_View(nullptr, 0xFFFFFFFF)
{
    TRV_SqlChartWindow::Parts parts;
    TRV_SqlChartWindow::Build(this, texts.Title,
                              {{"Edit Chart Options ...", ":/images/options_16px.png"},
                               {"Copy To Clipboard ...", ":/images/image_16px.png"},
                               {"Print Chart Image ...", ":/images/print_16px.png"},
                               {"Save PDF Report ...", ":/images/pdf_16px.png"}},
                              &parts);
    m_Layout = parts.Layout;
    m_Column = parts.Column;
    m_ChartLabel = parts.ChartLabel;
    m_HostList = parts.HostList;
    m_ChartType = parts.ChartType;
    m_ChartMode = parts.ChartMode;
    // The buttons come back by position, so these indexes must follow the order of the list passed
    // to Build: 0 options, 1 copy, 2 print, 3 save. An entry inserted in the middle shifts the
    // ones after it.
    m_OptionsButton = parts.Buttons[0];
    m_CopyButton = parts.Buttons[1];
    m_PrintButton = parts.Buttons[2];
    m_SaveButton = parts.Buttons[3];
    m_HostList->SetMenuHandler([this](QContextMenuEvent* event) { HostsContextMenuEvent(event); });
    connect(m_HostList, &QTreeWidget::itemDoubleClicked, this, &TRV_HbkHostsDlg::HostClicked);
    connect(m_HostList, &QTreeWidget::itemClicked, this, &TRV_HbkHostsDlg::HostSelected);
    // The check list gets ids, not record pointers, and looks the host up on each call, because
    // another analysis refills m_View. The flag function answers -1 for an unknown id; a negative
    // value toggles and another one is stored, so -1 on a selected host unselects it and returns
    // 0. The second callback rebuilds lists and chart from the changed flags.
    m_HostChecks.Attach(m_HostList, [this] { return RecordFlag([this](uint32_t id) { return FindHostById(id); }); },
                        [this] { UpdateChart(1); });
    QHBoxLayout* row = parts.Row;
    m_ReportType = new QComboBox(this);
    m_ReportType->setFixedHeight(24);
    m_ReportType->setMinimumWidth(148);
    m_ReportType->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // Each entry carries its type number as data, which CurrentType reads back, so the row order
    // can change without touching the callers.
    for (uint32_t type : ReportTypes())
        m_ReportType->addItem(QIcon(TRV_HbkGetReportIcon(type)), TRV_FindReportKind(type)->Title,
                              QVariant::fromValue<qulonglong>(type));
    row->addWidget(m_ReportType);
    m_InputsLine = TRV_SqlReportFilter::AddFilterLine(this, row, "All Disks and Directories",
                                                      "Select Disks and Directories", &m_InputsButton);
    m_LabelsLine =
        TRV_SqlReportFilter::AddFilterLine(this, row, "All Report Labels", "Select Report Labels", &m_LabelsButton);
    m_Close = new TRV_ToolButton(this, "Close", 60);
    row->addWidget(m_Close);

    connect(m_OptionsButton, &QToolButton::clicked, this, &TRV_HbkHostsDlg::ChartOptions);
    connect(m_CopyButton, &QToolButton::clicked, this, &TRV_HbkHostsDlg::CopyToClipboard);
    connect(m_PrintButton, &QToolButton::clicked, this, &TRV_HbkHostsDlg::PrintChart);
    connect(m_SaveButton, &QToolButton::clicked, this, &TRV_HbkHostsDlg::SaveReport);
    // Connected only after the box is filled: adding the first item moves the index from -1 to 0,
    // and a connected slot would start a blocking server analysis from inside the constructor.
    connect(m_ReportType, &QComboBox::currentIndexChanged, this, &TRV_HbkHostsDlg::CommandTypeChanged);
    connect(m_ChartMode, &QComboBox::currentIndexChanged, this, &TRV_HbkHostsDlg::ChartModeChanged);
    connect(m_ChartType, &QComboBox::currentIndexChanged, this, &TRV_HbkHostsDlg::ChartTypeChanged);
    connect(m_InputsButton, &QToolButton::clicked, this, &TRV_HbkHostsDlg::SelectInputs);
    connect(m_LabelsButton, &QToolButton::clicked, this, &TRV_HbkHostsDlg::SelectLabels);
    connect(m_Close, &QToolButton::clicked, this, &QDialog::accept);
}

TRV_HbkHostsDlg::~TRV_HbkHostsDlg()
{
    m_Chart.ClearAll();
}

// Not part of the constructor because UpdateChart reaches the virtual UpdateLists and BuildChart,
// and overrides of a derived window run only once that object is constructed.
int TRV_HbkHostsDlg::FillDialog()
{
    if (!UpdateReportView())
        return 0;
    UpdateChart(1);
    m_Close->setFocus(Qt::OtherFocusReason);
    // Set last, so that changes of the mode and type boxes are ignored until there is a first
    // analysis to draw.
    m_Redraw = 1;
    return 1;
}

uint32_t TRV_HbkHostsDlg::CurrentType() const
{
    // The data of an empty box is an invalid QVariant, which converts to 0.
    return static_cast<uint32_t>(m_ReportType->currentData().toULongLong());
}

int TRV_HbkHostsDlg::UpdateReportView()
{
    const uint32_t type = CurrentType();
    uint32_t viewId = 0;
    // A null server takes the same path as a refused view. Nothing has to be deleted here, as
    // viewId is usable only after this call succeeds.
    if (!m_Server || !m_Server->AddReportViewEx(type, m_Reports, &viewId)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "%s::UpdateReportView: Cannot add report view", m_Texts.Method);
        return 0;
    }
    int done = 0;
    if (!m_Server->AnalyzeReports(viewId, m_Texts.AnalysisMode))
        TRV_REPORT(TRV_LEVEL_ERROR, "%s::UpdateReportView: Cannot perform hosts analysis operation.", m_Texts.Method);
    else if (!m_Server->GetReportView(viewId, &m_View))
        TRV_REPORT(TRV_LEVEL_ERROR, "%s::UpdateReportView: Cannot get hosts analysis results.", m_Texts.Method);
    else
        done = 1;
    // Reached after success and after either failure, so a view added above does not stay behind
    // on the server. It has to follow GetReportView, which still needs the id.
    m_Server->DeleteReportView(viewId);
    if (done) {
        // A fresh analysis selects every disk, directory and label again.
        m_InputsLine->setText("All Disks and Directories");
        m_LabelsLine->setText("All Report Labels");
    }
    return done;
}

// A derived window with more lists overrides this to refill them as well before the chart data is
// rebuilt.
void TRV_HbkHostsDlg::UpdateLists()
{
    UpdateHostsView();
}

int TRV_HbkHostsDlg::UpdateHostsView()
{
    // Clearing deletes the tree items, so a QTreeWidgetItem pointer taken before this call is dead
    // afterwards. The host records belong to m_View and keep their flags, from which the check
    // boxes are set again.
    m_HostList->clear();
    for (auto* node = m_View.GetHosts()->GetHead(); node; node = node->m_Next)
        m_HostList->AddCheckRow(node->m_Item->GetHostId(), node->m_Item->GetSelected() ? 1 : 0,
                                node->m_Item->GetDisplayName());
    return 1;
}

int TRV_HbkHostsDlg::SetChartTexts()
{
    // Must come before the values are added, otherwise a rebuild would append to the previous
    // ones.
    m_Chart.ClearAll();
    // Index 0 is disk space and any other index counts files. With Per set to "Host", index 0
    // gives the title "<type title> - Disk Space Per Host", index 1 "<type title> - Number of
    // Files Per Host".
    const int files = m_ChartMode->currentIndex() != 0;
    const std::string mode = files ? TRV_FormatString("Number of Files Per %s", m_Texts.Per)
                                   : TRV_FormatString("Disk Space Per %s", m_Texts.Per);
    const std::string title = TRV_FormatString("%s - %s", TypeName(CurrentType()), mode.c_str());
    setWindowTitle(QString::fromUtf8(title.c_str()));
    m_Chart.SetName(title.c_str());
    m_Chart.SetTitle(title.c_str());
    tagTRV_DATE date{};
    tagTRV_TIME time{};
    TRV_GetCurrentDate(&date);
    TRV_GetCurrentTime(&time);
    char dateText[260] = "";
    char timeText[260] = "";
    TRV_HbkFormatDateString(&date, 1027, dateText, 64);
    TRV_HbkBuildTimeString(&time, timeText, sizeof(timeText));
    m_Chart.SetFooter(TRV_FormatString("Date: %s | Time: %s | %s", dateText, timeText, title.c_str()).c_str());
    m_Chart.SetChartMode(files ? 1 : 0);
    return files;
}

void TRV_HbkHostsDlg::BuildChart()
{
    const int files = SetChartTexts();
    for (auto* node = m_View.GetHosts()->GetHead(); node; node = node->m_Next) {
        TRV_HbkReportHost* host = node->m_Item;
        if (!host->GetSelected())
            continue;
        uint32_t fileCount = 0;
        uint64_t space = 0;
        m_View.HostTotals(host, &fileCount, &space);
        // Both totals are computed and the mode picks one; the 32-bit count is widened to 64 bits
        // by the conditional. A host with 12 files in 4096 bytes adds 12 in file mode and 4096 in
        // disk space mode.
        if (!m_Chart.AddValue(host->GetDisplayName(), files ? fileCount : space, 0))
            return;
    }
    // Runs after the loop because it works on the complete set of values.
    m_Chart.CalcChartData(TRV_CHART_ALL_VALUES, 1);
}

int TRV_HbkHostsDlg::DrawChart(QPainter* painter, uint32_t width, uint32_t height, const QColor& background)
{
    const char* empty = EmptyChartText();
    // Only index 1 draws bars; every other index, including -1 for no choice, falls to the pie.
    if (m_ChartType->currentIndex() == 1)
        return TRV_SqlChartPainter::DrawBarsChart(&m_Chart, painter, width, height, background, empty);
    return TRV_SqlChartPainter::DrawPieChart(&m_Chart, painter, width, height, background, empty);
}

const char* TRV_HbkHostsDlg::EmptyChartText() const
{
    return nullptr;
}

// Pass 1 when flags, names, mode or report type changed, and 0 when only the size or look did. The
// return value is that of the drawing alone.
int TRV_HbkHostsDlg::UpdateChart(int rebuild)
{
    if (rebuild) {
        UpdateLists();
        BuildChart();
    }
    return TRV_SqlChartPainter::PaintLabel(m_ChartLabel, 500, 300,
                                           [this](QPainter* painter, uint32_t width, uint32_t height,
                                                  const QColor& background) {
                                               DrawChart(painter, width, height, background);
                                           });
}

void TRV_HbkHostsDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The image is painted for one label size, so a new size needs a new image, but the values
    // stay as they are and no list is refilled.
    UpdateChart(0);
}

TRV_HbkReportHost* TRV_HbkHostsDlg::FindHost(QTreeWidgetItem* item)
{
    // Goes from the row to its id and from there to the record; a null item gives a null host.
    return item ? FindHostById(TRV_SqlTreeView::RowId(item)) : nullptr;
}

TRV_HbkReportHost* TRV_HbkHostsDlg::FindHostById(uint32_t id)
{
    for (auto* node = m_View.GetHosts()->GetHead(); node; node = node->m_Next) {
        if (node->m_Item->GetHostId() == id)
            return node->m_Item;
    }
    return nullptr;
}

// Despite its name this is connected to the double click; the single click arrives in
// HostSelected.
void TRV_HbkHostsDlg::HostClicked(QTreeWidgetItem*, int)
{
    m_HostChecks.DoubleClicked();
}

void TRV_HbkHostsDlg::HostSelected(QTreeWidgetItem* item, int column)
{
    m_HostChecks.Clicked(item, column);
}

// The four slots below cover the combinations: value 1 selects and 0 unselects, while all is 1 for
// the "All" commands.
int TRV_HbkHostsDlg::SetHostsSelection(int value, int all)
{
    return m_HostChecks.SetSelection(value, all);
}

void TRV_HbkHostsDlg::SelectHosts()
{
    SetHostsSelection(1, 0);
}

void TRV_HbkHostsDlg::UnselectHosts()
{
    SetHostsSelection(0, 0);
}

void TRV_HbkHostsDlg::SelectAllHosts()
{
    SetHostsSelection(1, 1);
}

void TRV_HbkHostsDlg::UnselectAllHosts()
{
    SetHostsSelection(0, 1);
}

void TRV_HbkHostsDlg::HostsContextMenuEvent(QContextMenuEvent* event)
{
    m_HostChecks.ContextMenu(this, event, "Hosts", [this] { SetHostDisplayName(); });
}

int TRV_HbkHostsDlg::AskDisplayName(const char* title, const char* label, const char* refusal, const char* current,
                                    char* name, uint32_t capacity)
{
    return TRV_SqlChartWindow::AskDisplayName(this, title, label, refusal, current, name, capacity);
}

void TRV_HbkHostsDlg::SetHostDisplayName()
{
    // The host pointer stays valid through the refill further down, since it points into m_View
    // and not into the tree.
    TRV_HbkReportHost* host = FindHost(m_HostList->SelectedCurrent());
    if (!host)
        return;
    char name[260] = "";
    if (!AskDisplayName("Enter Host Display Name", "Host Display Name", m_Texts.HostNameRefusal,
                        host->GetDisplayName(), name, sizeof(name)))
        return;
    host->SetDisplayName(name);
    UpdateHostsView();
    UpdateChart(1);
}

void TRV_HbkHostsDlg::ChartOptions()
{
    // Redraws without a rebuild, because SetChartTexts would empty the chart data and set title
    // and footer anew over what was edited.
    if (TRV_SqlChartWindow::EditChartOptions(this, &m_Chart))
        UpdateChart(0);
}

void TRV_HbkHostsDlg::CopyToClipboard()
{
    TRV_ChartCopyPicture(this, m_ChartLabel);
}

void TRV_HbkHostsDlg::PrintChart()
{
    // Draws the chart again at the size of the printed area instead of scaling the label's image,
    // and on white whatever the window's background is.
    TRV_ChartPrint(this, m_Chart.GetName(), m_Config, 0, [this](QPainter* painter, int width, int height) {
        DrawChart(painter, static_cast<uint32_t>(width), static_cast<uint32_t>(height), Qt::white);
    });
}

int TRV_HbkHostsDlg::WriteReport(const char* path)
{
    // The report is built from the records of m_View; of the chart only its title is passed on.
    return m_View.SaveHostsReport(m_Config, path, m_Chart.GetTitle());
}

void TRV_HbkHostsDlg::SaveReport()
{
    const QString file = TRV_GuiNormalizeChosenPath(TRV_GuiPrompt::Current()->GetSaveFileName(
        this, "Save PDF Report", TRV_GuiDefaultReportPath(m_Texts.ReportTitle, "pdf"), "*.pdf"));
    // An empty path means that no file was chosen.
    if (file.isEmpty())
        return;
    // The temporary QByteArray lives until the whole condition is evaluated, so the pointer holds
    // during WriteReport; it must not be kept beyond that. The notice appears only when the report
    // was written.
    if (WriteReport(file.toUtf8().constData()))
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", m_Texts.SavedMessage);
}

void TRV_HbkHostsDlg::CommandTypeChanged(int)
{
    // Another report type needs a new analysis on the server, so this blocks until it answers,
    // unlike the mode and chart type boxes, which work on the local copy.
    UpdateReportView();
    UpdateChart(1);
}

void TRV_HbkHostsDlg::ChartModeChanged(int)
{
    // The mode decides which total BuildChart adds, so the values are rebuilt here, while a change
    // between pie and bars only redraws.
    if (m_Redraw)
        UpdateChart(1);
}

void TRV_HbkHostsDlg::ChartTypeChanged(int)
{
    if (m_Redraw)
        UpdateChart(0);
}

void TRV_HbkHostsDlg::SelectInputs()
{
    TRV_HbkInputsDlg dialog(this, m_View.GetInputs());
    if (!dialog.FillDialog())
        return;
    // The result of exec is not examined: the dialog edits the Selected flags of m_View in place,
    // so the line and the chart are refreshed from the flags however it was closed.
    dialog.exec();
    m_InputsLine->setText(TRV_SqlReportFilter::InputsText(m_View.GetSelectedInputCount(), m_View.GetInputs()->Count()));
    UpdateChart(1);
}

void TRV_HbkHostsDlg::SelectLabels()
{
    TRV_HbkLabelsDlg dialog(this, m_View.GetLabels());
    if (!dialog.FillDialog())
        return;
    dialog.exec();
    // Counted after the dialog has closed, so the text shows the flags as they were left, the same
    // ones the rebuild below uses.
    m_LabelsLine->setText(TRV_SqlReportFilter::LabelsText(m_View.GetSelectedLabelCount(), m_View.GetLabels()->Count()));
    UpdateChart(1);
}
