/*
 * Shows the history charts of an analyzer as line charts over time, with filters for operation,
 * input, label and host. FillDialog must follow the constructor: it builds record lists from the
 * analyzer's charts, and the record ids link the boxes and host rows to the charts. A changed
 * filter or host goes through UpdateChartList, which refills the chart rows, selects the first
 * one, reloads its categories and title and repaints. A changed chart mode, category or chart row
 * only repaints. Screen and printer share DrawChart, which works on the selected row.
 */
#include "reportdb/TRV_SqlChartsDlg.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>

#include "charts/TRV_ChartFrame.h"
#include "charts/TRV_ChartOptionsDlg.h"
#include "common/TRV_GuiPrompt.h"
#include "common/TRV_HbkDateTime.h"
#include "common/TRV_HbkDescrTables.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "dialogs/TRV_ProgressDlg.h"
#include "reportdb/TRV_SqlChartPainter.h"
#include "reportdb/TRV_SqlClassDlg.h"
#include "reportdb/TRV_SqlTreeView.h"
#include "reports/TRV_ReportKinds.h"
#include "reportstore/TRV_SqlAnalyzer.h"
#include "reportstore/TRV_SqlChartCategory.h"
#include "reportstore/TRV_SqlHistoryChart.h"
#include "text/TRV_String.h"

namespace {

// Box data that stands for no filter. BoxData returns it for a missing box too, so no list record
// may have this id, nor the one below.
constexpr uint32_t kAll = 0xFFFFFFFFu;
constexpr uint32_t kAddCategory = 0xFFFFFFFEu;

// The error icon stands in for a type that is unknown, has no icon or is not marked as a history
// kind.
const char* ChartIcon(uint32_t type)
{
    const TRV_ReportKind* kind = TRV_FindReportKind(type);
    return kind && kind->Icon && (kind->Flags & TRV_RK_HISTORY) ? kind->Icon : ":/images/error_16px.png";
}

QComboBox* NewBox(QWidget* parent, QBoxLayout* layout)
{
    auto* box = new QComboBox(parent);
    box->setFixedHeight(24);
    layout->addWidget(box);
    return box;
}

// The box entries all store their id as the same 64-bit type, so that findData compares like with
// like and BoxData can read each one back.
QVariant Data(uint32_t value)
{
    return QVariant::fromValue<qulonglong>(value);
}

// The records are freed before Clear, because the nodes are needed to reach them. It uses free()
// to match the calloc() of NewRecord, so T must be a plain struct without a destructor to run.
template <typename T>
void FreeRecords(TRV_List<T*>* list)
{
    for (auto* node = list->GetHead(); node; node = node->m_Next)
        free(node->m_Item);
    list->Clear();
}

// The memory comes zeroed, so texts start empty. Returns null after reporting a failed allocation,
// which callers must check. Until a list has taken the record, the caller has to free it.
template <typename T>
T* NewRecord()
{
    T* record = static_cast<T*>(calloc(1, sizeof(T)));
    if (!record)
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot alloc %ld bytes of memory", static_cast<long>(sizeof(T)));
    return record;
}

std::string DateText(const TRV_SqlReportInfo* report)
{
    char text[TRV_MAX_NAME] = "";
    TRV_HbkFormatDateString(&report->GetDate(), 1027, text, sizeof(text));
    return text;
}

// withTime 0 gives the date, 2 the time alone and other values both: "2024/03/05", "09:07:30" or
// "2024/03/05 09:07:30".
std::string DateTimeText(const TRV_SqlReportInfo* report, int withTime)
{
    const tagTRV_DATE& d = report->GetDate();
    const tagTRV_TIME& t = report->GetTime();
    if (withTime == 2)
        return TRV_FormatString("%.2ld:%.2ld:%.2ld", static_cast<long>(t.Hour), static_cast<long>(t.Minute),
                                static_cast<long>(t.Second));
    if (!withTime)
        return TRV_FormatString("%.4ld/%.2ld/%.2ld", static_cast<long>(d.Year), static_cast<long>(d.Month),
                                static_cast<long>(d.Day));
    return TRV_FormatString("%.4ld/%.2ld/%.2ld %.2ld:%.2ld:%.2ld", static_cast<long>(d.Year),
                            static_cast<long>(d.Month), static_cast<long>(d.Day), static_cast<long>(t.Hour),
                            static_cast<long>(t.Minute), static_cast<long>(t.Second));
}

// Starts from the painter's current font, so the family stays as it is. The painter is not
// changed; the caller sets the font returned.
QFont SizedFont(const QPainter* painter, bool bold, int points)
{
    QFont font = painter->font();
    font.setBold(bold);
    font.setPointSize(points);
    return font;
}

}  // namespace

// The operation box is made only for kAll, and the category box only for kAll or the
// classification type. Code that uses m_Operation or m_Category must therefore cope with null. The
// lists stay empty until FillDialog is called.
TRV_SqlChartsDlg::TRV_SqlChartsDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                   TRV_SqlAnalyzer* analyzer, uint32_t reportType)
    : QDialog(parent, Qt::Dialog | Qt::WindowMaximizeButtonHint),
      m_ReportType(reportType),
      m_Config(config),
      m_UserConfig(userConfig),
      m_Analyzer(analyzer),
      m_HostList(0),
      m_LabelList(0),
      m_InputList(0)
{
    setModal(true);
    setSizeGripEnabled(true);
    setWindowTitle("History Charts");
    m_Layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout();
    m_ChartLabel = TRV_ChartNewLabel(this);
    left->addWidget(m_ChartLabel, 1);
    m_Charts = new TRV_SqlTreeView(this,
                                   {{"", 22},
                                    {"Operation", 140},
                                    {"Host", 70},
                                    {"Reports", 70},
                                    {"Dates", 180},
                                    {"Disks and Directories", 100}},
                                   0);
    m_Charts->setFixedHeight(114);
    connect(m_Charts, &QTreeWidget::itemDoubleClicked, this, &TRV_SqlChartsDlg::ChartClicked);
    connect(m_Charts, &QTreeWidget::itemClicked, this, &TRV_SqlChartsDlg::ChartSelected);
    left->addWidget(m_Charts);
    m_Layout->addLayout(left, 1);
    auto* right = new QVBoxLayout();
    m_Hosts = new TRV_SqlTreeView(this, {{"", 24}, {"Hosts", 80}}, 1);
    m_Hosts->setFixedWidth(140);
    m_Hosts->SetMenuHandler([this](QContextMenuEvent* event) { ContextMenuEvent(event); });
    connect(m_Hosts, &QTreeWidget::itemDoubleClicked, this, &TRV_SqlChartsDlg::HostClicked);
    connect(m_Hosts, &QTreeWidget::itemClicked, this, &TRV_SqlChartsDlg::HostSelected);
    right->addWidget(m_Hosts, 1);
    if (reportType == kAll) {
        m_Operation = NewBox(this, right);
        m_Operation->addItem("All Types of Operations", Data(kAll));
        for (uint32_t type : TRV_ReportBrowserTypes()) {
            if (TRV_ReportKindHas(type, TRV_RK_HISTORY))
                m_Operation->addItem(TRV_ReportKindDescr(type), Data(type));
        }
        connect(m_Operation, &QComboBox::currentIndexChanged, this, &TRV_SqlChartsDlg::OperationChanged);
    }
    // The first entry goes in before the connect: adding to an empty QComboBox makes that entry
    // current and emits currentIndexChanged.
    m_Input = NewBox(this, right);
    m_Input->addItem("All Disks and Directories", Data(kAll));
    connect(m_Input, &QComboBox::currentIndexChanged, this, &TRV_SqlChartsDlg::InputChanged);
    m_Label = NewBox(this, right);
    m_Label->addItem("All Report Labels", Data(kAll));
    connect(m_Label, &QComboBox::currentIndexChanged, this, &TRV_SqlChartsDlg::ReportLabelChanged);
    if (reportType == kAll || reportType == TRV_REPORT_TYPE_CLASSIFICATION) {
        m_Category = NewBox(this, right);
        m_Category->addItem("All File Categories", Data(kAll));
        m_Category->addItem("Add File Category ...", Data(kAddCategory));
        connect(m_Category, &QComboBox::currentIndexChanged, this, &TRV_SqlChartsDlg::FileCategoryChanged);
    }
    m_ChartMode = NewBox(this, right);
    // The order counts: DrawLineChart takes index 1 as the file count and anything else as the
    // disk space.
    m_ChartMode->addItem("Show Disk Space");
    m_ChartMode->addItem("Show File Count");
    connect(m_ChartMode, &QComboBox::currentIndexChanged, this, &TRV_SqlChartsDlg::ChartModeChanged);
    auto button = [this, right](const char* text, const char* icon) {
        auto* made = new TRV_ToolButton(this, text, 140);
        made->SetSmallIcon(icon);
        right->addWidget(made);
        return made;
    };
    m_Options = button("Edit Chart Options ...", ":/images/options_16px.png");
    m_Copy = button("Copy To Clipboard ...", ":/images/image_16px.png");
    m_Print = button("Print Chart Image ...", ":/images/print_16px.png");
    m_Close = button("Close History Charts", ":/images/close_16px.png");
    // 140 pixels, or what the widest caption needs in a larger font.
    int columnWidth = 140;
    for (TRV_ToolButton* made : {m_Options, m_Copy, m_Print, m_Close})
        columnWidth = std::max(columnWidth, made->sizeHint().width());
    // Replaces the 140 set above, so that the host list lines up with the buttons under it.
    m_Hosts->setFixedWidth(columnWidth);
    for (TRV_ToolButton* made : {m_Options, m_Copy, m_Print, m_Close})
        made->setFixedWidth(columnWidth);
    connect(m_Options, &QToolButton::clicked, this, &TRV_SqlChartsDlg::ChartOptions);
    connect(m_Copy, &QToolButton::clicked, this, &TRV_SqlChartsDlg::CopyToClipboard);
    connect(m_Print, &QToolButton::clicked, this, &TRV_SqlChartsDlg::PrintChart);
    connect(m_Close, &QToolButton::clicked, this, &QDialog::accept);
    m_Layout->addLayout(right);
    setMinimumSize(800, 453);
    resize(800, 453);
}

// The list records are plain memory that the dialog owns, while the widgets go with their Qt
// parent.
TRV_SqlChartsDlg::~TRV_SqlChartsDlg()
{
    ClearLists();
}

// Without a box, or with nothing current in it, the answer is kAll, so a box that was not made for
// this report type filters nothing.
uint32_t TRV_SqlChartsDlg::BoxData(const QComboBox* box)
{
    if (!box || box->currentIndex() < 0)
        return kAll;
    return static_cast<uint32_t>(box->currentData().toULongLong());
}

// Each list is built before its box is filled, and the label and input ids must be in the charts
// before UpdateChartList compares them with the boxes. m_Initialized comes last: filling the boxes
// emits index changes, and the handlers would otherwise refill the chart list from half-made data.
int TRV_SqlChartsDlg::FillDialog()
{
    BuildHostList();
    FillHostList();
    BuildLabelList();
    FillLabelList();
    BuildInputList();
    FillInputList();
    UpdateChartList();
    m_Initialized = 1;
    return 1;
}

int TRV_SqlChartsDlg::ClearLists()
{
    FreeRecords(&m_HostList);
    FreeRecords(&m_LabelList);
    FreeRecords(&m_InputList);
    return 1;
}

// Makes one record per host name; names A, B, A give two records. The list is keyed by name, and
// an empty name is added without a key. New records start checked, so a rebuild forgets which
// hosts the user had unchecked.
int TRV_SqlChartsDlg::BuildHostList()
{
    FreeRecords(&m_HostList);
    for (auto* node = m_Analyzer->GetHistoryCharts()->GetHead(); node; node = node->m_Next) {
        const char* name = node->m_Item->GetHostName();
        if (*name && m_HostList.GetListItem(name))
            continue;
        auto* record = NewRecord<tagTRV_CHART_HOST>();
        if (!record)
            return 0;
        TRV_StrnCpy(record->HostName, name, sizeof(record->HostName));
        record->Checked = 1;
        // The list writes the new id into the record. When it refuses the record, nothing else
        // holds it, so it is freed here.
        if (!(*name ? m_HostList.AddItemToTail(record, name, &record->Id) : m_HostList.AddItemToTail(record, &record->Id))) {
            free(record);
            return 0;
        }
    }
    return 1;
}

// Charts with the same label share a record, and each chart is given the id of its record for the
// filter in FillChartList. Labels A, B, A make two records, with the first and third chart on the
// same id. A chart without a label gets a record of its own.
int TRV_SqlChartsDlg::BuildLabelList()
{
    FreeRecords(&m_LabelList);
    for (auto* node = m_Analyzer->GetHistoryCharts()->GetHead(); node; node = node->m_Next) {
        TRV_SqlHistoryChart* chart = node->m_Item;
        const char* label = chart->GetReportLabel();
        tagTRV_CHART_LABEL* record = nullptr;
        // When the label is already known, GetItem has set record to the existing entry and only
        // the id is passed on to the chart below.
        if (!*label || !m_LabelList.GetItem(label, &record)) {
            record = NewRecord<tagTRV_CHART_LABEL>();
            if (!record)
                return 0;
            TRV_StrnCpy(record->Label, label, sizeof(record->Label));
            if (!(*label ? m_LabelList.AddItemToTail(record, label, &record->Id)
                         : m_LabelList.AddItemToTail(record, &record->Id))) {
                free(record);
                return 0;
            }
        }
        chart->SetReportLabelId(record->Id);
    }
    return 1;
}

// Works as BuildLabelList does, but with the signature as the key. The box shows the description
// of the first chart that has the signature, so later charts with another wording fall under that
// entry.
int TRV_SqlChartsDlg::BuildInputList()
{
    FreeRecords(&m_InputList);
    for (auto* node = m_Analyzer->GetHistoryCharts()->GetHead(); node; node = node->m_Next) {
        TRV_SqlHistoryChart* chart = node->m_Item;
        const char* signature = chart->GetInputSignature();
        tagTRV_CHART_INPUT* record = nullptr;
        if (!*signature || !m_InputList.GetItem(signature, &record)) {
            record = NewRecord<tagTRV_CHART_INPUT>();
            if (!record)
                return 0;
            TRV_StrnCpy(record->Description, chart->GetInputDescription(), sizeof(record->Description));
            TRV_StrnCpy(record->Signature, signature, sizeof(record->Signature));
            if (!(*signature ? m_InputList.AddItemToTail(record, signature, &record->Id)
                             : m_InputList.AddItemToTail(record, &record->Id))) {
                free(record);
                return 0;
            }
        }
        chart->SetInputId(record->Id);
    }
    return 1;
}

// The row carries the record id, by which HostFlag finds the record again when the row is checked
// or unchecked. The state lives in the record and the row only shows it.
int TRV_SqlChartsDlg::FillHostList()
{
    m_Hosts->clear();
    for (auto* node = m_HostList.GetHead(); node; node = node->m_Next)
        m_Hosts->AddCheckRow(node->m_Item->Id, node->m_Item->Checked, node->m_Item->HostName);
    return 1;
}

int TRV_SqlChartsDlg::FillLabelList()
{
    // clear() takes the fixed first entry away as well, so it is put back before the records.
    // FillInputList does the same.
    m_Label->clear();
    m_Label->addItem("All Report Labels", Data(kAll));
    for (auto* node = m_LabelList.GetHead(); node; node = node->m_Next)
        m_Label->addItem(QString::fromUtf8(node->m_Item->Label), Data(node->m_Item->Id));
    return 1;
}

int TRV_SqlChartsDlg::FillInputList()
{
    m_Input->clear();
    m_Input->addItem("All Disks and Directories", Data(kAll));
    for (auto* node = m_InputList.GetHead(); node; node = node->m_Next)
        m_Input->addItem(QString::fromUtf8(node->m_Item->Description), Data(node->m_Item->Id));
    return 1;
}

// Offers the categories of the selected chart between the two fixed entries; without a selected
// chart only those two remain. The entry with categoryId becomes current. For kAll, or an id that
// is not found, the first entry stays current, because Qt selects the first one added to an empty
// box.
int TRV_SqlChartsDlg::FillCategoryList(uint32_t categoryId)
{
    if (!m_Category)
        return 1;
    // Keeps FileCategoryChanged quiet while the entries change, so that a refill neither repaints
    // nor acts on a passing selection.
    m_FillingCategories = 1;
    m_Category->clear();
    m_Category->addItem("All File Categories", Data(kAll));
    if (TRV_SqlHistoryChart* chart = SelectedChart()) {
        for (auto* node = chart->GetCategories()->GetHead(); node; node = node->m_Next)
            m_Category->addItem(QString::fromUtf8(node->m_Item->GetName()), Data(node->m_Id));
    }
    m_Category->addItem("Add File Category ...", Data(kAddCategory));
    if (categoryId != kAll) {
        const int index = m_Category->findData(Data(categoryId));
        if (index >= 0)
            m_Category->setCurrentIndex(index);
    }
    m_FillingCategories = 0;
    return 1;
}

// Maps the selected row to its chart through the chart id stored in the row. The result is the
// analyzer's own object, not a copy, so titles and options set on it persist. Null when no row is
// selected or no chart has the id.
TRV_SqlHistoryChart* TRV_SqlChartsDlg::SelectedChart() const
{
    QTreeWidgetItem* item = m_Charts->SelectedCurrent();
    if (!item)
        return nullptr;
    const uint32_t id = TRV_SqlTreeView::RowId(item);
    for (auto* node = m_Analyzer->GetHistoryCharts()->GetHead(); node; node = node->m_Next) {
        if (node->m_Item->GetChartId() == id)
            return node->m_Item;
    }
    return nullptr;
}

// A chart gets a row when it passes all three boxes, its host is checked and it has at least one
// report. The selection is lost with the old rows, which is why UpdateChartList sets a new one.
int TRV_SqlChartsDlg::FillChartList()
{
    const uint32_t type = BoxData(m_Operation);
    const uint32_t label = BoxData(m_Label);
    const uint32_t input = BoxData(m_Input);
    m_Charts->clear();
    for (auto* node = m_Analyzer->GetHistoryCharts()->GetHead(); node; node = node->m_Next) {
        TRV_SqlHistoryChart* chart = node->m_Item;
        if ((type != kAll && type != chart->GetReportType()) || (input != kAll && input != chart->GetInputId()) ||
            (label != kAll && label != chart->GetReportLabelId()))
            continue;
        tagTRV_CHART_HOST* host = nullptr;
        for (auto* entry = m_HostList.GetHead(); entry; entry = entry->m_Next) {
            if (strcmp(entry->m_Item->HostName, chart->GetHostName()) == 0) {
                host = entry->m_Item;
                break;
            }
        }
        // The head and tail of the report list are read below without a further check, so a chart
        // without reports must be skipped here.
        auto* reports = chart->GetReports();
        if (!host || !host->Checked || !reports->GetHead())
            continue;
        auto* item = new QTreeWidgetItem(m_Charts);
        item->setIcon(0, QIcon(ChartIcon(chart->GetReportType())));
        TRV_SqlTreeView::SetRowId(item, chart->GetChartId());
        item->setText(1, QString::fromUtf8(TRV_HbkGetReportTypeDescr(chart->GetReportType())));
        item->setText(2, QString::fromUtf8(chart->GetHostName()));
        item->setText(3, QString::number(reports->Count()));
        // The reports run from newest to oldest: the head is the last report and the tail the
        // first.
        const TRV_SqlReportInfo* newest = reports->GetHead()->m_Item;
        const TRV_SqlReportInfo* oldest = reports->GetTail()->m_Item;
        const std::string first = DateText(oldest);
        const std::string last = DateText(newest);
        // Reports of one day show that day once with both times, as in "<day> 09:00:00 -
        // 17:30:00". Otherwise the two days are shown without times.
        const std::string dates =
            first == last ? TRV_FormatString("%s %s - %s", first.c_str(), DateTimeText(oldest, 2).c_str(),
                                             DateTimeText(newest, 2).c_str())
                          : TRV_FormatString("%s - %s", first.c_str(), last.c_str());
        item->setText(4, QString::fromUtf8(dates.c_str()));
        item->setText(5, QString::fromUtf8(chart->GetInputDescription()));
    }
    // The dates of one day with both times are wider than the column.
    int datesWidth = 180;
    for (int i = 0; i < m_Charts->topLevelItemCount(); ++i)
        datesWidth = std::max(datesWidth, m_Charts->fontMetrics().horizontalAdvance(m_Charts->topLevelItem(i)->text(4)) + 12);
    // The width is worked out anew at every fill and can shrink again, but not below 180. A text
    // of 195 pixels gives 207 with the margin of 12.
    m_Charts->setColumnWidth(4, datesWidth);
    return 1;
}

// Setting the current row in code does not emit itemClicked, so the work of ChartClicked is
// repeated here for the first row. When the filters leave no row, SelectedChart returns null and
// UpdateChart paints the empty frame.
int TRV_SqlChartsDlg::UpdateChartList()
{
    FillChartList();
    if (m_Analyzer->GetHistoryCharts()->Count() && m_Charts->topLevelItemCount()) {
        QTreeWidgetItem* first = m_Charts->topLevelItem(0);
        m_Charts->setCurrentItem(first);
        first->setSelected(true);
    }
    // The categories of the chart now selected (each chart has its own
    // category ids), "All File Categories" current.
    FillCategoryList(kAll);
    // The title has to be set before the repaint, since DrawChartFrame reads it from the chart.
    if (TRV_SqlHistoryChart* chart = SelectedChart())
        chart->InitTitle(kAll);
    UpdateChart();
    // Takes the focus away from the box or host list that caused the change and back to the chart
    // rows.
    m_Charts->setFocus(Qt::OtherFocusReason);
    return 1;
}

// The smallest picture drawn is 400 x 200, which takes a label of 420 x 220. The result of
// DrawChart is dropped, so a chart without values still shows its frame.
int TRV_SqlChartsDlg::UpdateChart()
{
    return TRV_SqlChartPainter::PaintLabel(m_ChartLabel, 400, 200,
                                           [this](QPainter* painter, uint32_t width, uint32_t height,
                                                  const QColor& background) {
                                               DrawChart(painter, width, height, background);
                                           });
}

// The picture is made for one label size and has to be painted again for each new one.
void TRV_SqlChartsDlg::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    UpdateChart();
}

// Category ids belong to a single chart, so another row needs the box refilled and set back to all
// categories, with the title to match, before the repaint.
void TRV_SqlChartsDlg::ChartClicked(QTreeWidgetItem*, int)
{
    FillCategoryList(kAll);
    if (TRV_SqlHistoryChart* chart = SelectedChart())
        chart->InitTitle(kAll);
    UpdateChart();
}

void TRV_SqlChartsDlg::ChartSelected(QTreeWidgetItem* item, int column)
{
    ChartClicked(item, column);
}

// Returns the function through which the tree view changes a host record. A negative value flips
// the state, so -1 turns a checked host into 0, and other values are stored as they are. The
// result is the new state, or -1 for an unknown id. It holds this, so it must not outlive the
// dialog, and it leaves the refresh to the caller.
TRV_SqlTreeView::Flag TRV_SqlChartsDlg::HostFlag()
{
    return [this](uint32_t id, int value) {
        tagTRV_CHART_HOST* host = nullptr;
        if (id == TRV_NO_ID || !m_HostList.GetItem(id, &host))
            return -1;
        host->Checked = value < 0 ? (host->Checked ? 0 : 1) : value;
        return host->Checked;
    };
}

// The chart list is refilled only when ToggleRow reports a change.
void TRV_SqlChartsDlg::ToggleHost(QTreeWidgetItem* item)
{
    if (TRV_SqlTreeView::ToggleRow(item, HostFlag()))
        UpdateChartList();
}

// A double click toggles the host in whichever column it lands, while HostSelected reacts to a
// single click in the check column only. A click on the name can thus select a row without
// changing it.
void TRV_SqlChartsDlg::HostClicked(QTreeWidgetItem*, int)
{
    if (QTreeWidgetItem* item = m_Hosts->SelectedCurrent())
        ToggleHost(item);
}

void TRV_SqlChartsDlg::HostSelected(QTreeWidgetItem* item, int column)
{
    if (item && item->isSelected() && column == 0)
        ToggleHost(item);
}

// SetRows wants the opposite of all as its first argument. When it reports no change, the
// selection and the charts stay as they are; otherwise the charts are refilled once after all rows
// are set, not once per host.
int TRV_SqlChartsDlg::SetHostsChecked(int checked, int all)
{
    if (!m_Hosts->SetRows(all ? 0 : 1, checked, HostFlag()))
        return 0;
    m_Hosts->clearSelection();
    UpdateChartList();
    return 1;
}

void TRV_SqlChartsDlg::SelectHosts()
{
    SetHostsChecked(1, 0);
}

void TRV_SqlChartsDlg::UnselectHosts()
{
    SetHostsChecked(0, 0);
}

void TRV_SqlChartsDlg::SelectAllHosts()
{
    SetHostsChecked(1, 1);
}

void TRV_SqlChartsDlg::UnselectAllHosts()
{
    SetHostsChecked(0, 1);
}

// The menu lives on the stack. exec() blocks until it is closed, so the entry chosen has run
// before the menu goes.
void TRV_SqlChartsDlg::ContextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    TRV_SqlTreeView::AddCheckEntries(&menu, "Select Hosts", "Unselect Hosts", "Select All Hosts",
                                     "Unselect All Hosts", 1,
                                     [this](int checked, int all) { SetHostsChecked(checked, all); });
    menu.exec(event->globalPos());
}

void TRV_SqlChartsDlg::OperationChanged(int)
{
    if (m_Initialized)
        UpdateChartList();
}

void TRV_SqlChartsDlg::InputChanged(int)
{
    if (m_Initialized)
        UpdateChartList();
}

void TRV_SqlChartsDlg::ReportLabelChanged(int)
{
    if (m_Initialized)
        UpdateChartList();
}

// The mode does not decide which charts are listed, so a repaint is enough, and the selected row
// and category are kept.
void TRV_SqlChartsDlg::ChartModeChanged(int)
{
    if (m_Initialized)
        UpdateChart();
}

void TRV_SqlChartsDlg::FileCategoryChanged(int)
{
    if (!m_Initialized || m_FillingCategories)
        return;
    // When a category was added, FillCategoryList has already made it current, and the code below
    // reads its id from the box. When that was cancelled or failed, the box goes back to its first
    // entry, with the flag set so that this handler is not entered again.
    if (BoxData(m_Category) == kAddCategory && !AddFileCategory()) {
        m_FillingCategories = 1;
        m_Category->setCurrentIndex(0);
        m_FillingCategories = 0;
    }
    if (TRV_SqlHistoryChart* chart = SelectedChart())
        chart->InitTitle(BoxData(m_Category));
    UpdateChart();
}

// Asks for a class, adds it to the selected chart as a category and loads its values if need be.
// Returns 1 when FileCategoryChanged may go on with the box as it stands, and 0 when the box has
// to go back to all categories.
int TRV_SqlChartsDlg::AddFileCategory()
{
    QTreeWidgetItem* item = m_Charts->SelectedCurrent();
    if (!item) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Select a history chart.");
        return 0;
    }
    TRV_SqlHistoryChart* chart = SelectedChart();
    if (!chart)
        return 0;
    // In a dialog for all operations the category box is there for any chart, so the type must be
    // tested here.
    if (chart->GetReportType() != TRV_REPORT_TYPE_CLASSIFICATION) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                               "File categories may be selected for file classification results only.");
        return 0;
    }
    char plugin[TRV_MAX_NAME] = "";
    char group[TRV_MAX_NAME] = "";
    char className[TRV_MAX_NAME] = "";
    char name[TRV_MAX_NAME] = "";
    {
        // The block ends the class dialog before the progress dialog below is opened.
        TRV_SqlClassDlg dialog(this, chart->GetClsReports());
        dialog.SetData("", "", "");
        if (dialog.exec() != 1 || !dialog.GetData(plugin, group, className, name))
            return 0;
    }
    TRV_SqlChartCategory* category = nullptr;
    if (!chart->AddCategory(name, plugin, group, className, &category) || !category)
        return 0;
    // The box is refilled before the values are loaded, so that the new id can be found in it and
    // made current.
    FillCategoryList(category->GetCategoryId());
    // A category that has its values already is not loaded a second time.
    if (!category->IsLoaded()) {
        if (!m_Analyzer->LoadChartCategory(chart->GetChartId(), category->GetCategoryId()))
            return 0;
        // LoadChartCategory has to come first, as the progress dialog follows the analyzer.
        // StopAll is called however the progress ended, also when it could not start.
        TRV_ProgressDlg progress(this, m_Analyzer, 1, 1);
        if (progress.StartProcess())
            progress.exec();
        m_Analyzer->StopAll();
    }
    return 1;
}

// Nothing is stored when the dialog is cancelled. After an accept the new texts are in the chart
// itself and the picture must be painted again to show them.
void TRV_SqlChartsDlg::ChartOptions()
{
    TRV_SqlHistoryChart* chart = SelectedChart();
    if (!chart)
        return;
    TRV_ChartOptionsDlg dialog(this);
    dialog.FillDialog(chart);
    if (dialog.exec() != 1)
        return;
    dialog.UpdateChartData(chart);
    UpdateChart();
}

void TRV_SqlChartsDlg::CopyToClipboard()
{
    TRV_ChartCopyPicture(this, m_ChartLabel);
}

// Draws the chart afresh at the size of the printer's area and on white, where CopyToClipboard
// works from the label on the screen.
void TRV_SqlChartsDlg::PrintChart()
{
    TRV_ChartPrint(this, "History Chart", m_Config, 0, [this](QPainter* painter, int width, int height) {
        DrawChart(painter, static_cast<uint32_t>(width), static_cast<uint32_t>(height), Qt::white);
    });
}

// The frame goes first, because its background fill would cover the lines. The title takes 30
// pixels and the footer 20, which makes up the 50 taken from the height. The subtraction is
// unsigned, so height must be at least 50. Returns 0 when the chart has no values to draw.
int TRV_SqlChartsDlg::DrawChart(QPainter* painter, uint32_t width, uint32_t height, const QColor& background)
{
    TRV_SqlHistoryChart* chart = SelectedChart();
    if (!chart) {
        DrawChartFrame(nullptr, painter, width, height, 30, 20, background);
        return 1;
    }
    DrawChartFrame(chart, painter, width, height, 30, 20, background);
    return DrawLineChart(chart, painter, width, height, 20, 30, 20, height - 50) ? 1 : 0;
}

// Accepts a null chart, which gets an empty title and footer. With reports, the right 190 pixels
// become a separate column for the figures; without any, the background covers the whole area and
// a notice is shown.
int TRV_SqlChartsDlg::DrawChartFrame(TRV_SqlHistoryChart* chart, QPainter* painter, uint32_t width, uint32_t height,
                                     uint32_t titleHeight, uint32_t footerHeight, const QColor& background)
{
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    const int t = static_cast<int>(titleHeight);
    const bool data = chart && chart->GetReports()->Count() > 0;
    if (data) {
        // A QRect made from two points includes both corners. At a width of 800 the white part
        // covers pixels 0 to 609 and the column 610 to 799.
        painter->fillRect(QRect(QPoint(0, 0), QPoint(w - 191, h - 1)), Qt::white);
        painter->fillRect(QRect(QPoint(w - 190, 0), QPoint(w - 1, h - 1)), background);
    } else {
        painter->fillRect(0, 0, w, h, background);
    }
    painter->setPen(QPen(QColor("#A0A0A0"), 1));
    painter->setBrush(Qt::NoBrush);
    // With a pen of one pixel drawRect reaches one pixel past the rectangle, so the corner at w -
    // 2 puts the border on the last pixel, w - 1.
    painter->drawRect(QRect(QPoint(0, 0), QPoint(w - 2, h - 2)));
    painter->drawLine(0, t, w - 1, t);
    if (data)
        painter->drawLine(w - 190, t, w - 190, h - 1);
    TRV_ChartFillTitleBand(painter, w, t, "#C0D8E8", "#E0F0F8");
    TRV_ChartDrawTitle(painter, chart ? chart->GetTitle() : "", w, t);
    TRV_ChartDrawFooter(painter, chart ? chart->GetFooter() : "", w, h, static_cast<int>(footerHeight));
    if (!data) {
        painter->setFont(SizedFont(painter, true, 8));
        painter->setPen(QColor("#606060"));
        const QString text = "NO DATA TO DISPLAY";
        painter->drawText(w / 2 - painter->fontMetrics().horizontalAdvance(text) / 2, h / 2, text);
    } else {
        // DrawLineChart measures and draws its texts with the font left here.
        painter->setFont(SizedFont(painter, false, 8));
    }
    return 1;
}

// Draws the curve into the frame already painted, oldest report at the left, and then the figures
// in the right column. At a height of 400 the base is 350 and plot is 350 - 40 = 310. The curve
// runs from y 50 down to 360, which is the same as bottom, h - 40; a change to one of these
// numbers needs the others changed too.
int TRV_SqlChartsDlg::DrawLineChart(TRV_SqlHistoryChart* chart, QPainter* painter, uint32_t width, uint32_t height,
                                    uint32_t margin, uint32_t, uint32_t, uint32_t base)
{
    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    const int left = static_cast<int>(margin);
    const int right = w - 210;
    const int bottom = h - 40;
    const double plot = static_cast<double>(base) - 2.0 * margin;
    const uint32_t category = m_Category ? BoxData(m_Category) : kAll;
    const uint32_t mode = m_ChartMode->currentIndex() == 1 ? 1 : 0;
    TRV_List<uint64_t> values;
    // An empty list must end here, since the code below uses front(), back() and a division by the
    // number of values.
    if (!chart->BuildValueList(mode, category, &values) || values.Count() == 0)
        return 0;
    uint64_t largest = 0;
    // Starts at the highest number, so that the first value replaces it.
    uint64_t smallest = UINT64_MAX;
    uint64_t sum = 0;
    std::vector<uint64_t> newestFirst;
    for (auto* node = values.GetHead(); node; node = node->m_Next) {
        largest = std::max(largest, node->m_Item);
        smallest = std::min(smallest, node->m_Item);
        sum += node->m_Item;
        newestFirst.push_back(node->m_Item);
    }
    auto* reports = chart->GetReports();
    const uint32_t n = reports->Count();
    std::vector<QPointF> points;
    uint32_t i = 0;
    // The values come newest first like the reports, so they are walked backwards to run from left
    // to right in time.
    for (auto it = newestFirst.rbegin(); it != newestFirst.rend(); ++it, ++i) {
        // The step comes from the number of reports, so the list must hold one value per report.
        // At a width of 800 three reports lie at 20, 305 and 590, the last on right. A single
        // report stays at the left edge, which avoids a division by zero.
        const double x = left + (n > 1 ? i * static_cast<double>(w - 230) / (n - 1) : 0.0);
        // When all values are zero the share is 0 as well and the curve lies on the base line,
        // without a division by zero.
        const double share = largest ? static_cast<double>(*it) / static_cast<double>(largest) : 0.0;
        // Painter coordinates grow downwards, so a large share gives a small y. With a plot of 310
        // the largest value lies at 50, half of it at 205 and zero at 360.
        points.emplace_back(x, 50.0 + (plot - share * plot));
    }
    // Straight lines and the area are drawn without antialiasing to stay sharp; it is switched on
    // only for the curve and its dots.
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->setPen(QPen(QColor("#C0C8D8"), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->drawLine(left, bottom, left, bottom + 4);
    painter->drawLine(right, bottom, right, bottom + 4);
    painter->drawLine(left - 4, bottom, right + 4, bottom);
    painter->drawLine(left, 49, right, 49);
    painter->drawLine(points.front(), QPointF(left, 49));
    painter->drawLine(points.back(), QPointF(right, 49));
    painter->setPen(QColor("#808080"));
    painter->drawText(left - 13, bottom + 4, "0");
    painter->drawText(right + 10, bottom + 4, "0");
    const QString topText = QString::fromStdString(TRV_SqlChartPainter::AmountText(mode, largest));
    painter->drawText(left, 44, topText);
    painter->drawText(right - painter->fontMetrics().horizontalAdvance(topText) + 2, 44, topText);
    const TRV_SqlReportInfo* newest = reports->GetHead()->m_Item;
    const TRV_SqlReportInfo* oldest = reports->GetTail()->m_Item;
    painter->drawText(left + 4, bottom + 13, QString::fromStdString(DateTimeText(oldest, 1)));
    const QString last = QString::fromStdString(DateTimeText(newest, 1));
    painter->drawText(right - painter->fontMetrics().horizontalAdvance(last) - 2, bottom + 13, last);

    // The outline follows the curve, drops to the base line, returns to the left edge and closes
    // at the first point. It is filled before the curve is drawn, or it would hide the lower half
    // of the line and dots.
    QPainterPath area(points.front());
    for (const QPointF& point : points)
        area.lineTo(point);
    area.lineTo(points.back().x(), bottom);
    area.lineTo(left, bottom);
    area.lineTo(points.front());
    painter->setPen(QPen(QColor("#C0C8D8"), 1, Qt::DotLine, Qt::SquareCap, Qt::BevelJoin));
    painter->setBrush(QColor("#E0E8F0"));
    painter->drawPath(area);

    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(QPen(QColor("#4060A0"), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->setBrush(QColor("#4060A0"));
    for (size_t k = 0; k < points.size(); ++k) {
        // Qt counts angles in sixteenths of a degree, so 5760 is the full circle. Taking 2 from x
        // and y centres the 4 pixel dot on its point.
        painter->drawChord(QRect(static_cast<int>(points[k].x() - 2), static_cast<int>(points[k].y() - 2), 4, 4), 0,
                           5760);
        // The last point has no successor; with a single report only its dot is drawn.
        if (k + 1 < points.size())
            painter->drawLine(points[k], points[k + 1]);
    }
    painter->setPen(QPen(QColor("#808080"), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->setRenderHint(QPainter::Antialiasing, false);

    const auto amount = [mode](uint64_t value) { return TRV_SqlChartPainter::AmountText(mode, value); };
    // A row without a label either continues the one above with its date or time, or is an empty
    // gap. The average is a whole number division: 5, 2 and 3 give 10 / 3 = 3.
    const std::pair<const char*, std::string> rows[] = {
        {"Last Value:", amount(newestFirst.front())},
        {"", DateTimeText(newest, 0)},
        {"", DateTimeText(newest, 2)},
        {"", ""},
        {"First Value:", amount(newestFirst.back())},
        {"", DateTimeText(oldest, 0)},
        {"", DateTimeText(oldest, 2)},
        {"", ""},
        {"Max Value:", amount(largest)},
        {"Min Value:", amount(smallest)},
        {"", ""},
        {"Average:", amount(sum / newestFirst.size())},
    };
    // The first pass draws the labels and finds the widest, which the second needs to place the
    // values. At a width of 800 labels start at 630 and values at 690; a label of 70 pixels moves
    // them to 706. Rows are 14 apart, from y 56 to 210 for the twelfth.
    int row = 0;
    int labelWidth = 0;
    for (const auto& entry : rows) {
        painter->drawText(w - 170, static_cast<int>(56 + 14 * row++), entry.first);
        labelWidth = std::max(labelWidth, painter->fontMetrics().horizontalAdvance(entry.first));
    }
    // The values start 60 pixels right of the labels, or after the widest
    // label where the font makes it wider.
    const int valueX = std::max(w - 110, w - 170 + labelWidth + 6);
    // Counts from the top again, so that each value lands on the line of its label.
    row = 0;
    const QFont plain = painter->font();
    for (const auto& entry : rows) {
        QFont font = plain;
        // Amounts, which have a label, are bold; the dates and times under them are not.
        font.setBold(*entry.first != 0);
        painter->setFont(font);
        painter->drawText(valueX, static_cast<int>(56 + 14 * row++), QString::fromStdString(entry.second));
    }
    // Gives the painter back with the font it had before the bold rows.
    painter->setFont(plain);
    return 1;
}
