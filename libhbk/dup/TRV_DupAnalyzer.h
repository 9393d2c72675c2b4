// TRV_DupAnalyzer: applies a duplicate operation's action list to a
// finished duplicate report. For each set the first action that matches
// (an original found by its mode, and the set's files passing its select
// rules) makes its original the set's original, selects every other file
// and stores its action type and value in the set; a set no action matches
// keeps no selection. Runs on the caller's thread after the search; keeps
// no state between calls (the three configuration pointers are not owned).
#pragma once

#include "core/TRV_Object.h"

class TRV_ConfigObj;
class TRV_DupAction;
class TRV_DupFile;
class TRV_DupOperation;
class TRV_DupReport;
class TRV_DupSet;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_HbkPathHash;

class TRV_DupAnalyzer : public TRV_Object {
public:
    TRV_DupAnalyzer(TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile);
    TRV_DupAnalyzer(const TRV_DupAnalyzer&) = default;
    TRV_DupAnalyzer& operator=(const TRV_DupAnalyzer&) = default;
    ~TRV_DupAnalyzer() override;

    // 1, or 0 when an action cannot be initialised (the report unchanged).
    int AnalyzeDuplicates(TRV_DupOperation* operation, TRV_DupReport* report);

protected:
    int ActionMatchSet(const TRV_HbkPathHash* paths, TRV_DupAction* action, TRV_DupSet* set, TRV_DupFile** original);
    // Mode 0 the oldest file, 1 the newest, 2 the first file inside the
    // action's directory (whole path components, compared byte for byte).
    int MatchOriginal(const TRV_HbkPathHash* paths, TRV_DupAction* action, TRV_DupSet* set, TRV_DupFile** original);
    // The file as it is on disk now passes the action's select rules.
    int MatchFile(const TRV_HbkPathHash* paths, TRV_DupAction* action, const TRV_DupFile* file);
    int ApplyActionToSet(TRV_DupAction* action, TRV_DupSet* set, TRV_DupFile* original);

private:
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Profile;
};
