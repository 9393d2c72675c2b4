#include "search/TRV_SearchResultsDlg.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QToolButton>

#include <cstring>
#include <string>

#include "common/TRV_GuiPrompt.h"
#include "common/TRV_ShellExecute.h"
#include "config/TRV_HbkConfigUser.h"
#include "core/TRV_Reporter.h"
#include "dialogs/TRV_ProgressDlg.h"
#include "savereport/TRV_SearchSaveReportDlg.h"
#include "search/TRV_SearchDisplay.h"
#include "search/TRV_SearchFilePool.h"
#include "search/TRV_SearchReport.h"
#include "search/TRV_SearchResultsModel.h"
#include "search/TRV_SearchResultsView.h"
#include "search/export/TRV_SearchReporter.h"
#include "settings/actions/TRV_ReportAction.h"
#include "text/TRV_String.h"

namespace {

const tagTRV_RESULT_FRAME kSearchFrame = {
    "TRV_SearchResultsDlg", 720, 480, 50, "Scanning Files User Names ...", "File Search Report Properties", 0, 0,
};

QString Plural(uint32_t count)
{
    return count == 1 ? QString() : QString("s");
}

}  // namespace

TRV_SearchResultsDlg::TRV_SearchResultsDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                           TRV_ConfigObj* profile, TRV_SearchRuleSet* ruleSet,
                                           TRV_SearchReport* report)
    : TRV_ResultDlgFrame(parent, config, userConfig, profile, ruleSet, report, 0, kSearchFrame),
      m_Report(report),
      m_Display(std::make_unique<TRV_SearchDisplay>(config, userConfig, profile))
{
    m_Save = AddToolBarButton("Save", ":/images/floppy_disk.png", 60);
    connect(m_Save, &QToolButton::clicked, this, &TRV_SearchResultsDlg::SaveReport);
    QToolButton* info = AddToolBarButton("Info", ":/images/profile_32px.png", 60);
    info->setToolTip("Show Report Details");
    connect(info, &QToolButton::clicked, this, &TRV_SearchResultsDlg::ViewReportInfo);
    AddToolBarSeparator();
    QToolButton* close = AddToolBarButton("Close", ":/images/close.png", 60);
    connect(close, &QToolButton::clicked, this, &TRV_SearchResultsDlg::CloseDialog);

    m_View = new TRV_SearchResultsView(this, this);
    m_View->setStyleSheet(ViewStyleSheet());
    m_Model = new TRV_SearchResultsModel(m_View, report, userConfig, GetPixmapFactory());
    m_View->setModel(m_Model);
    SetSplitterViews(m_View, nullptr, nullptr);

    m_Date = AddStatusLabel(120, "Date:");
    m_Time = AddStatusLabel(120, "Time:");
    m_Results = AddStatusLabel(200, "Results:");
    m_Displayed = AddStatusLabel(0, "Displayed:");
    for (QLabel* label : {m_Date, m_Time, m_Results, m_Displayed})
        label->setIndent(4);
}

TRV_SearchResultsDlg::~TRV_SearchResultsDlg()
{
    StopUpdateTimer();
    m_Display->StopProcess(0);
    // The rows draw with the frame's icon factory: the view goes first.
    delete m_View;
}

int TRV_SearchResultsDlg::UpdateDialog()
{
    const uint32_t count = m_Report->GetResultCount();
    if (!m_Model->SetColumns(GetUserConfig() ? GetUserConfig()->GetSearchColumns() : 3))
        return 0;
    m_View->header()->resizeSection(0, 22);
    for (size_t i = 0; i < m_Model->GetColumns().size(); ++i)
        m_View->header()->resizeSection(static_cast<int>(i) + 1, m_Model->GetColumns()[i]->Width);
    m_Date->setText(QString("Date: ") + QString::fromUtf8(m_Report->GetDate()));
    m_Time->setText(QString("Time: ") + QString::fromUtf8(m_Report->GetTime()));
    char size[260];
    TRV_FormatSize(m_Report->GetResultsSpace(), size, sizeof(size));
    m_Results->setText(QString::asprintf("%lu Result", static_cast<unsigned long>(count)) + Plural(count) + ", " +
                       QString::fromUtf8(size));
    UpdateStatus();
    if (!StartUpdateTimer())
        return 0;
    StartDisplay();
    return 1;
}

int TRV_SearchResultsDlg::StartDisplay()
{
    m_Model->Clear();
    m_Complete = 0;
    if (!m_Display->StartProcess(m_Report, 0, TRV_SEARCH_DISPLAY_NO_MODE, m_Report->GetMaxDisplayResult()))
        return 0;
    UpdateStatus();
    return 1;
}

int TRV_SearchResultsDlg::StopDisplay(int clear)
{
    m_Display->StopProcess(0);
    if (clear)
        m_Model->Clear();
    return 1;
}

int TRV_SearchResultsDlg::UpdateStatus()
{
    const uint32_t shown = m_Display->GetSubmittedResults();
    char size[260];
    TRV_FormatSize(m_Display->GetSubmittedDiskSpace(), size, sizeof(size));
    m_Displayed->setText(QString::asprintf("Displayed: %lu Result", static_cast<unsigned long>(shown)) +
                         Plural(shown) + ", " + QString::fromUtf8(size));
    return 1;
}

int TRV_SearchResultsDlg::UpdateResultsView(uint32_t count)
{
    std::vector<uint32_t> ids;
    tagTRV_FILE_FIND_RESULT* record = nullptr;
    while (ids.size() < count && m_Display->GetOutputQueue()->PopItem(&record, 0)) {
        if (!record)
            continue;
        if (record->Name && *record->Name)
            ids.push_back(record->ResultId);
        m_Display->ReleaseResult(record);
    }
    if (!ids.empty()) {
        m_Model->AppendResults(ids);
        UpdateStatus();
    }
    return 1;
}

void TRV_SearchResultsDlg::UpdateTick()
{
    UpdateResultsView(1000);
    const uint32_t total = m_Report->GetResultCount();
    const double progress = total ? 100.0 * m_Display->GetReadyResultCount() / total : 100.0;
    m_Complete = progress >= 100.0 && m_Display->GetProcessStatus() != 11 ? 1 : 0;
    UpdateStatus();
}

tagTRV_FILE_FIND_RESULT* TRV_SearchResultsDlg::CurrentResult() const
{
    QModelIndex index = m_View->currentIndex();
    if (!index.isValid() || !m_View->selectionModel()->isRowSelected(index.row(), QModelIndex()))
        return nullptr;
    tagTRV_FILE_FIND_RESULT* result = nullptr;
    const uint32_t id = m_Model->GetResultId(index.row());
    if (!m_Report->GetResult(id, &result) || !result) {
        TRV_REPORT(TRV_LEVEL_ERROR, "TRV_SearchResultsDlg::OpenFileLocation: cannot get result - %lu",
                   static_cast<unsigned long>(id));
        return nullptr;
    }
    return result;
}

void TRV_SearchResultsDlg::OpenFileLocation()
{
    tagTRV_FILE_FIND_RESULT* result = CurrentResult();
    if (!result)
        return;
    if (result->ResultType != TRV_SEARCH_RESULT_FILE) {
        if (!TRV_ShellExecute(m_Model->PathOf(result).c_str()))
            TRV_GuiPrompt::Current()->ShowMessage(this, QMessageBox::Warning, "Message",
                                                  "Cannot open the selected directory.", QMessageBox::Ok);
    } else if (!TRV_ShellExecute(m_Model->DirectoryOf(result).c_str())) {
        TRV_GuiPrompt::Current()->ShowMessage(this, QMessageBox::Warning, "Message",
                                              "Cannot open the selected file location.", QMessageBox::Ok);
    }
}

int TRV_SearchResultsDlg::ContextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    menu.addAction(QIcon(":/images/dir_16px.png"), "Open Location in File Manager ...", this,
                   &TRV_SearchResultsDlg::OpenFileLocation);
    menu.addSeparator();
    menu.addAction("View Report Details ...", this, &TRV_SearchResultsDlg::ViewReportInfo);
    menu.exec(event->globalPos());
    return 1;
}

void TRV_SearchResultsDlg::SaveReport()
{
    TRV_SearchSaveReportDlg dialog(this, GetConfig(), GetUserConfig(), 0);
    dialog.InitDialog(m_Report);
    if (dialog.exec() != QDialog::Accepted)
        return;
    uint32_t format = 0;
    uint32_t type = 0;
    char path[4096] = {};
    dialog.GetData(&format, &type, path, sizeof(path));
    const tagTRV_HBK_REPORT_OPTIONS* options = dialog.GetReportOptions();
    SaveReportAs(format, type, path, options->MaxItems, options->Compress, options->Title);
}

int TRV_SearchResultsDlg::SaveReportAs(uint32_t format, uint32_t type, const char* path, uint32_t maxItems,
                                       int compress, const char* title)
{
    std::string target = path ? path : "";
    const int packed = compress && format != TRV_REPORT_FORMAT_NATIVE;
    if (packed && (target.size() < 4 || strcasecmp(target.c_str() + target.size() - 4, ".zip") != 0))
        target += ".zip";
    m_Report->SetReportTitle(title && *title ? title : "File Search Report");
    TRV_SearchReporter reporter(GetConfig(), GetUserConfig(), GetProfile());
    reporter.SetCompress(packed);
    reporter.SetMaxResult(maxItems);
    if (!reporter.StartExport(m_Report, format, type, target.c_str())) {
        TRV_GuiPrompt::Current()->ShowMessage(this, QMessageBox::Critical, "Error", "Cannot start the report export.",
                                              QMessageBox::Ok);
        return 0;
    }
    TRV_ProgressDlg progress(this, &reporter, 1, 1);
    if (progress.StartProcess())
        progress.exec();
    return reporter.WaitDone() == TRV_HBK_REPORTER_DONE ? 1 : 0;
}

void TRV_SearchResultsDlg::CloseDialog()
{
    accept();
}

void TRV_SearchResultsDlg::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        reject();
}
