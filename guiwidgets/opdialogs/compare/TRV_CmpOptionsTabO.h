// The Advanced page of the directory compare options: the default report
// title, how many changes the report keeps, how many threads compare files
// and how fast, and how file contents are compared. Nothing to validate.
// GUI thread only.
#pragma once

#include <cstdint>

#include "opdialogs/compare/TRV_CmpOptionsTab.h"

class QComboBox;
class QGridLayout;
class QLineEdit;
class QSpinBox;
class TRV_HbkConfig;
class TRV_HbkConfigUser;

class TRV_CmpOptionsTabO : public TRV_CmpOptionsTab {
public:
    TRV_CmpOptionsTabO(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig);

    int FillTab(TRV_CmpOperation* operation) override;
    // A compare mode box without a choice stores SHA-256 (0). 1.
    int UpdateOperation(TRV_CmpOperation* operation) override;

    QLineEdit* GetTitleEdit() const { return m_TitleEdit; }
    QSpinBox* GetMaxChangeBox() const { return m_MaxChangeBox; }
    QSpinBox* GetThreadsBox() const { return m_ThreadsBox; }

    // The page offers the stream count's row up to as many compare threads
    // as the integrity options allow.
    static constexpr uint32_t kMaxThreads = 16;
    QComboBox* GetPerfModeBox() const { return m_PerfModeBox; }
    QComboBox* GetCompareModeBox() const { return m_CompareModeBox; }

private:
    [[maybe_unused]] TRV_HbkConfig* m_Config;
    [[maybe_unused]] TRV_HbkConfigUser* m_UserConfig;
    QGridLayout* m_Layout;
    QLineEdit* m_TitleEdit;
    QSpinBox* m_MaxChangeBox;
    QSpinBox* m_ThreadsBox;
    QComboBox* m_PerfModeBox;
    QComboBox* m_CompareModeBox;
};
