// The question a result view asks before it lists more than 10000 items:
// how many of them to show, the top N (10 to 100000, 10000 at first) or
// all. The caller runs it modally, takes the limit whatever the dialog's
// result (closing it counts as "Show") and lists at most that many.
// GUI thread only.
#pragma once

#include <QDialog>

#include <cstdint>

#include "core/TRV_Object.h"

class QComboBox;
class QSpinBox;
class TRV_StatusLabel;
class TRV_ToolButton;

// The limit that shows every item.
constexpr uint32_t TRV_VIEW_LIMIT_ALL = UINT32_MAX;
// Views with more items than this ask first.
constexpr uint64_t TRV_VIEW_LIMIT_ASK_ABOVE = 10000;

// How many of a view's items to list: every one up to
// TRV_VIEW_LIMIT_ASK_ABOVE; for more, the user's answer to the dialog (run
// modally; closing it counts as "Show").
uint32_t TRV_AskViewLimit(QWidget* parent, uint64_t itemCount);

class TRV_ViewLimitDlg : public QDialog, public TRV_Object {
    Q_OBJECT

public:
    TRV_ViewLimitDlg(QWidget* parent, long itemCount);

    // The spin box's count, or TRV_VIEW_LIMIT_ALL with "Show All". 1.
    int GetViewLimit(uint32_t* limit) const;

    QComboBox* GetModeBox() const { return m_Mode; }
    QSpinBox* GetCountBox() const { return m_Count; }
    TRV_ToolButton* GetShowButton() const { return m_Show; }
    TRV_StatusLabel* GetStatusLabel() const { return m_Status; }

public slots:
    void DisplayModeChanged(int index);

private:
    TRV_StatusLabel* m_Status;
    QComboBox* m_Mode;
    QSpinBox* m_Count;
    TRV_ToolButton* m_Show;
};
