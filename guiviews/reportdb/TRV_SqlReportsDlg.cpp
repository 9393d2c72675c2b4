/*
 * Shows the reports stored in the database and runs the work on them: opening, importing,
 * exporting, deleting, backup, restore and four analyses. The rows are built from m_ReportList, a
 * copy held in memory, and each row carries the report id that leads back to its entry. Filtering
 * and searching only rebuild the rows, while work that changes the database also has to bring
 * m_ReportList up to date. Long work is started on a reporter or analyzer object, followed in a
 * progress dialog, and stopped before its results are used. FillDialog loads the first rows; the
 * constructor leaves the list empty.
 */
#include "reportdb/TRV_SqlReportsDlg.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>

#include <memory>

#include "classify/TRV_ClsReport.h"
#include "classify/export/TRV_ClsReporter.h"
#include "common/TRV_GuiPrompt.h"
#include "common/TRV_GuiReportPath.h"
#include "common/TRV_GuiStyle.h"
#include "common/TRV_HbkDateTime.h"
#include "compare/TRV_CmpReport.h"
#include "compare/export/TRV_CmpReporter.h"
#include "controls/TRV_ToolButton.h"
#include "core/TRV_Reporter.h"
#include "dialogs/TRV_ProgressDlg.h"
#include "dup/TRV_DupReport.h"
#include "dup/export/TRV_DupReporter.h"
#include "engine/TRV_HbkFileDelete.h"
#include "engine/TRV_HbkReporterJob.h"
#include "fs/TRV_Dir.h"
#include "fs/TRV_FileSystem.h"
#include "fs/TRV_Path.h"
#include "integrity/TRV_FimReport.h"
#include "integrity/export/TRV_FimReporter.h"
#include "monitor/TRV_MonReport.h"
#include "monitor/export/TRV_MonReporter.h"
#include "controls/TRV_DialogRows.h"
#include "reportdb/TRV_SqlChartsDlg.h"
#include "reportdb/TRV_SqlDirsDlg.h"
#include "reportdb/TRV_SqlHostsDlg.h"
#include "reportdb/TRV_SqlTreeView.h"
#include "reportdb/TRV_SqlUsersDlg.h"
#include "results/TRV_StoredReportWindows.h"
#include "results/TRV_ResultWindowOpener.h"
#include "reportstore/TRV_SqlAnalyzer.h"
#include "reportstore/TRV_SqlReporter.h"
#include "search/TRV_SearchReport.h"
#include "search/export/TRV_SearchReporter.h"
#include "size/TRV_SizeReport.h"
#include "size/export/TRV_SizeReporter.h"
#include "text/TRV_String.h"
#include "text/TRV_Time.h"
#include "threads/TRV_ProgressObj.h"

namespace {

// Stands for every report type, both as the data of the first filter entry and as the type
// argument of the analyses.
constexpr uint32_t kAllTypes = 0xFFFFFFFFu;
constexpr uint32_t kDateFormat = 1027;
constexpr uint32_t kRunning = 11;
constexpr uint32_t kIdle = 10;
// How long a small report loads before the progress dialog shows (ms).
constexpr uint32_t kQuickLoadWait = 500;
// These values index m_Buttons and the button table in the constructor, so the three must keep the
// same order.
enum { kAdd, kOpen, kDelete, kAnalyze, kBackup, kRestore, kClose };

struct TypeEntry {
    const char* Text;
    const char* Icon;
    uint32_t Type;
};

// The order here is the order in the type filter. The first entry becomes current when the box is
// filled, so the window starts with no type filtered out.
constexpr TypeEntry kTypeEntries[] = {
    {"View All Report Types", ":/images/filter_all_16px.png", kAllTypes},
    {"Space Analysis Reports", ":/images/analyze_16px.png", TRV_SQL_REPORT_SIZE},
    {"File Classification Reports", ":/images/classify_16px.png", TRV_SQL_REPORT_CLS},
    {"File Search Reports", ":/images/search_files_16px.png", TRV_SQL_REPORT_SEARCH},
    {"Duplicate Files Reports", ":/images/duplicates_16px.png", TRV_SQL_REPORT_DUP},
    {"Disk Monitoring Reports", ":/images/monitor_16px.png", TRV_SQL_REPORT_MON},
    {"File Integrity Reports", ":/images/fim_16px.png", TRV_SQL_REPORT_FIM},
    {"Compare Directories Reports", ":/images/select_16px.png", TRV_SQL_REPORT_CMP},
};

struct SearchEntry {
    const char* Text;
    const char* Icon;
};

// UpdateReportView picks the searched text by the position of an entry in this table, from 0 for
// the title to 4 for the inputs, so moving an entry means changing that choice too.
constexpr SearchEntry kSearchEntries[] = {
    {"Search by Title", ":/images/find_text_16px.png"}, {"Search by Label", ":/images/file_attr_16px.png"},
    {"Search by Host", ":/images/system_16px.png"},     {"Search by Date", ":/images/date_16px.png"},
    {"Search by Inputs", ":/images/folder_16px.png"},
};

std::string DateText(const TRV_SqlReportInfo* info)
{
    // The buffer starts as an empty string, so the result is still a valid text if the formatter
    // writes nothing.
    char text[64] = "";
    TRV_HbkFormatDateString(&info->GetDate(), kDateFormat, text, sizeof(text));
    return text;
}

std::string Upper(const char* text)
{
    // One byte more than the length leaves room for the terminator; a null text is treated as an
    // empty one, which gives a buffer of one byte.
    std::vector<char> buffer(strlen(text ? text : "") + 1);
    TRV_StrCopyToUpper(text ? text : "", buffer.data(), static_cast<uint32_t>(buffer.size()));
    return buffer.data();
}

// The format must take the number as %ld first and the plural ending as %s second: with "%ld
// selected report%s" a count of 1 gives "1 selected report" and 3 gives "3 selected reports".
std::string Plural(const char* format, unsigned long count)
{
    return TRV_FormatString(format, static_cast<long>(count), count == 1 ? "" : "s");
}

// The report list's columns that show names and paths, and the width the
// names start from.
constexpr int kHostColumn = 3;
// These positions must match the column list in CreateReportView and the setText calls in
// UpdateReportView.
constexpr int kInputsColumn = 4;
constexpr int kLabelColumn = 7;
constexpr int kTitleColumn = 8;
constexpr int kNamesWidth = 80;

// What the analyses say when the database holds too little for them.
constexpr const char* kUsersMessage =
    "There are not enough reports in the database to show users' statistics.\n"
    "Submit reports containing files owned by multiple users and try again.";
constexpr const char* kHostsMessage =
    "There are not enough reports in the database to show disk usage\nstatistics per host. "
    "Submit disk space analysis or file classification\nreports from multiple hosts and try again.";
constexpr const char* kHistoryMessage =
    "There are not enough reports in the database to show history charts.\n"
    "Submit multiple disk space analysis reports to the database and try again.";
constexpr const char* kDirsMessage =
    "There are no disk space analysis reports in the database.\n"
    "Submit one or more disk space analysis reports and try again.";

// Runs a started analysis to its end in a progress dialog that closes by
// itself, then stops the analyzer.
void FollowAnalysis(QWidget* parent, TRV_SqlAnalyzer* analyzer)
{
    TRV_ProgressDlg progress(parent, analyzer, 1, 1);
    // StopAll below is reached even if the dialog cannot start. No result is returned, so the
    // callers judge the analysis by the counts the analyzer holds afterwards.
    if (progress.StartProcess())
        progress.exec();
    analyzer->StopAll();
}

}  // namespace

TRV_SqlReportsDlg::TRV_SqlReportsDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                     TRV_ConfigObj* params, TRV_SearchRuleSet* ruleSet, TRV_SqlManager* manager,
                                     int detached)
    : QDialog(parent, Qt::Dialog | Qt::WindowMaximizeButtonHint),
      m_Config(config),
      m_UserConfig(userConfig),
      m_Params(params),
      m_RuleSet(ruleSet),
      m_SqlManager(manager),
      m_Detached(detached)
{
    setModal(true);
    setSizeGripEnabled(true);
    setWindowTitle("Report Database");
    // The main layout has to exist before the next two calls, because both add their widgets to
    // it.
    m_MainLayout = new QBoxLayout(QBoxLayout::TopToBottom, this);
    AddSearchControls();
    CreateReportView();
    m_MainLayout->addWidget(TRV_GuiNewLine(this, 10));
    m_ButtonLayout = new QBoxLayout(QBoxLayout::LeftToRight);
    struct ButtonEntry {
        const char* Text;
        unsigned long Width;
        const char* Icon;
    };
    const ButtonEntry buttons[] = {{"Add", 60, ":/images/add_16px.png"},   {"Open", 64, ":/images/options_16px.png"},
                                   {"Delete", 68, ":/images/close_16px.png"}, {"Analyze", 74, ":/images/chart_16px.png"},
                                   {"Backup", 60, nullptr},                 {"Restore", 60, nullptr},
                                   {"Close", 60, nullptr}};
    // The loop's 7 is the number of entries in the table and in the enum, and has to grow with
    // them.
    for (int i = 0; i < 7; ++i) {
        m_Buttons[i] = new TRV_ToolButton(this, buttons[i].Text, buttons[i].Width);
        if (buttons[i].Icon)
            m_Buttons[i]->SetSmallIcon(buttons[i].Icon);
        // A stretch before these three buttons splits the row into groups: Add, Open and Delete,
        // then Analyze, then Backup and Restore, then Close.
        if (i == kAnalyze || i == kBackup || i == kClose)
            m_ButtonLayout->addStretch(1);
        m_ButtonLayout->addWidget(m_Buttons[i]);
    }
    m_AnalyzeMenu = new QMenu(this);
    connect(m_AnalyzeMenu->addAction(QIcon(":/images/user_16px.png"), "Users ..."), &QAction::triggered, this,
            &TRV_SqlReportsDlg::ViewUsers);
    connect(m_AnalyzeMenu->addAction(QIcon(":/images/connect_16px.png"), "Hosts ..."), &QAction::triggered, this,
            &TRV_SqlReportsDlg::ViewHosts);
    connect(m_AnalyzeMenu->addAction(QIcon(":/images/history_16px.png"), "History ..."), &QAction::triggered, this,
            &TRV_SqlReportsDlg::ViewHistory);
    connect(m_AnalyzeMenu->addAction(QIcon(":/images/folder_16px.png"), "Directories ..."), &QAction::triggered,
            this, &TRV_SqlReportsDlg::ViewDirectories);
    m_Buttons[kAnalyze]->setMenu(m_AnalyzeMenu);
    // A click opens the menu at once, which is why Analyze has no clicked connection below; its
    // four actions do the work.
    m_Buttons[kAnalyze]->setPopupMode(QToolButton::InstantPopup);
    connect(m_Buttons[kAdd], &QToolButton::clicked, this, &TRV_SqlReportsDlg::ImportReports);
    connect(m_Buttons[kOpen], &QToolButton::clicked, this, &TRV_SqlReportsDlg::OpenReport);
    connect(m_Buttons[kDelete], &QToolButton::clicked, this, &TRV_SqlReportsDlg::DeleteReports);
    connect(m_Buttons[kBackup], &QToolButton::clicked, this, &TRV_SqlReportsDlg::BackupDatabase);
    connect(m_Buttons[kRestore], &QToolButton::clicked, this, &TRV_SqlReportsDlg::RestoreDatabase);
    connect(m_Buttons[kClose], &QToolButton::clicked, this, &QDialog::reject);
    m_MainLayout->addLayout(m_ButtonLayout);
    setMinimumSize(780, 316);
    resize(780, 316);
    // Without this the focus would start on another control, such as the type filter at the top.
    m_Buttons[kClose]->setFocus(Qt::OtherFocusReason);
}

TRV_SqlReportsDlg::~TRV_SqlReportsDlg() = default;

// The type is stored as a 64-bit unsigned value because UpdateReportView reads it back with
// toULongLong, so kAllTypes returns unchanged as 0xFFFFFFFF.
int TRV_SqlReportsDlg::FillCommandTypes()
{
    for (const TypeEntry& entry : kTypeEntries)
        m_TypeFilter->addItem(QIcon(entry.Icon), entry.Text, QVariant::fromValue<qulonglong>(entry.Type));
    return 1;
}

int TRV_SqlReportsDlg::AddSearchControls()
{
    m_SearchLayout = new QBoxLayout(QBoxLayout::LeftToRight);
    m_TypeFilter = new QComboBox(this);
    FillCommandTypes();
    TRV_FixComboSize(m_TypeFilter, 176, 24);
    m_SearchField = new QComboBox(this);
    for (const SearchEntry& entry : kSearchEntries)
        m_SearchField->addItem(QIcon(entry.Icon), entry.Text);
    TRV_FixComboSize(m_SearchField, 154, 24);
    m_SearchText = new QLineEdit(this);
    m_SearchText->setFixedHeight(24);
    m_SearchText->setMaxLength(130);
    m_SearchLayout->addWidget(m_TypeFilter);
    m_SearchLayout->addWidget(m_SearchField);
    m_SearchLayout->addWidget(m_SearchText, 1);
    // The connections come after both boxes are filled. Adding the first item changes the current
    // index, and an earlier connection would run UpdateReportView before CreateReportView has made
    // the list.
    connect(m_TypeFilter, &QComboBox::currentIndexChanged, this, &TRV_SqlReportsDlg::ReportFilterChanged);
    connect(m_SearchField, &QComboBox::currentIndexChanged, this, &TRV_SqlReportsDlg::ReportFilterChanged);
    // Typing alone does not search; the rows are rebuilt when Enter is pressed.
    connect(m_SearchText, &QLineEdit::returnPressed, this, &TRV_SqlReportsDlg::SearchReports);
    m_MainLayout->addLayout(m_SearchLayout);
    return 1;
}

// Builds the list with nine columns, 0 to 8, where column 0 has no title and holds the type's
// icon. The column order is a contract with UpdateReportView, which fills the cells by number.
int TRV_SqlReportsDlg::CreateReportView()
{
    m_ReportView = new TRV_SqlTreeView(this,
                                       {{"", 22},
                                        {"Date", 80},
                                        {"Time", 80},
                                        {"Host", 80},
                                        {"Inputs", 80},
                                        {"Files", 80},
                                        {"Space", 80},
                                        {"Label", 80},
                                        {"Title", 80}},
                                       1);
    m_ReportView->setStyleSheet(TRV_GUI_LIST_SELECTION_STYLE);
    // The inputs (paths) take the width the window gives the list.
    TRV_GuiStretchPathColumns(m_ReportView, {kInputsColumn});
    // The view hands its context menu event to this window, whose actions work on the selected
    // rows.
    m_ReportView->SetMenuHandler([this](QContextMenuEvent* event) { ContextMenuEvent(event); });
    connect(m_ReportView, &QTreeWidget::itemDoubleClicked, this, &TRV_SqlReportsDlg::ItemClicked);
    m_MainLayout->addWidget(m_ReportView, 1);
    return 1;
}

// A type gets its own icon only if its kind is known, has an icon and carries the database flag;
// in the other cases the error icon marks the row.
const char* TRV_SqlReportsDlg::GetReportIcon(unsigned long type)
{
    const TRV_ReportKind* kind = TRV_FindReportKind(static_cast<uint32_t>(type));
    return kind && kind->Icon && (kind->Flags & TRV_RK_DATABASE) ? kind->Icon : ":/images/error_16px.png";
}

// Reads the report list from the database again and then rebuilds the rows. If loading fails it
// returns 0 before the rows are touched.
int TRV_SqlReportsDlg::FillDialog()
{
    if (!m_ReportList.Load(m_SqlManager, TRV_SQL_ANY, TRV_SQL_ANY, 1))
        return 0;
    return UpdateReportView();
}

// Does the same as FillDialog but returns nothing, so the menu action can call it directly and a
// failed load leaves the rows on screen.
void TRV_SqlReportsDlg::RefreshView()
{
    if (m_ReportList.Load(m_SqlManager, TRV_SQL_ANY, TRV_SQL_ANY, 1))
        UpdateReportView();
}

// Rebuilds the rows from m_ReportList through the type filter and the search text, without reading
// the database. The old items are deleted, so the selection is lost and no item pointer may be
// kept across this call.
int TRV_SqlReportsDlg::UpdateReportView()
{
    const uint32_t type = static_cast<uint32_t>(m_TypeFilter->currentData().toULongLong());
    m_ReportView->clear();
    const QByteArray search = m_SearchText->text().toUtf8();
    std::string key;
    if (!search.isEmpty()) {
        char buffer[TRV_MAX_NAME] = "";
        // Both sides of the comparison are put in upper case, so the search ignores case: "srv"
        // becomes "SRV" and is found in the host "srv01", compared as "SRV01".
        TRV_StrCopyToUpper(search.constData(), buffer, sizeof(buffer));
        key = buffer;
    }
    // The index follows kSearchEntries: 0 title, 1 label, 2 host, 3 date, and any other value the
    // inputs.
    const int field = m_SearchField->currentIndex();
    QList<QTreeWidgetItem*> rows;
    for (auto* node = m_ReportList.GetHead(); node; node = node->m_Next) {
        const TRV_SqlReportInfo* info = node->m_Item;
        if (type != kAllTypes && type != info->GetReportType())
            continue;
        // The date is formatted before the search because the search compares this same text; a
        // date is found the way the list shows it.
        const std::string date = DateText(info);
        if (!key.empty()) {
            const char* searched = field == 0   ? info->GetReportTitle()
                                   : field == 1 ? info->GetLabel()
                                   : field == 2 ? info->GetHostName()
                                   : field == 3 ? date.c_str()
                                                : info->GetInputDescription();
            // The key may stand anywhere in the text, not just at its start.
            if (Upper(searched).find(key) == std::string::npos)
                continue;
        }
        auto* item = new QTreeWidgetItem();
        item->setIcon(0, QIcon(GetReportIcon(info->GetReportType())));
        // The id ties the row to its report: opening looks it up in m_ReportList, and deleting and
        // exporting pass it to the database job.
        TRV_SqlTreeView::SetRowId(item, info->GetReportId());
        item->setText(1, QString::fromUtf8(date.c_str()));
        char text[TRV_MAX_NAME] = "";
        TRV_HbkBuildTimeString(&info->GetTime(), text, sizeof(text));
        item->setText(2, text);
        item->setText(3, QString::fromUtf8(info->GetHostName()));
        item->setText(4, QString::fromUtf8(info->GetInputDescription()));
        item->setText(5, QString::number(info->GetTotalFiles()));
        // The buffer that held the time can be used again for the size, since setText has already
        // made its own copy.
        TRV_FormatSize(info->GetTotalSpace(), text, sizeof(text));
        item->setText(6, text);
        item->setText(7, QString::fromUtf8(info->GetLabel()));
        item->setText(8, QString::fromUtf8(info->GetReportTitle()));
        // These texts can be wider than their columns, so the tooltip offers the full text.
        for (int column : {kHostColumn, kInputsColumn, kLabelColumn, kTitleColumn})
            item->setToolTip(column, item->text(column));
        rows.append(item);
    }
    m_ReportView->addTopLevelItems(rows);
    // The fit has to follow the insertion, as it depends on the rows' texts. The limits passed are
    // 80 and 160; the inputs column is left out because it stretches with the window.
    for (int column : {kHostColumn, kLabelColumn, kTitleColumn})
        TRV_GuiFitColumn(m_ReportView, column, kNamesWidth, 2 * kNamesWidth);
    return 1;
}

// A change of type or search field drops the old search text. Clearing it does not start a search,
// since only returnPressed is connected, so the rows are rebuilt once.
void TRV_SqlReportsDlg::ReportFilterChanged(int)
{
    m_SearchText->clear();
    UpdateReportView();
}

void TRV_SqlReportsDlg::SearchReports()
{
    UpdateReportView();
}

// The clicked item is not used; OpenReport asks the view for its current selected row, as it does
// for the button and the menu.
void TRV_SqlReportsDlg::ItemClicked(QTreeWidgetItem*, int)
{
    OpenReport();
}

int TRV_SqlReportsDlg::ContextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    connect(menu.addAction(QIcon(":/images/options_16px.png"), "Open Report ..."), &QAction::triggered, this,
            &TRV_SqlReportsDlg::OpenReport);
    menu.addSeparator();
    connect(menu.addAction(QIcon(":/images/add_16px.png"), "Import Reports ..."), &QAction::triggered, this,
            &TRV_SqlReportsDlg::ImportReports);
    connect(menu.addAction(QIcon(":/images/floppy_disk_16px.png"), "Export Reports ..."), &QAction::triggered, this,
            &TRV_SqlReportsDlg::ExportReports);
    menu.addSeparator();
    connect(menu.addAction(QIcon(":/images/sync_16px.png"), "Refresh View"), &QAction::triggered, this,
            &TRV_SqlReportsDlg::RefreshView);
    menu.addSeparator();
    connect(menu.addAction(QIcon(":/images/close_16px.png"), "Delete"), &QAction::triggered, this,
            &TRV_SqlReportsDlg::DeleteReports);
    // The menu lives on the stack, and exec returns only after it has closed, so the chosen action
    // still exists when its slot runs.
    menu.exec(event->globalPos());
    return 1;
}

// ---- opening a stored report

int TRV_SqlReportsDlg::LoadReport(TRV_SqlReportInfo* info, TRV_ProgressObj* reporter)
{
    // Reset for each load, so the field tells whether the latest one, not an earlier one, needed
    // the progress dialog.
    m_LastLoadWithDialog = 0;
    if (info->GetTotalFiles() <= TRV_SQL_REPORT_QUICK_LOAD) {
        // A small report loads without a dialog while the window keeps
        // painting (a worker may still read idle right after its start);
        // one that takes longer gets the progress dialog as a big one does.
        const uint64_t start = TRV_GetTickCountUs();
        // The clock counts microseconds, so the limit of 500 ms is compared as 500 * 1000 =
        // 500,000. The loop ends earlier as soon as the status is neither running nor idle.
        while ((reporter->GetProcessStatus() == kRunning || reporter->GetProcessStatus() == kIdle) &&
               TRV_GetTickCountUs() - start < kQuickLoadWait * 1000ull) {
            // Painting goes on, but clicks and keys are held back, so the user cannot start
            // another action on this window while the report is loading.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
            TRV_Sleep(20);
        }
    }
    // Big reports come here directly and small ones after the quick wait; a load that has already
    // ended skips the dialog.
    if (reporter->GetProcessStatus() == kRunning || reporter->GetProcessStatus() == kIdle) {
        // Its Cancel ends the wait; the caller stops the worker.
        m_LastLoadWithDialog = 1;
        TRV_ProgressDlgEx progress(this, reporter, 1, 1);
        if (!progress.StartProcess())
            return 0;
        progress.exec();
    }
    // Status 1 is the only success. A load that was cancelled, failed or has not ended gives 0,
    // and LoadStored then shows nothing.
    return reporter->GetProcessStatus() == 1 ? 1 : 0;
}

// Loads one stored report into memory and passes it to show. The reporter fills the report from
// the database on its own worker, LoadReport waits for it, and show runs only after a complete
// load. The report is destroyed when this function ends, so show must be finished with the pointer
// by the time it returns.
template <typename Report, typename Reporter, typename Show>
int TRV_SqlReportsDlg::LoadStored(TRV_SqlReportInfo* info, Show show)
{
    auto report = std::make_unique<Report>(m_Config, m_UserConfig, m_Params);
    auto reporter = std::make_unique<Reporter>(m_Config, m_UserConfig, m_Params);
    if (!reporter->StartProcess(m_SqlManager, report.get(), info->GetReportId(), TRV_HBK_REPORTER_SQL_LOAD))
        return 0;
    if (!LoadReport(info, reporter.get())) {
        // After a cancelled wait the worker may still be writing into the report, so it is stopped
        // before both objects are destroyed.
        reporter->StopAll();
        return 0;
    }
    // The worker is stopped before the report is shown, so that the window does not read it while
    // it is being filled.
    reporter->StopAll();
    show(report.get());
    // The reporter goes first because it was started with a pointer to the report.
    reporter.reset();
    report.reset();
    return 1;
}

// Bundles the window's settings with itself as the parent, so one opener can show the report of
// any loader below.
void TRV_SqlReportsDlg::ShowStored(uint32_t reportType, TRV_HbkReport* report)
{
    const tagTRV_STORED_REPORT_WINDOW window = {this, m_Config, m_UserConfig, m_Params, m_RuleSet, m_Detached};
    TRV_ResultWindowOpener::ShowReport(window, reportType, report);
}

// Each loader names the report class and the reporter class that belong together and leaves the
// steps to LoadStored. Capturing info is enough, since LoadStored calls the function before it
// returns.
int TRV_SqlReportsDlg::LoadDupReport(TRV_SqlReportInfo* info)
{
    return LoadStored<TRV_DupReport, TRV_DupReporter>(
        info, [this, info](TRV_HbkReport* report) { ShowStored(info->GetReportType(), report); });
}

int TRV_SqlReportsDlg::LoadSizeReport(TRV_SqlReportInfo* info)
{
    return LoadStored<TRV_SizeReport, TRV_SizeReporter>(
        info, [this, info](TRV_HbkReport* report) { ShowStored(info->GetReportType(), report); });
}

int TRV_SqlReportsDlg::LoadClsReport(TRV_SqlReportInfo* info)
{
    return LoadStored<TRV_ClsReport, TRV_ClsReporter>(
        info, [this, info](TRV_HbkReport* report) { ShowStored(info->GetReportType(), report); });
}

int TRV_SqlReportsDlg::LoadMonReport(TRV_SqlReportInfo* info)
{
    return LoadStored<TRV_MonReport, TRV_MonReporter>(
        info, [this, info](TRV_HbkReport* report) { ShowStored(info->GetReportType(), report); });
}

int TRV_SqlReportsDlg::LoadSearchReport(TRV_SqlReportInfo* info)
{
    return LoadStored<TRV_SearchReport, TRV_SearchReporter>(
        info, [this, info](TRV_HbkReport* report) { ShowStored(info->GetReportType(), report); });
}

int TRV_SqlReportsDlg::LoadFimReport(TRV_SqlReportInfo* info)
{
    return LoadStored<TRV_FimReport, TRV_FimReporter>(
        info, [this, info](TRV_HbkReport* report) { ShowStored(info->GetReportType(), report); });
}

int TRV_SqlReportsDlg::LoadCmpReport(TRV_SqlReportInfo* info)
{
    return LoadStored<TRV_CmpReport, TRV_CmpReporter>(
        info, [this, info](TRV_HbkReport* report) { ShowStored(info->GetReportType(), report); });
}

void TRV_SqlReportsDlg::OpenReport()
{
    QTreeWidgetItem* item = m_ReportView->SelectedCurrent();
    if (!item) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Select a report to open");
        return;
    }
    TRV_SqlReportInfo* info = nullptr;
    // The row's id is looked up in the loaded list; if the list has no such report, nothing is
    // opened.
    if (!m_ReportList.GetItem(TRV_SqlTreeView::RowId(item), &info))
        return;
    // The window's loader of each kind the report database stores.
    struct Loader {
        uint32_t Type;
        int (TRV_SqlReportsDlg::*Load)(TRV_SqlReportInfo* info);
    };
    // A new stored type needs an entry here and one in kTypeEntries; without an entry here its
    // reports are listed, but opening one only logs the error below.
    static const Loader kLoaders[] = {
        {TRV_SQL_REPORT_DUP, &TRV_SqlReportsDlg::LoadDupReport},
        {TRV_SQL_REPORT_SIZE, &TRV_SqlReportsDlg::LoadSizeReport},
        {TRV_SQL_REPORT_CLS, &TRV_SqlReportsDlg::LoadClsReport},
        {TRV_SQL_REPORT_MON, &TRV_SqlReportsDlg::LoadMonReport},
        {TRV_SQL_REPORT_SEARCH, &TRV_SqlReportsDlg::LoadSearchReport},
        {TRV_SQL_REPORT_FIM, &TRV_SqlReportsDlg::LoadFimReport},
        {TRV_SQL_REPORT_CMP, &TRV_SqlReportsDlg::LoadCmpReport},
    };
    for (const Loader& loader : kLoaders) {
        if (loader.Type == info->GetReportType()) {
            (this->*loader.Load)(info);
            return;
        }
    }
    TRV_REPORT(TRV_LEVEL_ERROR, "Unsupported report type - %ld", static_cast<long>(info->GetReportType()));
}

// ---- database jobs

std::vector<uint32_t> TRV_SqlReportsDlg::SelectedIds(const char* message)
{
    std::vector<uint32_t> ids;
    // With nothing selected the user sees the caller's message and the result is empty, which
    // callers take as the sign to stop.
    if (!m_ReportView->SelectedCurrent()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", message);
        return ids;
    }
    for (QTreeWidgetItem* item : m_ReportView->Rows(1))
        ids.push_back(TRV_SqlTreeView::RowId(item));
    return ids;
}

// Runs one job on a fresh reporter behind a progress dialog. The start function launches the job
// and returns 0 if it could not. The return value 1 means only that the job was started; a caller
// that needs the outcome passes status and compares it with 1.
template <typename Start>
int TRV_SqlReportsDlg::RunDatabaseJob(Start start, uint32_t* status)
{
    TRV_SqlReporter reporter(m_Config, m_UserConfig, m_Params, m_SqlManager);
    if (!start(&reporter))
        return 0;
    TRV_ProgressDlg progress(this, &reporter, 0, 1);
    if (progress.StartProcess())
        progress.exec();
    // The job is stopped before its status is read and before the function returns, because the
    // reporter, and the lists the callers pass by reference, live on the stack.
    reporter.StopAll();
    if (status)
        *status = reporter.GetProcessStatus();
    return 1;
}

void TRV_SqlReportsDlg::DeleteReports()
{
    const std::vector<uint32_t> ids = SelectedIds("Select one or more reports to delete.");
    if (ids.empty())
        return;
    // Three ids give "delete 3 selected reports?" and one gives "delete 1 selected report?".
    const std::string question = Plural("Are you sure you want to delete %ld selected report%s?", ids.size());
    if (TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Warning", QString::fromUtf8(question.c_str()),
                               QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // The job takes the ids as a TRV_List, while the vector stays for removing the same reports
    // from memory afterwards.
    TRV_List<uint32_t> list;
    for (uint32_t id : ids)
        list.AddItemToTail(id);
    uint32_t status = 0;
    if (!RunDatabaseJob([&list](TRV_SqlReporter* reporter) { return reporter->DeleteReports(&list); }, &status))
        return;
    // A job that did not delete every report: the list shows what the
    // database now holds.
    if (status != 1) {
        FillDialog();
        return;
    }
    // The database has dropped these reports, so removing the same ids from memory brings the list
    // up to date without loading it again.
    for (uint32_t id : ids)
        m_ReportList.DeleteReport(id);
    UpdateReportView();
}

QString TRV_SqlReportsDlg::StartDirectory() const
{
    return TRV_GuiDefaultDirectory();
}

// Returns an empty string both when the user cancels and when the path cannot be normalised;
// callers stop on either without a message.
std::string TRV_SqlReportsDlg::AskDirectory(const char* caption)
{
    const QString chosen = TRV_GuiPrompt::Current()->GetExistingDirectory(this, caption, StartDirectory());
    if (chosen.isEmpty())
        return std::string();
    char directory[TRV_MAX_PATH] = "";
    if (!TRV_NormalizePath(chosen.toUtf8().constData(), directory, sizeof(directory), 1))
        return std::string();
    return directory;
}

// Adds the full paths of the directory's *.qrp files to files. A directory without such files
// still returns 1 with nothing added; 0 means it could not be read, and that has been logged.
int TRV_SqlReportsDlg::ListReportFiles(const std::string& directory, std::vector<std::string>* files)
{
    TRV_Dir listing;
    uint32_t error = 0;
    if (!listing.Parse(directory.c_str(), "*.qrp", &error)) {
        TRV_REPORT(TRV_LEVEL_ERROR, "Cannot parse the backup directory - %s", directory.c_str());
        return 0;
    }
    for (auto* node = listing.GetHead(); node; node = node->m_Next) {
        char path[TRV_MAX_PATH] = "";
        // The listing holds bare names, so each is joined to the directory; an entry without a
        // name or whose join fails is left out.
        if (node->m_Name && TRV_PathJoin(directory.c_str(), node->m_Name, path, sizeof(path)))
            files->push_back(path);
    }
    return 1;
}

void TRV_SqlReportsDlg::ImportReports()
{
    const QStringList chosen =
        TRV_GuiPrompt::Current()->GetOpenFileNames(this, "Import Reports", StartDirectory(), "Report Files (*.qrp)");
    if (chosen.isEmpty())
        return;
    TRV_List<uint32_t> files;
    uint32_t position = 0;
    for (const QString& name : chosen) {
        char path[TRV_MAX_PATH] = "";
        // The position rises only for a path that is accepted, so the keys have no gaps: if the
        // second of three files is rejected, the others get 0 and 1.
        if (TRV_NormalizePath(name.toUtf8().constData(), path, sizeof(path), 1))
            files.AddItemToTail(position++, path);
    }
    // This covers the case where files were chosen but none of their paths could be normalised.
    if (files.Count() == 0)
        return;
    // New reports exist only in the database at this point, so the list has to be loaded again
    // rather than just redrawn.
    if (RunDatabaseJob([&files](TRV_SqlReporter* reporter) { return reporter->ImportReports(&files); }))
        FillDialog();
}

void TRV_SqlReportsDlg::ExportReports()
{
    // The selection is checked first, so the user is not asked for a directory when there is
    // nothing to export.
    if (!m_ReportView->SelectedCurrent()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", "Select one or more reports to export.");
        return;
    }
    const std::string directory = AskDirectory("Select a Directory To Export Reports To");
    if (directory.empty())
        return;
    TRV_List<uint32_t> ids;
    for (QTreeWidgetItem* item : m_ReportView->Rows(1))
        ids.AddItemToTail(TRV_SqlTreeView::RowId(item));
    // Exporting adds no reports to the list, so the rows are rebuilt from memory without a load.
    if (RunDatabaseJob([&](TRV_SqlReporter* reporter) { return reporter->ExportReports(&ids, directory.c_str()); }))
        UpdateReportView();
}

void TRV_SqlReportsDlg::BackupDatabase()
{
    const std::string directory = AskDirectory("Select a Directory To Backup Database To");
    if (directory.empty())
        return;
    std::vector<std::string> files;
    // An unreadable directory ends the backup here, before any question is asked or file deleted.
    if (!ListReportFiles(directory, &files))
        return;
    if (!files.empty()) {
        const auto answer = TRV_GuiPrompt::Message(
            this, QMessageBox::Warning, "Warning",
            "The directory you have selected already contains one\nor more report files. Would you like to delete "
            "them?",
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        // Cancel, or closing the prompt, ends the backup with the files untouched. No goes on and
        // keeps them, and Yes deletes the listed *.qrp files first.
        if (answer != QMessageBox::Yes && answer != QMessageBox::No)
            return;
        if (answer == QMessageBox::Yes) {
            for (const std::string& file : files) {
                uint32_t error = 0;
                TRV_HbkDeleteFile(file.c_str(), 0, nullptr, nullptr, &error);
            }
        }
    }
    if (RunDatabaseJob([&](TRV_SqlReporter* reporter) { return reporter->BackupDatabase(directory.c_str()); }))
        UpdateReportView();
}

void TRV_SqlReportsDlg::RestoreDatabase()
{
    // The question appears only when the loaded list holds reports that a restore would delete;
    // with an empty list the directory is asked for at once.
    if (m_ReportList.Count() > 0) {
        const std::string question = Plural(
            "%ld report%s currently stored in the database will be deleted.\nAre you sure you want to restore the "
            "database?",
            m_ReportList.Count());
        if (TRV_GuiPrompt::Message(this, QMessageBox::Warning, "Warning", QString::fromUtf8(question.c_str()),
                                   QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return;
    }
    const std::string directory = AskDirectory("Select a Directory To Restore Database From");
    if (directory.empty())
        return;
    std::vector<std::string> files;
    if (!ListReportFiles(directory, &files))
        return;
    // A directory without report files must stop here, because the restore would delete the stored
    // reports with nothing to put in their place.
    if (files.empty()) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message",
                               "There are no report files in the specified directory.");
        return;
    }
    // The stored reports have been replaced, so the rows and their ids are taken from the database
    // again.
    if (RunDatabaseJob([&](TRV_SqlReporter* reporter) { return reporter->RestoreDatabase(directory.c_str()); }))
        FillDialog();
}

// ---- analyses

void TRV_SqlReportsDlg::ViewUsers()
{
    // The analyzer holds the results and the window receives only a pointer to it. It is therefore
    // declared first and stays alive until the window's exec has returned.
    TRV_SqlAnalyzer analyzer(m_Config, m_UserConfig, m_Params, m_SqlManager);
    if (!analyzer.AnalyzeUsers(kAllTypes))
        return;
    FollowAnalysis(this, &analyzer);
    // Statistics per user need something to compare, so one user is not enough: a count of 1 gives
    // the message and 2 opens the window.
    if (analyzer.GetMaxUserCount() < 2) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", kUsersMessage);
        return;
    }
    TRV_SqlUsersDlg window(this, m_Config, m_UserConfig, m_Params, &analyzer);
    if (window.FillDialog())
        window.exec();
}

// Follows the same steps as ViewUsers: start the analysis, wait for its end, check that there is
// enough to show, then open the window over the analyzer.
void TRV_SqlReportsDlg::ViewHosts()
{
    TRV_SqlAnalyzer analyzer(m_Config, m_UserConfig, m_Params, m_SqlManager);
    if (!analyzer.AnalyzeHosts(kAllTypes))
        return;
    FollowAnalysis(this, &analyzer);
    // The comparison of disk usage needs at least two hosts.
    if (analyzer.GetMaxHostCount() < 2) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", kHostsMessage);
        return;
    }
    TRV_SqlHostsDlg window(this, m_Config, m_UserConfig, m_Params, &analyzer);
    if (window.FillDialog())
        window.exec();
}

void TRV_SqlReportsDlg::ViewHistory()
{
    TRV_SqlAnalyzer analyzer(m_Config, m_UserConfig, m_Params, m_SqlManager);
    if (!analyzer.BuildHistoryCharts(kAllTypes))
        return;
    FollowAnalysis(this, &analyzer);
    // One chart is enough here; the message appears only when the analysis has built none.
    if (analyzer.GetHistoryCharts()->Count() == 0) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", kHistoryMessage);
        return;
    }
    TRV_SqlChartsDlg window(this, m_Config, m_UserConfig, &analyzer, kAllTypes);
    if (window.FillDialog())
        window.exec();
}

// This analysis takes no report type, unlike the other three.
void TRV_SqlReportsDlg::ViewDirectories()
{
    TRV_SqlAnalyzer analyzer(m_Config, m_UserConfig, m_Params, m_SqlManager);
    if (!analyzer.AnalyzeDirectories())
        return;
    FollowAnalysis(this, &analyzer);
    // The number of reports analysed is tested after the run, so an empty result gives the message
    // instead of an empty window.
    if (analyzer.GetDirsReportCount() == 0) {
        TRV_GuiPrompt::Message(this, QMessageBox::Information, "Message", kDirsMessage);
        return;
    }
    TRV_SqlDirsDlg window(this, m_Config, m_UserConfig, &analyzer);
    if (window.FillDialog())
        window.exec();
}
