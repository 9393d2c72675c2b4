/*
 * Charts one amount per selected host, added up from the newest stored report of each counted
 * input. Control runs through UpdateChartView: with reload set it refreshes the lists, has
 * BuildChartData refill m_Chart and then paints; without it the same m_Chart is painted again.
 * Handlers that change what is counted (hosts, inputs, labels, category, operation, mode) ask for
 * a reload, while size, chart type and chart options only repaint. The type picked in the
 * operation box decides which of the analyzer's lists is used. A derived window adapts this
 * through the protected constructor and the virtual methods.
 */
#include "reportdb/TRV_SqlHostsDlg.h"

#include <algorithm>

#include <QBoxLayout>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPixmap>

#include "charts/TRV_ChartFrame.h"
#include "charts/TRV_ChartOptionsDlg.h"
#include "classify/TRV_ClsReport.h"
#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiStyle.h"
#include "common/TRV_HbkDateTime.h"
#include "common/TRV_HbkProduct.h"
#include "config/TRV_HbkConfig.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "dialogs/TRV_EntryDlg.h"
#include "dialogs/TRV_WaitDlg.h"
#include "reportdb/TRV_SqlChartPainter.h"
#include "reportdb/TRV_SqlChartWindow.h"
#include "reportdb/TRV_SqlClassDlg.h"
#include "reportdb/TRV_SqlReportFilter.h"
#include "reportdb/TRV_SqlTreeView.h"
#include "reports/TRV_ReportKinds.h"
#include "reportstore/TRV_SqlAnalyzer.h"
#include "reportstore/TRV_SqlReportInput.h"
#include "reportstore/TRV_SqlReportListEx.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"

namespace {

// The one report type whose amounts can be narrowed to a file category.
constexpr uint32_t kClassification = TRV_REPORT_TYPE_CLASSIFICATION;

}  // namespace

// Hands the per-host wording to the protected constructor in the order of the Texts fields.
TRV_SqlHostsDlg::TRV_SqlHostsDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                 TRV_ConfigObj* params, TRV_SqlAnalyzer* analyzer)
    : TRV_SqlHostsDlg(parent, config, userConfig, params, analyzer,
                      {"Disk Space Usage Per Host", "Host", "Display Name",
                       "Please, specify a valid host display name."})
{
}

// Texts is copied as four pointers, not as strings, so what a derived class passes has to outlive
// the window; string literals do. The operation box is still empty afterwards and is filled by
// FillDialog.
TRV_SqlHostsDlg::TRV_SqlHostsDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                 TRV_ConfigObj* params, TRV_SqlAnalyzer* analyzer, const Texts& texts)
    : QDialog(parent, Qt::Dialog | Qt::WindowMaximizeButtonHint),
      m_Config(config),
      m_UserConfig(userConfig),
      m_Params(params),
      m_Analyzer(analyzer),
      m_Texts(texts)
{
    TRV_SqlChartWindow::Parts parts;
    TRV_SqlChartWindow::Build(this, texts.Title,
                              {{"Edit Chart Options ...", ":/images/options_16px.png"},
                               {"Copy To Clipboard ...", ":/images/image_16px.png"},
                               {"Print Chart Image ...", ":/images/print_16px.png"}},
                              &parts);
    m_Layout = parts.Layout;
    m_Column = parts.Column;
    m_ChartLabel = parts.ChartLabel;
    m_HostList = parts.HostList;
    m_ChartType = parts.ChartType;
    m_ChartMode = parts.ChartMode;
    // The indexes follow the order of the entries given to Build above: 0 edits the options, 1
    // copies, 2 prints. Reordering that list alone would put the wrong command behind each button.
    m_OptionsButton = parts.Buttons[0];
    m_CopyButton = parts.Buttons[1];
    m_PrintButton = parts.Buttons[2];
    m_HostList->SetMenuHandler([this](QContextMenuEvent* event) { HostsContextMenuEvent(event); });
    connect(m_HostList, &QTreeWidget::itemDoubleClicked, this, &TRV_SqlHostsDlg::HostClicked);
    connect(m_HostList, &QTreeWidget::itemClicked, this, &TRV_SqlHostsDlg::HostSelected);
    // The flag is passed as a function and not as a value, so that it can follow the type chosen
    // in the operation box. Without a list it is an empty flag. The second function reloads the
    // chart after a change of the checks.
    m_HostChecks.Attach(
        m_HostList,
        [this] {
            TRV_SqlReportListEx* list = CurrentList();
            return list ? TRV_SqlReportFilter::HostFlag(list) : TRV_SqlTreeView::Flag();
        },
        [this] { UpdateChartView(1); });
    QHBoxLayout* row = parts.Row;
    m_Operation = new QComboBox(this);
    m_Operation->setFixedHeight(24);
    m_Operation->setMinimumWidth(148);
    m_Operation->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    row->addWidget(m_Operation);
    m_InputsLine = TRV_SqlReportFilter::AddFilterLine(this, row, "All Disks and Directories", "Select Disks and Directories", &m_InputsButton);
    m_LabelsLine = TRV_SqlReportFilter::AddFilterLine(this, row, "All Report Labels", "Select Report Labels", &m_LabelsButton);
    m_CategoryLine = TRV_SqlReportFilter::AddFilterLine(this, row, "All File Categories", "Select File Category", &m_CategoryButton);
    m_Close = new TRV_ToolButton(this, "Close", 60);
    row->addWidget(m_Close);

    connect(m_OptionsButton, &QToolButton::clicked, this, &TRV_SqlHostsDlg::ChartOptions);
    connect(m_CopyButton, &QToolButton::clicked, this, &TRV_SqlHostsDlg::CopyToClipboard);
    connect(m_PrintButton, &QToolButton::clicked, this, &TRV_SqlHostsDlg::PrintChart);
    // Connected while the box is still empty, so the first entry FillDialog adds raises this
    // signal. OperationChanged ignores it until m_Initialized is set.
    connect(m_Operation, &QComboBox::currentIndexChanged, this, &TRV_SqlHostsDlg::OperationChanged);
    connect(m_ChartMode, &QComboBox::currentIndexChanged, this, &TRV_SqlHostsDlg::ChartModeChanged);
    connect(m_ChartType, &QComboBox::currentIndexChanged, this, &TRV_SqlHostsDlg::ChartTypeChanged);
    connect(m_InputsButton, &QToolButton::clicked, this, &TRV_SqlHostsDlg::SelectInputs);
    connect(m_LabelsButton, &QToolButton::clicked, this, &TRV_SqlHostsDlg::SelectLabels);
    connect(m_CategoryButton, &QToolButton::clicked, this, &TRV_SqlHostsDlg::SelectCategory);
    connect(m_Close, &QToolButton::clicked, this, &QDialog::accept);
}

TRV_SqlHostsDlg::~TRV_SqlHostsDlg()
{
    m_Chart.ClearAll();
}

// FillDialog offers a report type only if this is more than 1, so a type with reports of a single
// host is left out. A derived window can count other entries.
uint32_t TRV_SqlHostsDlg::EntryCount(TRV_SqlReportListEx* list) const
{
    return list->GetHosts()->Count();
}

// Meant to run once after construction, since it appends to the operation box without clearing it.
// m_Initialized is set only after the first UpdateChartView, so filling the box does not start a
// reload of its own.
int TRV_SqlHostsDlg::FillDialog()
{
    for (auto* node = m_Analyzer->GetOpList()->GetHead(); node; node = node->m_Next) {
        if (EntryCount(node->m_Item) <= 1)
            continue;
        const uint32_t type = node->m_Id;
        // A kind that report views are made of shows its own name and icon.
        const TRV_ReportKind* entry = TRV_ReportKindHas(type, TRV_RK_VIEW) ? TRV_FindReportKind(type) : nullptr;
        // The item data carries the type as a 64-bit number, the form in which CurrentType reads
        // it back before narrowing it to 32 bits.
        m_Operation->addItem(QIcon(entry ? entry->Icon : ":/images/harbrook_16px.png"),
                             entry ? entry->Title : "All Command Types", QVariant::fromValue<qulonglong>(type));
    }
    UpdateChartView(1);
    m_Initialized = 1;
    m_Close->setFocus(Qt::OtherFocusReason);
    return 1;
}

// The index is -1 when no list had enough entries for the box. Without the check the missing item
// data would convert to 0 and pass for a type.
uint32_t TRV_SqlHostsDlg::CurrentType() const
{
    if (m_Operation->currentIndex() < 0)
        return TRV_NO_ID;
    return static_cast<uint32_t>(m_Operation->currentData().toULongLong());
}

TRV_SqlReportListEx* TRV_SqlHostsDlg::CurrentList() const
{
    return TRV_SqlReportFilter::FindList(m_Analyzer, CurrentType());
}

void TRV_SqlHostsDlg::UpdateLists()
{
    UpdateHostList();
}

// Rows are cleared only once the list is found, so a failed lookup leaves the old ones. clear()
// deletes the items, so no QTreeWidgetItem pointer may be kept across a call.
int TRV_SqlHostsDlg::UpdateHostList()
{
    TRV_SqlReportListEx* list = TRV_SqlReportFilter::FindListOrReport(m_Analyzer, CurrentType());
    if (!list)
        return 0;
    m_HostList->clear();
    for (auto* node = list->GetHosts()->GetHead(); node; node = node->m_Next)
        m_HostList->AddCheckRow(node->m_Id, node->m_Item->GetSelected(), node->m_Item->GetDisplayName());
    return 1;
}

// Plug-in and group are enough. An empty class goes to GetResults as it is, and an empty name only
// affects the title picked in SetChartTexts.
int TRV_SqlHostsDlg::IsCategoryCounted() const
{
    return CurrentType() == kClassification && m_CategoryPlugin[0] && m_CategoryGroup[0] ? 1 : 0;
}

// Runs at the start of each data build, so it drops the old values along with the old texts. One
// text serves as window title, chart name, chart title and end of the footer.
void TRV_SqlHostsDlg::SetChartTexts()
{
    m_Chart.ClearAll();
    const uint32_t type = CurrentType();
    const int files = m_ChartMode->currentIndex() == 1;
    const char* per = m_Texts.Per;
    std::string text;
    // The first match wins. A classification type with a category named Images gives "Images -
    // Number of Files Per Host" in file mode; without a category it falls to the last branch and
    // gives "Number of Files Per Host".
    if (TRV_ReportKindHas(type, TRV_RK_SETS)) {
        text = files ? TRV_FormatString("Number of Duplicate Files Per %s", per)
                     : TRV_FormatString("Duplicate Disk Space Per %s", per);
    } else if (type == kClassification && m_CategoryPlugin[0] && m_CategoryGroup[0] && m_CategoryName[0]) {
        text = files ? TRV_FormatString("%s - Number of Files Per %s", m_CategoryName, per)
                     : TRV_FormatString("%s - Disk Space Usage Per %s", m_CategoryName, per);
    } else {
        text = files ? TRV_FormatString("Number of Files Per %s", per)
                     : TRV_FormatString("Disk Space Usage Per %s", per);
    }
    setWindowTitle(QString::fromStdString(text));
    m_Chart.SetName(text.c_str());
    m_Chart.SetTitle(text.c_str());
    tagTRV_DATE date{};
    tagTRV_TIME time{};
    // The footer shows when the chart data was built, not when the reports were made, so each
    // reload renews it.
    TRV_GetCurrentDate(&date);
    TRV_GetCurrentTime(&time);
    char dateText[TRV_MAX_NAME] = "";
    char timeText[TRV_MAX_NAME] = "";
    TRV_HbkFormatDateString(&date, 1027, dateText, 64);
    TRV_HbkBuildTimeString(&time, timeText, sizeof(timeText));
    m_Chart.SetFooter(TRV_FormatString("Date: %s | Time: %s | %s", dateText, timeText, text.c_str()).c_str());
    m_Chart.SetChartMode(files ? 1 : 0);
}

// Adds up files or disk space per selected host. If a host has two inputs whose newest reports
// hold 200 and 300 files, file mode gives it 500. A selected host with nothing counted is still
// added, with 0.
void TRV_SqlHostsDlg::BuildChartData()
{
    // Comes before the lookup so that a missing list leaves an emptied chart under the current
    // title, not the values of the previous type.
    SetChartTexts();
    TRV_SqlReportListEx* list = TRV_SqlReportFilter::FindListOrReport(m_Analyzer, CurrentType());
    if (!list)
        return;
    const int files = m_ChartMode->currentIndex() == 1;
    std::unique_ptr<TRV_WaitDlg> wait;
    const int category = IsCategoryCounted();
    // With a category the loop loads a full report from the database for each counted input, which
    // can take a while, hence the wait window. It is given no event, and the loop has no cancel
    // check.
    if (category) {
        wait = std::make_unique<TRV_WaitDlg>(this, "Please Wait ...", 13, 0, nullptr);
        wait->SetStatusString(4, "Please Wait, Updating Chart View ...");
        wait->show();
    }
    for (auto* hostNode = list->GetHosts()->GetHead(); hostNode; hostNode = hostNode->m_Next) {
        TRV_SqlReportHost* host = hostNode->m_Item;
        if (!host->GetSelected())
            continue;
        uint64_t amount = 0;
        for (auto* inputNode = host->GetInputList()->GetHead(); inputNode; inputNode = inputNode->m_Next) {
            TRV_SqlReportInput* input = inputNode->m_Item;
            if (!TRV_SqlReportFilter::IsInputCounted(list, input))
                continue;
            // Only the newest report stands for the input. If its label is filtered out, the input
            // is skipped and no older report is tried.
            auto* newest = input->GetReports()->GetHead();
            if (!newest || !TRV_SqlReportFilter::IsLabelCounted(list, newest->m_Item))
                continue;
            const TRV_SqlReportInfo* report = newest->m_Item;
            // The totals kept in the report list are enough here, so nothing is loaded.
            if (!category) {
                amount += files ? report->GetTotalFiles() : report->GetTotalSpace();
                continue;
            }
            TRV_ClsReport cls(m_Config, m_UserConfig, m_Params);
            uint64_t space = 0;
            uint32_t count = 0;
            // The report has to load, come from the chosen plug-in and have results for the
            // category; otherwise it adds nothing and the next input follows. Comparing the
            // plug-in keeps out a group of the same name from another one.
            if (cls.Load(m_Analyzer->GetSqlManager(), nullptr, report->GetReportId(), 0) &&
                strcmp(cls.GetPluginName(), m_CategoryPlugin) == 0 &&
                cls.GetResultsModule()->GetResults(m_CategoryGroup, m_CategoryClass, &space, &count))
                amount += files ? count : space;
        }
        if (!m_Chart.AddValue(host->GetDisplayName(), amount, 0))
            return;
    }
    // Closes the wait window if there is one. The calculation has to follow the loop because it
    // works on the values added there.
    wait.reset();
    m_Chart.CalcChartData(TRV_CHART_ALL_VALUES, 1);
}

// Index 1 of the chart type box means bars, anything else a pie. Painting the window and printing
// both come through here, so they show the same chart.
int TRV_SqlHostsDlg::DrawChart(QPainter* painter, uint32_t width, uint32_t height, const QColor& background)
{
    const char* empty = EmptyChartText();
    if (m_ChartType->currentIndex() == 1)
        return TRV_SqlChartPainter::DrawBarsChart(&m_Chart, painter, width, height, background, empty);
    return TRV_SqlChartPainter::DrawPieChart(&m_Chart, painter, width, height, background, empty);
}

const char* TRV_SqlHostsDlg::EmptyChartText() const
{
    return nullptr;
}

// Pass 1 after a change to what is counted and 0 when only the picture changes. A reload sets the
// chart's texts and mode anew and recreates the host rows.
int TRV_SqlHostsDlg::UpdateChartView(int reload)
{
    if (reload) {
        UpdateLists();
        BuildChartData();
    }
    return TRV_SqlChartPainter::PaintLabel(m_ChartLabel, 500, 300,
                                           [this](QPainter* painter, uint32_t width, uint32_t height,
                                                  const QColor& background) {
                                               DrawChart(painter, width, height, background);
                                           });
}

// The values do not depend on the size, so a repaint is enough. A reload here would, with a
// category chosen, load reports from the database at each step of a resize.
void TRV_SqlHostsDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    UpdateChartView(0);
}

// Row ids are those of the list that filled the rows, so the rows have to be reloaded when the
// operation changes, as OperationChanged does. RowId is reached only for a non-null item.
TRV_SqlReportHost* TRV_SqlHostsDlg::FindHost(QTreeWidgetItem* item) const
{
    TRV_SqlReportListEx* list = CurrentList();
    TRV_SqlReportHost* host = nullptr;
    if (!list || !item || !list->GetHosts()->GetItem(TRV_SqlTreeView::RowId(item), &host))
        return nullptr;
    return host;
}

void TRV_SqlHostsDlg::HostClicked(QTreeWidgetItem*, int)
{
    m_HostChecks.DoubleClicked();
}

void TRV_SqlHostsDlg::HostSelected(QTreeWidgetItem* item, int column)
{
    m_HostChecks.Clicked(item, column);
}

// There is no UpdateChartView here because the function attached to m_HostChecks in the
// constructor does the reload.
int TRV_SqlHostsDlg::SetHostSelection(int selected, int all)
{
    return m_HostChecks.SetSelection(selected, all);
}

void TRV_SqlHostsDlg::SelectHosts()
{
    SetHostSelection(1, 0);
}

void TRV_SqlHostsDlg::UnselectHosts()
{
    SetHostSelection(0, 0);
}

void TRV_SqlHostsDlg::SelectAllHosts()
{
    SetHostSelection(1, 1);
}

void TRV_SqlHostsDlg::UnselectAllHosts()
{
    SetHostSelection(0, 1);
}

// Adds renaming a host to the check commands; it acts on the selected current row.
void TRV_SqlHostsDlg::HostsContextMenuEvent(QContextMenuEvent* event)
{
    m_HostChecks.ContextMenu(this, event, "Hosts", [this] { SetHostDisplayName(); });
}

int TRV_SqlHostsDlg::AskDisplayName(const char* title, const char* label, const char* refusal, const char* current,
                                    char* name, uint32_t capacity)
{
    return TRV_SqlChartWindow::AskDisplayName(this, title, label, refusal, current, name, capacity);
}

// Without a selected row or an accepted name the host keeps its old name and nothing is refreshed.
void TRV_SqlHostsDlg::SetHostDisplayName()
{
    TRV_SqlReportHost* host = FindHost(m_HostList->SelectedCurrent());
    if (!host)
        return;
    char name[TRV_MAX_NAME] = "";
    if (!AskDisplayName("Enter Host Display Name", m_Texts.HostNameEntry, m_Texts.HostNameRefusal,
                        host->GetDisplayName(), name, sizeof(name)))
        return;
    // The name is set on the host in the analyzer's list. BuildChartData reads it from there, so a
    // rename needs a reload and not just a repaint.
    host->SetDisplayName(name);
    UpdateHostList();
    UpdateChartView(1);
}

// Only repaints, because a reload would clear m_Chart and set its title, footer and mode again,
// which could undo the edit.
void TRV_SqlHostsDlg::ChartOptions()
{
    if (TRV_SqlChartWindow::EditChartOptions(this, &m_Chart))
        UpdateChartView(0);
}

void TRV_SqlHostsDlg::CopyToClipboard()
{
    TRV_ChartCopyPicture(this, m_ChartLabel);
}

// Draws the chart again at the size handed in, on white, instead of enlarging the picture in the
// label.
void TRV_SqlHostsDlg::PrintChart()
{
    TRV_ChartPrint(this, m_Chart.GetName(), m_Config, 0, [this](QPainter* painter, int width, int height) {
        DrawChart(painter, static_cast<uint32_t>(width), static_cast<uint32_t>(height), Qt::white);
    });
}

// A category applies to classification results only, so a new type starts with all categories. The
// reset has to precede the reload, which reads the category for both title and amounts.
void TRV_SqlHostsDlg::OperationChanged(int)
{
    if (!m_Initialized)
        return;
    SetCategory("", "", "", "");
    m_CategoryLine->setText("All File Categories");
    UpdateChartView(1);
}

// Needs a reload, since m_Chart holds either file counts or disk space, not both.
void TRV_SqlHostsDlg::ChartModeChanged(int)
{
    if (m_Initialized)
        UpdateChartView(1);
}

// Pie and bars are drawn from the same values, so a repaint will do.
void TRV_SqlHostsDlg::ChartTypeChanged(int)
{
    if (m_Initialized)
        UpdateChartView(0);
}

// The chart is reloaded only if the selection returns nonzero, and SelectLabels follows the same
// pattern.
void TRV_SqlHostsDlg::SelectInputs()
{
    TRV_SqlReportListEx* list = TRV_SqlReportFilter::FindListOrReport(m_Analyzer, CurrentType());
    if (list && TRV_SqlReportFilter::SelectInputs(this, list, m_InputsLine))
        UpdateChartView(1);
}

void TRV_SqlHostsDlg::SelectLabels()
{
    TRV_SqlReportListEx* list = TRV_SqlReportFilter::FindListOrReport(m_Analyzer, CurrentType());
    if (list && TRV_SqlReportFilter::SelectLabels(this, list, m_LabelsLine))
        UpdateChartView(1);
}

// Only stores the choice; the caller updates m_CategoryLine and reloads the chart. Null is taken
// as empty, and an empty plug-in or group means all categories.
void TRV_SqlHostsDlg::SetCategory(const char* plugin, const char* group, const char* className, const char* name)
{
    TRV_StrnCpy(m_CategoryPlugin, plugin ? plugin : "", sizeof(m_CategoryPlugin));
    TRV_StrnCpy(m_CategoryGroup, group ? group : "", sizeof(m_CategoryGroup));
    TRV_StrnCpy(m_CategoryClass, className ? className : "", sizeof(m_CategoryClass));
    TRV_StrnCpy(m_CategoryName, name ? name : "", sizeof(m_CategoryName));
}

void TRV_SqlHostsDlg::SelectCategory()
{
    if (CurrentType() != kClassification) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                               "File categories may be selected for file classification results only.");
        return;
    }
    TRV_SqlReportListEx* list = TRV_SqlReportFilter::FindListOrReport(m_Analyzer, kClassification);
    if (!list)
        return;
    TRV_SqlClassDlg dialog(this, list->GetClsReports());
    dialog.SetData(m_CategoryPlugin, m_CategoryGroup, m_CategoryClass);
    // 1 is QDialog::Accepted. After any other result the category, its line and the chart stay as
    // they were.
    if (dialog.exec() != 1)
        return;
    char plugin[TRV_MAX_NAME] = "";
    char group[TRV_MAX_NAME] = "";
    char className[TRV_MAX_NAME] = "";
    char name[TRV_MAX_NAME] = "";
    if (dialog.GetData(plugin, group, className, name)) {
        SetCategory(plugin, group, className, name);
        m_CategoryLine->setText(QString::fromUtf8(name));
        UpdateChartView(1);
        return;
    }
    // A choice the dialog could not give back: all file categories, and the
    // chart shows them.
    SetCategory("", "", "", "");
    m_CategoryLine->setText("All File Categories");
    UpdateChartView(1);
}
