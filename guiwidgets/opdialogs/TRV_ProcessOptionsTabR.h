// The page "Error Handling" of the process options: how often and after
// what delay a failed file is retried, and how many tasks may wait in the
// operation's queue. GUI thread only.
#pragma once

#include "opdialogs/TRV_ProcessOptionsTab.h"

class QGridLayout;
class QSpinBox;
class TRV_HbkConfig;

class TRV_ProcessOptionsTabR : public TRV_ProcessOptionsTab {
public:
    TRV_ProcessOptionsTabR(QWidget* parent, TRV_HbkConfig* config);

    int FillTab(TRV_ProcessOptions* options) override;
    int GetData(TRV_ProcessOptions* options) override;

    QSpinBox* GetRetryCountBox() const { return m_RetryCountBox; }
    QSpinBox* GetRetryDelayBox() const { return m_RetryDelayBox; }
    QSpinBox* GetPendingBox() const { return m_PendingBox; }

private:
    QGridLayout* m_Layout;
    QSpinBox* m_RetryCountBox;
    QSpinBox* m_RetryDelayBox;
    QSpinBox* m_PendingBox;
};
