// TRV_ResultWindowOpener: the one map from a report type to its result
// window, one row per type (its window and the text said when a report has
// nothing to show). It opens a native report file (".qrp") in the window
// of its type - reads the file's type, builds and loads the engine report,
// runs the window modally and frees both afterwards, or, for an owner,
// shows it modeless beside the owner's window - and runs the window over a
// report loaded elsewhere: the client's "Open Report File" command, the
// report viewers, the task results, the reports browser and the report
// database window all open reports through it. A result window opens
// another through it too (OpenWindow), never by its class. The rows are
// registered by the windows' folders (TRV_ResultWindowRows.h); the opener
// includes no window. GUI thread only.
#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QDialog;
class QWidget;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_HbkReport;
class TRV_SearchRuleSet;
struct TRV_ResultWindowRow;
struct tagTRV_STORED_REPORT_WINDOW;
template <typename T>
class TRV_List;

// The owner of a modeless result window: the window keeps Keep (the files
// and objects it reads) until it is destroyed, and is handed to Opened once
// shown; it deletes itself when closed.
struct TRV_ResultWindowOwner {
    std::shared_ptr<void> Keep;
    std::function<void(QWidget*)> Opened;
};

// The engine a window hands to the window it opens, kept with its class:
// As<T>() gives it back only as the class it was handed as (nullptr for
// another class, and when none was handed), so a row that reads another
// engine than the calling window handed finds none instead of misreading
// memory.
class TRV_ResultWindowEngine {
public:
    TRV_ResultWindowEngine() = default;
    template <class Engine>
    explicit TRV_ResultWindowEngine(Engine* engine) : m_Engine(engine)
    {
    }
    template <class Engine>
    Engine* As() const
    {
        Engine* const* held = std::any_cast<Engine*>(&m_Engine);
        return held ? *held : nullptr;
    }
    bool IsEmpty() const { return !m_Engine.has_value(); }

private:
    std::any m_Engine;
};

// What a window hands to the window it opens: itself as the parent, its
// configuration objects, profile and rule set, and what the opened window
// shows - the report the caller's operation made, the engine that ran it
// (of the class the row of the type knows: the hash signatures' manager) or
// the files the caller selected (the compare kind: two files compared).
struct TRV_ResultWindowCall {
    QWidget* Parent;
    TRV_HbkConfig* Config;
    TRV_HbkConfigUser* UserConfig;
    TRV_ConfigObj* Profile;
    TRV_SearchRuleSet* RuleSet;
    TRV_HbkReport* Report = nullptr;
    TRV_ResultWindowEngine Engine = {};
    TRV_List<unsigned long>* Files = nullptr;
};

class TRV_ResultWindowOpener {
public:
    // Shows the file's report; a file that cannot be read, a type without
    // a window or a report without results is said in a message box
    // (quiet: nothing is said, the caller decides). 1 when a window was
    // shown. With an owner the window stands modeless beside the parent and
    // the call returns once it is shown.
    static int OpenReportFile(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                              TRV_ConfigObj* profile, TRV_SearchRuleSet* ruleSet, const char* path, int quiet = 0,
                              const TRV_ResultWindowOwner* owner = nullptr);
    // Runs the result window of the type modally over a loaded report (a
    // detached window when asked: no parent); place, when given, positions
    // the window before it runs. A report without results is said in a
    // message box (0); a type without a window shows the report's
    // properties (0). The report stays the caller's.
    static int ShowReport(const tagTRV_STORED_REPORT_WINDOW& window, uint32_t reportType, TRV_HbkReport* report,
                          const std::function<void(QWidget*)>& place = {});
    // Shows the built window modeless: it keeps the owner's Keep until it
    // is destroyed (after its own destructor ran), deletes itself when it
    // closes or ends, and goes to the owner's Opened.
    static void ShowModeless(QDialog* window, const TRV_ResultWindowOwner& owner);
    // Runs the window of the type modally beside the calling window over
    // what it hands over, built and filled as the row's run builds it, with
    // no check of the report before and nothing said (the caller says what
    // it wants to); the window's own fill may still refuse to run. 1 when it
    // ran; a type without a row is reported (0).
    static int OpenWindow(uint32_t reportType, const TRV_ResultWindowCall& call);
    // Adds a row (TRV_ResultWindowRegistrar, when the library is loaded); a
    // second row of a type is refused (0, reported).
    static int Register(const TRV_ResultWindowRow& row);
    // 1 when the report type has a window.
    static int HasWindow(uint32_t reportType);
    // The report types that have a window, in the order of their numbers.
    static std::vector<uint32_t> WindowTypes();
};
