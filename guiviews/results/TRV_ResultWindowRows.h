// TRV_ResultWindowRows: how a result window becomes a row of
// TRV_ResultWindowOpener. Each window's folder registers its own row from a
// file beside the window ("TRV_<Window>Registrar.cpp") with a static
// TRV_ResultWindowRegistrar, so that the opener includes no window and a
// window opens another through the opener alone, never by its class. A row
// is its report type, the run of its window over a loaded report (built
// here from the window's constructor form and fill), the message for a
// report with nothing to show and the open of its window over what another
// window hands over (TRV_ResultWindowCall). GUI thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>

#include "results/TRV_ResultWindowOpener.h"

class QWidget;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_HbkReport;
class TRV_SearchRuleSet;

// What a row's window is built and run with.
struct TRV_ResultWindowContext {
    // The caller's window; Detached makes the result window a top-level one.
    QWidget* Parent;
    int Detached;
    TRV_HbkConfig* Config;
    TRV_HbkConfigUser* UserConfig;
    TRV_ConfigObj* Profile;
    TRV_SearchRuleSet* RuleSet;
    // Places the built window before it runs (may be null or empty).
    const std::function<void(QWidget*)>* Place;
    // Modeless: what the window keeps and whom it is handed to (null:
    // the window runs modally).
    const TRV_ResultWindowOwner* Owner = nullptr;
    std::shared_ptr<void> Keep;
};

// Runs the window over a loaded report; 0 when the report has nothing to
// show (the message is the row's).
using TRV_ResultWindowRun = int (*)(const TRV_ResultWindowContext& context, TRV_HbkReport* report);
// Runs the window modally over what another window hands over, as that
// window built it so far: 1 when it ran.
using TRV_ResultWindowOpen = int (*)(const TRV_ResultWindowCall& call);

struct TRV_ResultWindowRow {
    uint32_t ReportType;
    TRV_ResultWindowRun Run;
    const char* EmptyText;
    TRV_ResultWindowOpen Open;
};

// Registers a row when the library is loaded (one static object per row).
class TRV_ResultWindowRegistrar {
public:
    explicit TRV_ResultWindowRegistrar(const TRV_ResultWindowRow& row) { TRV_ResultWindowOpener::Register(row); }
};

namespace TRV_ResultWindowRows {

// The parent of a window that is no result frame: none when detached.
inline QWidget* DialogParent(const TRV_ResultWindowContext& context)
{
    return context.Detached ? nullptr : context.Parent;
}

// The context of an open over what a window hands over: modal, beside that
// window, placed nowhere.
inline TRV_ResultWindowContext CallContext(const TRV_ResultWindowCall& call)
{
    return {call.Parent, 0, call.Config, call.UserConfig, call.Profile, call.RuleSet, nullptr, nullptr, {}};
}

// Runs the built window, placed first where the caller asked: modally, then
// destroyed; or, for an owner, shown beside the owner's window.
template <class Window>
void RunPlaced(const TRV_ResultWindowContext& context, std::unique_ptr<Window> window)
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
std::unique_ptr<Window> BuildWindow(const TRV_ResultWindowContext& context, Report* report)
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
int RunWindow(const TRV_ResultWindowContext& context, TRV_HbkReport* loaded)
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

// The row's open over the report another window hands over: built and
// filled as the row's run does, with no check of the report before (the
// window that ran the operation shows what it got), modally beside that
// window.
template <class Window, class Report, Build How, Fill With>
int OpenOverReport(const TRV_ResultWindowCall& call)
{
    return RunWindow<Window, Report, How, With>(CallContext(call), call.Report);
}

// The row of a window that another opens over its report as the row's run
// builds and fills it: one list of the window's forms for both.
template <class Window, class Report, Build How, Fill With, ReportShows<Report> Shows = nullptr>
TRV_ResultWindowRow ReportRow(uint32_t reportType, const char* emptyText)
{
    return {reportType, &RunWindow<Window, Report, How, With, Shows>, emptyText,
            &OpenOverReport<Window, Report, How, With>};
}

}  // namespace TRV_ResultWindowRows
