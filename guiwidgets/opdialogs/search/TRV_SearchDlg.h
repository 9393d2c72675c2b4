// The file search launch dialog: the search criteria as rule rows (the
// first row adds rows, every other deletes itself), how the rules combine,
// the inputs (and, for a saved command, their mode), "Options" for the
// search options dialog, and Search or Save. Works on a copy of the
// caller's TRV_SearchOperation, written back by UpdateSearchOperation.
// GUI thread only.
#pragma once

#include <memory>

#include "containers/TRV_List.h"
#include "opdialogs/TRV_LaunchDlg.h"

class TRV_SearchOperation;
class TRV_SearchRuleControlEx;

class TRV_SearchDlg : public TRV_LaunchDlg {
    Q_OBJECT

public:
    TRV_SearchDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                  TRV_SearchOperation* operation, TRV_List<unsigned long>* inputDirs,
                  TRV_List<unsigned long>* inputFiles, int edit);
    ~TRV_SearchDlg() override;

    int FillDialog();
    // 0 when a rule row cannot give its rule (the operation then keeps
    // its rules and inputs).
    int UpdateSearchOperation();
    TRV_SearchRuleControlEx* DoAddRuleControl();

    const TRV_List<TRV_SearchRuleControlEx*>* GetRuleRows() const { return &m_Rows; }
    QComboBox* GetMatchBox() const { return m_MatchBox; }
    TRV_SearchOperation* GetWorkingOperation() const { return m_Working.get(); }

public slots:
    void AdvancedOptions() override;
    void AddRuleControl();
    void DeleteRuleControl(int id);
    void DoDeleteRuleControl();

protected:
    int InitSearchControls();
    int ValidateRuleList();
    int UpdateGeometry();
    int DeleteAllSearchControls();
    int ValidateMore() override { return ValidateRuleList(); }

private:
    int m_SeparatorHeight = 10;
    TRV_List<TRV_SearchRuleControlEx*> m_Rows;
    int m_NextRowId = 0;
    int m_PendingDelete = -1;
    QComboBox* m_MatchBox;
    TRV_SearchOperation* m_Operation;
    std::unique_ptr<TRV_SearchOperation> m_Working;
};
