// The quick file search "Search Files": the rule rows of a rule rows dialog
// over the rule list of a search operation, with "Match Any Rule" or "Match
// All Rules" and the operation's full search options. The rows offer no kinds that read file contents, run programs
// or check permissions. The result windows open it on a fresh operation and
// search their report data with it after Accepted; the operation and the
// configurations are borrowed. GUI thread only.
#pragma once

#include "ruleeditors/TRV_SearchRulesDialog.h"

class TRV_ConfigObj;
class TRV_SearchOperation;

class TRV_FindDialog : public TRV_SearchRulesDialog {
    Q_OBJECT

public:
    TRV_FindDialog(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* params,
                   TRV_SearchOperation* operation, const char* title);

    // Shows the operation's rule list in the rows.
    int FillDialog();
    // Rebuilds the operation's rule list from the rows.
    int GetSearchData();

    TRV_ToolButton* GetOptionsButton() const { return m_OptionsButton; }

public slots:
    // The full search options of the operation, written into it when
    // their dialog is accepted.
    void AdvancedOptions();

private:
    TRV_ConfigObj* m_Params;
    TRV_SearchOperation* m_Operation;
    TRV_ToolButton* m_OptionsButton = nullptr;
};
