#include "results/TRV_ResultWindowOpener.h"

#include <QDialog>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

#include "changelists/TRV_CmpReportDlg.h"
#include "changelists/TRV_FimChangeListDlg.h"
#include "changemon/TRV_MonProcessDlg.h"
#include "classification/TRV_HbkClsDlg.h"
#include "classify/TRV_ClsReport.h"
#include "clsmodel/TRV_ClsResultsModule.h"
#include "common/TRV_GuiPrompt.h"
#include "dialogs/TRV_ReportInfoDlg.h"
#include "compare/TRV_CmpReport.h"
#include "compression/TRV_PZipResultsDlg.h"
#include "delete/TRV_DelReport.h"
#include "deletion/TRV_DelReportDlg.h"
#include "dup/TRV_DupReport.h"
#include "duplicates/TRV_HbkDupDlg.h"
#include "hashes/TRV_HbkHashDlg.h"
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
#include "space/TRV_HbkSizeDlg.h"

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

int RunDuplicates(const WindowContext& context, TRV_HbkReport* report)
{
    auto* duplicates = static_cast<TRV_DupReport*>(report);
    if (duplicates->GetDupFiles() == 0 || duplicates->GetSetCount() == 0)
        return 0;
    auto window = std::make_unique<TRV_HbkDupDlg>(context.Parent, context.Config, context.UserConfig, context.Profile,
        context.RuleSet, duplicates, context.Detached);
    window->UpdateDialog();
    RunPlaced(context, std::move(window));
    return 1;
}

int RunClassification(const WindowContext& context, TRV_HbkReport* report)
{
    auto* classification = static_cast<TRV_ClsReport*>(report);
    if (classification->GetResultsModule()->GetGroupList()->Count() == 0)
        return 0;
    auto window = std::make_unique<TRV_HbkClsDlg>(context.Parent, context.Config, context.UserConfig, context.Profile,
        context.RuleSet, classification, context.Detached);
    window->UpdateDialog();
    RunPlaced(context, std::move(window));
    return 1;
}

int RunDiskSpace(const WindowContext& context, TRV_HbkReport* report)
{
    auto* space = static_cast<TRV_SizeReport*>(report);
    if (!space->GetSizeTree())
        return 0;
    auto window = std::make_unique<TRV_HbkSizeDlg>(context.Parent, context.Config, context.UserConfig,
        context.Profile, context.RuleSet, space, context.Detached);
    window->UpdateDialog();
    RunPlaced(context, std::move(window));
    return 1;
}

int RunSearch(const WindowContext& context, TRV_HbkReport* report)
{
    auto* search = static_cast<TRV_SearchReport*>(report);
    auto window = std::make_unique<TRV_SearchResultsDlg>(DialogParent(context), context.Config, context.UserConfig,
        context.Profile, context.RuleSet, search);
    if (!window->UpdateDialog())
        return 0;
    RunPlaced(context, std::move(window));
    return 1;
}

int RunHashes(const WindowContext& context, TRV_HbkReport* report)
{
    auto window = std::make_unique<TRV_HbkHashDlg>(DialogParent(context), context.Config, context.UserConfig,
        context.Profile, static_cast<TRV_HashReport*>(report));
    if (!window->UpdateDialog())
        return 0;
    RunPlaced(context, std::move(window));
    return 1;
}

// The change lists show a report without changes too: it says so itself.
int RunCompare(const WindowContext& context, TRV_HbkReport* report)
{
    auto window = std::make_unique<TRV_CmpReportDlg>(DialogParent(context), context.Config, context.UserConfig,
        context.Profile, static_cast<TRV_CmpReport*>(report));
    window->FillDialog();
    RunPlaced(context, std::move(window));
    return 1;
}

int RunIntegrity(const WindowContext& context, TRV_HbkReport* report)
{
    auto window = std::make_unique<TRV_FimChangeListDlg>(DialogParent(context), context.Config, context.UserConfig,
        context.Profile, static_cast<TRV_FimReport*>(report));
    window->FillDialog();
    RunPlaced(context, std::move(window));
    return 1;
}

int RunDelete(const WindowContext& context, TRV_HbkReport* report)
{
    auto window = std::make_unique<TRV_DelReportDlg>(DialogParent(context), context.Config, context.UserConfig,
        context.Profile, static_cast<TRV_DelReport*>(report));
    window->FillDialog();
    RunPlaced(context, std::move(window));
    return 1;
}

int RunCompressionPreview(const WindowContext& context, TRV_HbkReport* report)
{
    auto* preview = static_cast<TRV_PZipReport*>(report);
    if (preview->GetFileCount() == 0)
        return 0;
    auto window = std::make_unique<TRV_PZipResultsDlg>(DialogParent(context), context.Config, context.UserConfig,
        context.Profile, preview, context.RuleSet);
    window->UpdateDialog();
    RunPlaced(context, std::move(window));
    return 1;
}

// A viewer of the plan: the selection and the exports, no execution.
int RunOrganizePreview(const WindowContext& context, TRV_HbkReport* report)
{
    auto window = std::make_unique<TRV_HsmPreviewDlg>(DialogParent(context), context.Config, context.UserConfig,
        context.Profile, nullptr, nullptr, static_cast<TRV_HsmReport*>(report), 0);
    window->SetExecuteOffered(0);
    window->UpdateDialog();
    RunPlaced(context, std::move(window));
    return 1;
}

// A stored change monitor report, no task: the changes as recorded.
int RunChangeMonitor(const WindowContext& context, TRV_HbkReport* report)
{
    auto window = std::make_unique<TRV_MonProcessDlg>(DialogParent(context), context.Config, context.UserConfig,
        context.Profile, nullptr, nullptr, static_cast<TRV_MonReport*>(report), 0);
    if (!window->UpdateDialog())
        return 0;
    RunPlaced(context, std::move(window));
    return 1;
}

struct WindowRow {
    uint32_t ReportType;
    WindowRun Run;
    const char* EmptyText;
};

const WindowRow kWindowRows[] = {
    {TRV_REPORT_TYPE_DUPLICATES, &RunDuplicates, "The report holds no duplicate files."},
    {TRV_REPORT_TYPE_CLASSIFICATION, &RunClassification, "The report holds no classified files."},
    {TRV_REPORT_TYPE_DISK_SPACE, &RunDiskSpace, "The report holds no analysed directories."},
    {TRV_REPORT_TYPE_SEARCH, &RunSearch, "The search results cannot be shown."},
    {TRV_REPORT_TYPE_COMPARE, &RunCompare, ""},
    {TRV_REPORT_TYPE_INTEGRITY, &RunIntegrity, ""},
    {TRV_REPORT_TYPE_HASH, &RunHashes, "The hash signatures cannot be shown."},
    {TRV_REPORT_TYPE_DELETE, &RunDelete, ""},
    {TRV_REPORT_TYPE_COMPRESSION_PREVIEW, &RunCompressionPreview, "The report holds no previewed files."},
    {TRV_REPORT_TYPE_ORGANIZING, &RunOrganizePreview, ""},
    {TRV_REPORT_TYPE_CHANGE_MONITOR, &RunChangeMonitor, "The change monitor report cannot be shown."},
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
