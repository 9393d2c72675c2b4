#include "results/TRV_ResultWindowOpener.h"

#include <QString>

#include <functional>
#include <memory>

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
};

// The parent of a window that is no result frame: none when detached.
QWidget* DialogParent(const WindowContext& context)
{
    return context.Detached ? nullptr : context.Parent;
}

// Runs the window modally, placed first where the caller asked.
template <class Window>
void RunPlaced(const WindowContext& context, Window& window)
{
    if (context.Place && *context.Place)
        (*context.Place)(&window);
    window.exec();
}

// Runs the window over a loaded report; 0 when the report has nothing to
// show (the message is the row's).
using WindowRun = int (*)(const WindowContext& context, TRV_HbkReport* report);

int RunDuplicates(const WindowContext& context, TRV_HbkReport* report)
{
    auto* duplicates = static_cast<TRV_DupReport*>(report);
    if (duplicates->GetDupFiles() == 0 || duplicates->GetSetCount() == 0)
        return 0;
    TRV_HbkDupDlg window(context.Parent, context.Config, context.UserConfig, context.Profile, context.RuleSet,
                         duplicates, context.Detached);
    window.UpdateDialog();
    RunPlaced(context, window);
    return 1;
}

int RunClassification(const WindowContext& context, TRV_HbkReport* report)
{
    auto* classification = static_cast<TRV_ClsReport*>(report);
    if (classification->GetResultsModule()->GetGroupList()->Count() == 0)
        return 0;
    TRV_HbkClsDlg window(context.Parent, context.Config, context.UserConfig, context.Profile, context.RuleSet,
                         classification, context.Detached);
    window.UpdateDialog();
    RunPlaced(context, window);
    return 1;
}

int RunDiskSpace(const WindowContext& context, TRV_HbkReport* report)
{
    auto* space = static_cast<TRV_SizeReport*>(report);
    if (!space->GetSizeTree())
        return 0;
    TRV_HbkSizeDlg window(context.Parent, context.Config, context.UserConfig, context.Profile, context.RuleSet,
                          space, context.Detached);
    window.UpdateDialog();
    RunPlaced(context, window);
    return 1;
}

int RunSearch(const WindowContext& context, TRV_HbkReport* report)
{
    auto* search = static_cast<TRV_SearchReport*>(report);
    TRV_SearchResultsDlg window(DialogParent(context), context.Config, context.UserConfig, context.Profile,
                                context.RuleSet, search);
    if (!window.UpdateDialog())
        return 0;
    RunPlaced(context, window);
    return 1;
}

int RunHashes(const WindowContext& context, TRV_HbkReport* report)
{
    TRV_HbkHashDlg window(DialogParent(context), context.Config, context.UserConfig, context.Profile,
                          static_cast<TRV_HashReport*>(report));
    if (!window.UpdateDialog())
        return 0;
    RunPlaced(context, window);
    return 1;
}

// The change lists show a report without changes too: it says so itself.
int RunCompare(const WindowContext& context, TRV_HbkReport* report)
{
    TRV_CmpReportDlg window(DialogParent(context), context.Config, context.UserConfig, context.Profile,
                            static_cast<TRV_CmpReport*>(report));
    window.FillDialog();
    RunPlaced(context, window);
    return 1;
}

int RunIntegrity(const WindowContext& context, TRV_HbkReport* report)
{
    TRV_FimChangeListDlg window(DialogParent(context), context.Config, context.UserConfig, context.Profile,
                                static_cast<TRV_FimReport*>(report));
    window.FillDialog();
    RunPlaced(context, window);
    return 1;
}

int RunDelete(const WindowContext& context, TRV_HbkReport* report)
{
    TRV_DelReportDlg window(DialogParent(context), context.Config, context.UserConfig, context.Profile,
                            static_cast<TRV_DelReport*>(report));
    window.FillDialog();
    RunPlaced(context, window);
    return 1;
}

int RunCompressionPreview(const WindowContext& context, TRV_HbkReport* report)
{
    auto* preview = static_cast<TRV_PZipReport*>(report);
    if (preview->GetFileCount() == 0)
        return 0;
    TRV_PZipResultsDlg window(DialogParent(context), context.Config, context.UserConfig, context.Profile, preview,
                              context.RuleSet);
    window.UpdateDialog();
    RunPlaced(context, window);
    return 1;
}

// A viewer of the plan: the selection and the exports, no execution.
int RunOrganizePreview(const WindowContext& context, TRV_HbkReport* report)
{
    TRV_HsmPreviewDlg window(DialogParent(context), context.Config, context.UserConfig, context.Profile, nullptr,
                             nullptr, static_cast<TRV_HsmReport*>(report), 0);
    window.SetExecuteOffered(0);
    window.UpdateDialog();
    RunPlaced(context, window);
    return 1;
}

// A stored change monitor report, no task: the changes as recorded.
int RunChangeMonitor(const WindowContext& context, TRV_HbkReport* report)
{
    TRV_MonProcessDlg window(DialogParent(context), context.Config, context.UserConfig, context.Profile, nullptr,
                             nullptr, static_cast<TRV_MonReport*>(report), 0);
    if (!window.UpdateDialog())
        return 0;
    RunPlaced(context, window);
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

int TRV_ResultWindowOpener::HasWindow(uint32_t reportType)
{
    return FindRow(reportType) ? 1 : 0;
}

int TRV_ResultWindowOpener::OpenReportFile(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                           TRV_ConfigObj* profile, TRV_SearchRuleSet* ruleSet, const char* path,
                                           int quiet)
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
    WindowContext context{parent, 0, config, userConfig, profile, ruleSet, nullptr};
    if (!row->Run(context, report.get())) {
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
    WindowContext context{window.Parent, window.Detached, window.Config, window.UserConfig,
                          window.Params, window.RuleSet, &place};
    if (!row->Run(context, report)) {
        TRV_GuiPrompt::Message(window.Parent, QMessageBox::Information, "Message", row->EmptyText);
        return 0;
    }
    return 1;
}
