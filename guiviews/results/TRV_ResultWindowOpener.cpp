#include "results/TRV_ResultWindowOpener.h"

#include <QDialog>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

#include "compare/TRV_CmpReportDlg.h"
#include "integrity/TRV_FimChangeListDlg.h"
#include "monitor/TRV_MonProcessDlg.h"
#include "classify/TRV_HbkClsDlg.h"
#include "classify/TRV_ClsReport.h"
#include "clsmodel/TRV_ClsResultsModule.h"
#include "common/TRV_GuiPrompt.h"
#include "dialogs/TRV_ReportInfoDlg.h"
#include "compare/TRV_CmpReport.h"
#include "zip/TRV_PZipResultsDlg.h"
#include "delete/TRV_DelReport.h"
#include "delete/TRV_DelReportDlg.h"
#include "dup/TRV_DupReport.h"
#include "dup/TRV_HbkDupDlg.h"
#include "integrity/TRV_HbkHashDlg.h"
#include "integrity/TRV_FimReport.h"
#include "integrity/TRV_HashReport.h"
#include "monitor/TRV_MonReport.h"
#include "organize/TRV_HsmPreviewDlg.h"
#include "organize/TRV_HsmReport.h"
#include "reportdb/TRV_StoredReportWindows.h"
#include "reports/TRV_HbkReport.h"
#include "reportstore/TRV_HbkReportFiles.h"
#include "reportstore/TRV_HbkReportRegistry.h"
#include "search/TRV_SearchReport.h"
#include "search/TRV_SearchResultsDlg.h"
#include "size/TRV_SizeReport.h"
#include "zip/TRV_PZipReport.h"
#include "size/TRV_HbkSizeDlg.h"

namespace {

struct WindowContext {
    // The caller's window; Detached makes the result window a top-level one.
    QWidget* Parent;
    int Detached;
    TRV_HbkConfig* Config;
    TRV_HbkConfigUser* UserConfig;
    TRV_ConfigObj* Profile;
    TRV_SearchRuleSet* RuleSet;
    // Places the built window before it runs (may be empty).
    const std::function<void(QWidget*)>* Place;
    // Modeless: what the window keeps and whom it is handed to (null:
    // the window runs modally).
    const TRV_ResultWindowOwner* Owner = nullptr;
    std::shared_ptr<void> Keep;
};

// The parent of a window that is no result frame: none when detached.
QWidget* DialogParent(const WindowContext& context)
{
    return context.Detached ? nullptr : context.Parent;
}

// What a modeless window keeps alive until it is destroyed (a child object,
// destroyed after the window's own destructor has run).
class KeptWithWindow : public QObject {
public:
    KeptWithWindow(QObject* window, std::shared_ptr<void> kept) : QObject(window), m_Kept(std::move(kept)) {}

private:
    std::shared_ptr<void> m_Kept;
};

// Runs the built window, placed first where the caller asked: modally, then
// destroyed; or, for an owner, shown beside the owner's window.
template <class Window>
void RunPlaced(const WindowContext& context, std::unique_ptr<Window> window)
{
    if (context.Place && *context.Place)
        (*context.Place)(window.get());
    if (!context.Owner) {
        window->exec();
        return;
    }
    TRV_ResultWindowOwner owner{context.Keep, context.Owner->Opened};
    TRV_ResultWindowOpener::ShowModeless(window.release(), owner);
}

// Runs the window over a loaded report; 0 when the report has nothing to
// show (the message is the row's).
using WindowRun = int (*)(const WindowContext& context, TRV_HbkReport* report);

// The arguments a window is built with besides the configuration objects
// and the profile.
enum class Build : uint8_t {
    // The parent, the rule set, the report and the detached flag: a result
    // frame that detaches itself.
    Frame,
    // The rule set, then the report.
    Rules,
    // The report only.
    Plain,
    // The report, then the rule set.
    ReportThenRules,
    // No task manager and no task, the report, not detached: a viewer of a
    // stored report (the changes as recorded, a plan to select and export)
    // that offers no execution.
    Stored,
};

// How the built window is filled, and whether that says it has nothing to
// show.
enum class Fill : uint8_t {
    // UpdateDialog.
    Update,
    // UpdateDialog, whose 0 means nothing to show.
    UpdateOrEmpty,
    // FillDialog.
    FillDialog,
};

// Whether a report has anything to show before its window is built; null:
// the window's fill decides, or it shows any report.
template <class Report>
using ReportShows = bool (*)(Report* report);

template <class Window, class Report, Build How>
std::unique_ptr<Window> BuildWindow(const WindowContext& context, Report* report)
{
    QWidget* parent = How == Build::Frame ? context.Parent : DialogParent(context);
    if constexpr (How == Build::Frame)
        return std::make_unique<Window>(parent, context.Config, context.UserConfig, context.Profile,
                                        context.RuleSet, report, context.Detached);
    else if constexpr (How == Build::Rules)
        return std::make_unique<Window>(parent, context.Config, context.UserConfig, context.Profile,
                                        context.RuleSet, report);
    else if constexpr (How == Build::Plain)
        return std::make_unique<Window>(parent, context.Config, context.UserConfig, context.Profile, report);
    else if constexpr (How == Build::ReportThenRules)
        return std::make_unique<Window>(parent, context.Config, context.UserConfig, context.Profile, report,
                                        context.RuleSet);
    else
        return std::make_unique<Window>(parent, context.Config, context.UserConfig, context.Profile, nullptr,
                                        nullptr, report, 0);
}

// The row's run: the report's check, the window built and filled, then run
// where the caller asked.
template <class Window, class Report, Build How, Fill With, ReportShows<Report> Shows = nullptr>
int RunWindow(const WindowContext& context, TRV_HbkReport* loaded)
{
    auto* report = static_cast<Report*>(loaded);
    if constexpr (Shows != nullptr) {
        if (!Shows(report))
            return 0;
    }
    std::unique_ptr<Window> window = BuildWindow<Window, Report, How>(context, report);
    if constexpr (How == Build::Stored && requires(Window* built) { built->SetExecuteOffered(0); })
        window->SetExecuteOffered(0);
    if constexpr (With == Fill::FillDialog) {
        window->FillDialog();
    } else if constexpr (With == Fill::UpdateOrEmpty) {
        if (!window->UpdateDialog())
            return 0;
    } else {
        window->UpdateDialog();
    }
    RunPlaced(context, std::move(window));
    return 1;
}

struct WindowRow {
    uint32_t ReportType;
    WindowRun Run;
    const char* EmptyText;
};

// A row: the report type, its window's run and the message for a report with
// nothing to show. The change lists show a report without changes too: it
// says so itself.
const WindowRow kWindowRows[] = {
    {TRV_REPORT_TYPE_DUPLICATES,
     &RunWindow<TRV_HbkDupDlg, TRV_DupReport, Build::Frame, Fill::Update,
                [](TRV_DupReport* report) { return report->GetDupFiles() != 0 && report->GetSetCount() != 0; }>,
     "The report holds no duplicate files."},
    {TRV_REPORT_TYPE_CLASSIFICATION,
     &RunWindow<TRV_HbkClsDlg, TRV_ClsReport, Build::Frame, Fill::Update,
                [](TRV_ClsReport* report) { return report->GetResultsModule()->GetGroupList()->Count() != 0; }>,
     "The report holds no classified files."},
    {TRV_REPORT_TYPE_DISK_SPACE,
     &RunWindow<TRV_HbkSizeDlg, TRV_SizeReport, Build::Frame, Fill::Update,
                [](TRV_SizeReport* report) { return report->GetSizeTree() != nullptr; }>,
     "The report holds no analysed directories."},
    {TRV_REPORT_TYPE_SEARCH, &RunWindow<TRV_SearchResultsDlg, TRV_SearchReport, Build::Rules, Fill::UpdateOrEmpty>,
     "The search results cannot be shown."},
    {TRV_REPORT_TYPE_COMPARE, &RunWindow<TRV_CmpReportDlg, TRV_CmpReport, Build::Plain, Fill::FillDialog>, ""},
    {TRV_REPORT_TYPE_INTEGRITY, &RunWindow<TRV_FimChangeListDlg, TRV_FimReport, Build::Plain, Fill::FillDialog>, ""},
    {TRV_REPORT_TYPE_HASH, &RunWindow<TRV_HbkHashDlg, TRV_HashReport, Build::Plain, Fill::UpdateOrEmpty>,
     "The hash signatures cannot be shown."},
    {TRV_REPORT_TYPE_DELETE, &RunWindow<TRV_DelReportDlg, TRV_DelReport, Build::Plain, Fill::FillDialog>, ""},
    {TRV_REPORT_TYPE_COMPRESSION_PREVIEW,
     &RunWindow<TRV_PZipResultsDlg, TRV_PZipReport, Build::ReportThenRules, Fill::Update,
                [](TRV_PZipReport* report) { return report->GetFileCount() != 0; }>,
     "The report holds no previewed files."},
    {TRV_REPORT_TYPE_ORGANIZING, &RunWindow<TRV_HsmPreviewDlg, TRV_HsmReport, Build::Stored, Fill::Update>, ""},
    {TRV_REPORT_TYPE_CHANGE_MONITOR,
     &RunWindow<TRV_MonProcessDlg, TRV_MonReport, Build::Stored, Fill::UpdateOrEmpty>,
     "The change monitor report cannot be shown."},
};

const WindowRow* FindRow(uint32_t type)
{
    for (const WindowRow& row : kWindowRows) {
        if (row.ReportType == type)
            return &row;
    }
    return nullptr;
}

}  // namespace

void TRV_ResultWindowOpener::ShowModeless(QDialog* window, const TRV_ResultWindowOwner& owner)
{
    new KeptWithWindow(window, owner.Keep);
    window->setModal(false);
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Its own Close and Cancel end it as well as the title bar's.
    QObject::connect(window, &QDialog::finished, window, &QObject::deleteLater);
    window->show();
    if (owner.Opened)
        owner.Opened(window);
}

int TRV_ResultWindowOpener::HasWindow(uint32_t reportType)
{
    return FindRow(reportType) ? 1 : 0;
}

std::vector<uint32_t> TRV_ResultWindowOpener::WindowTypes()
{
    std::vector<uint32_t> types;
    for (const WindowRow& row : kWindowRows)
        types.push_back(row.ReportType);
    return types;
}

int TRV_ResultWindowOpener::OpenReportFile(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                           TRV_ConfigObj* profile, TRV_SearchRuleSet* ruleSet, const char* path,
                                           int quiet, const TRV_ResultWindowOwner* owner)
{
    auto say = [&](QMessageBox::Icon icon, const char* title, const QString& text) {
        if (!quiet)
            TRV_GuiPrompt::Message(parent, icon, title, text);
    };
    uint32_t type = 0;
    if (!TRV_HbkGetReportType(path, &type)) {
        say(QMessageBox::Critical, "Error", QString("Cannot read report file - %1").arg(QString::fromUtf8(path)));
        return 0;
    }
    const WindowRow* row = FindRow(type);
    TRV_HbkReportCreator create = TRV_HbkFindReportCreator(type);
    if (!row || !create) {
        say(QMessageBox::Warning, "Warning", QString("No result window shows reports of this type (%1).").arg(type));
        return 0;
    }
    std::unique_ptr<TRV_HbkReport> report(create(config, userConfig, profile));
    uint32_t error = 0;
    if (!report || !report->Load(path, 1, nullptr, &error)) {
        say(QMessageBox::Critical, "Error",
            QString("Cannot load report file - %1 (ERR:%2)").arg(QString::fromUtf8(path)).arg(error));
        return 0;
    }
    WindowContext context{parent, 0, config, userConfig, profile, ruleSet, nullptr, nullptr, {}};
    TRV_HbkReport* loaded = report.get();
    if (owner) {
        // The window keeps the report, and what the owner gave, for its life.
        context.Owner = owner;
        context.Keep = std::make_shared<std::pair<std::shared_ptr<void>, std::unique_ptr<TRV_HbkReport>>>(
            owner->Keep, std::move(report));
    }
    if (!row->Run(context, loaded)) {
        say(QMessageBox::Information, "Message", row->EmptyText);
        return 0;
    }
    return 1;
}

int TRV_ResultWindowOpener::ShowReport(const tagTRV_STORED_REPORT_WINDOW& window, uint32_t reportType,
                                       TRV_HbkReport* report, const std::function<void(QWidget*)>& place)
{
    const WindowRow* row = FindRow(reportType);
    if (!row) {
        // A type without a window: the report's properties.
        TRV_ReportInfoDlg dialog(window.Parent, report->GetReportTitle(), 1);
        dialog.FillDialog(report->GetResults());
        dialog.exec();
        return 0;
    }
    WindowContext context{window.Parent, window.Detached, window.Config, window.UserConfig, window.Params,
                          window.RuleSet, &place, nullptr, {}};
    if (!row->Run(context, report)) {
        TRV_GuiPrompt::Message(window.Parent, QMessageBox::Information, "Message", row->EmptyText);
        return 0;
    }
    return 1;
}
