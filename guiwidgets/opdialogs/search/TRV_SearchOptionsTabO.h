// The Advanced page of the file search options: performance and directory
// scanning modes, thread counts, and how much text around a match is kept
// as matching data. GUI thread only.
#pragma once

#include <memory>

#include "opdialogs/TRV_ScanOptionsRows.h"
#include "opdialogs/search/TRV_SearchOptionsTab.h"

class QComboBox;
class QGridLayout;
class QSpinBox;
class TRV_HbkConfig;
class TRV_HbkConfigUser;

class TRV_SearchOptionsTabO : public TRV_SearchOptionsTab {
public:
    TRV_SearchOptionsTabO(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig);

    int FillTab(TRV_SearchOperation* operation) override;
    int UpdateOperation(TRV_SearchOperation* operation) override;

    QComboBox* GetPerfModeBox() const { return m_Scan->GetPerfModeBox(); }
    QComboBox* GetScanModeBox() const { return m_Scan->GetScanModeBox(); }
    QSpinBox* GetScanThreadsBox() const { return m_Scan->GetScanThreadsBox(); }
    QSpinBox* GetThreadsBox() const { return m_Scan->GetThreadsBox(); }
    QSpinBox* GetPrefixBox() const { return m_Prefix; }
    QSpinBox* GetSuffixBox() const { return m_Suffix; }

private:
    [[maybe_unused]] TRV_HbkConfig* m_Config;
    [[maybe_unused]] TRV_HbkConfigUser* m_UserConfig;
    QGridLayout* m_Layout;
    std::unique_ptr<TRV_ScanOptionsRows> m_Scan;
    QSpinBox* m_Prefix;
    QSpinBox* m_Suffix;
};
