// The registry of report classes by report type code, through which the
// report manager creates an empty report object for a stored or imported
// file without knowing the engines. Each engine registers its own report
// class, usually by a static TRV_HbkReportRegistrar object in a file beside
// the class ("TRV_<Class>Registrar.cpp"), so that loading the library that
// holds the class registers it. Thread-safe; registrations live until the
// program ends.
//
// Beside its creator a report type may register report-store hooks
// (TRV_HbkReportHooks): what the report displays and the report database
// analyses of reportstore/ do with a report of that type. reportstore/
// includes no engine folder; it reaches the engines' report classes only
// through these hooks.
#pragma once

#include <cstdint>
#include <functional>
#include <new>
#include <vector>

class TRV_ConfigObj;
class TRV_HbkCategories;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_HbkReport;
class TRV_HbkReportDisplay;
class TRV_SqlManager;
class TRV_SqlReportInfo;

// Makes a new, empty report object on the three objects (product
// configuration, user configuration, profile), or null when it cannot be
// allocated. The caller owns the result and checks its valid flag.
using TRV_HbkReportCreator = TRV_HbkReport* (*)(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                                                 TRV_ConfigObj* profile);

// Registers the creator of a report type. Registering the same creator
// again is 1; another creator for a type already taken is refused (0,
// reported), as is a null creator.
int TRV_HbkRegisterReportCreator(uint32_t reportType, TRV_HbkReportCreator creator);
// The creator of a report type, or null when none is registered.
TRV_HbkReportCreator TRV_HbkFindReportCreator(uint32_t reportType);

// One directory of a report for TRV_HbkReportHooks::Directories: the
// report's host, the name of the directory's owner (null when unknown), its
// full path, and the bytes and files in it and below. Returning 0 skips the
// directory's subdirectories.
using TRV_HbkDirectoryVisit = std::function<int(const char* hostName, const char* ownerName, const char* path,
                                                uint64_t space, uint32_t files)>;

// The report-store hooks of one report type. The report store knows the
// engines' report classes by name only, so a report object passes through
// a hook as void*: always an object of the class registered for that type,
// made by that type's hooks or handed in typed by the report store's
// caller; the hook casts it back with static_cast<Class*>. A type sets the
// hooks its reports offer and leaves the others null; the report store
// reports a request for a hook that is not there and fails it. Hooks run in
// the caller's thread.
struct TRV_HbkReportHooks {
    // Report display: the category set of the report in the display's
    // filter mode and the sort mode, made by display->GetCategories with a
    // result classifier of the display's configuration, profile and rule
    // set as the type needs. 1 or 0, as that call.
    int (*Categories)(TRV_HbkReportDisplay* display, void* report, uint32_t sortMode,
                      TRV_HbkCategories** categories) = nullptr;
    // Top directories: visits every directory of the report below its root,
    // parents before their subdirectories, in the report's order. 1.
    int (*Directories)(void* report, const TRV_HbkDirectoryVisit& visit) = nullptr;
    // Report database analyses: new report objects of the three objects,
    // one per row in the same order, filled with what the analyses need of
    // the stored reports (the type's own choice, e.g. directory trees and
    // owners, or the results without the files). 1 with the objects added
    // to *reports (the caller frees them with Free); 0 (reported by the
    // hook or the report) with nothing added.
    int (*LoadForAnalysis)(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                           TRV_SqlManager* manager, const std::vector<const TRV_SqlReportInfo*>& rows,
                           std::vector<void*>* reports) = nullptr;
    // The name under which the analyses merge reports of one kind into one
    // (empty: never merged), and the merge of a report into another of the
    // same name (1 or 0). Both or neither.
    const char* (*GroupName)(const void* report) = nullptr;
    int (*Merge)(void* into, const void* report) = nullptr;
    // Deletes a report object of the type. Filled in by TRV_HbkReportRegistrar.
    void (*Free)(void* report) = nullptr;
};

// Registers the hooks of a report type. The same hooks again are 1; other
// hooks for a type already taken, hooks without Free, or GroupName without
// Merge or the reverse are refused (0, reported).
int TRV_HbkRegisterReportHooks(uint32_t reportType, const TRV_HbkReportHooks& hooks);
// The hooks of a report type, or null when none are registered (the
// result stays valid until the program ends).
const TRV_HbkReportHooks* TRV_HbkFindReportHooks(uint32_t reportType);

// The hooks of a report type when they hold the hook (a member of
// TRV_HbkReportHooks); else null, reported in the caller's name.
template <typename Hook>
const TRV_HbkReportHooks* TRV_HbkNeedReportHook(uint32_t reportType, Hook TRV_HbkReportHooks::*hook,
                                                const char* caller);
// Reports that a report type lacks a hook its caller needs.
void TRV_HbkReportMissingHook(uint32_t reportType, const char* caller);

// Registers the report class T (constructor (config, user config, profile))
// under a report type when the object is constructed, with the report-store
// hooks the class offers (Free is filled in here).
template <typename T>
class TRV_HbkReportRegistrar {
public:
    explicit TRV_HbkReportRegistrar(uint32_t reportType, TRV_HbkReportHooks hooks = {})
    {
        hooks.Free = &Free;
        m_Registered = TRV_HbkRegisterReportCreator(reportType, &Create) && TRV_HbkRegisterReportHooks(reportType, hooks);
    }
    int IsRegistered() const { return m_Registered; }

private:
    static TRV_HbkReport* Create(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile)
    {
        return new (std::nothrow) T(config, userConfig, profile);
    }
    static void Free(void* report) { delete static_cast<T*>(report); }

    int m_Registered = 0;
};

template <typename Hook>
const TRV_HbkReportHooks* TRV_HbkNeedReportHook(uint32_t reportType, Hook TRV_HbkReportHooks::*hook,
                                                const char* caller)
{
    const TRV_HbkReportHooks* hooks = TRV_HbkFindReportHooks(reportType);
    if (hooks && hooks->*hook)
        return hooks;
    TRV_HbkReportMissingHook(reportType, caller);
    return nullptr;
}
