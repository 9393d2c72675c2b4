// The modal wait window over a background worker: the worker's status line,
// four figures (operation, total files, total space, elapsed time) and a
// progress bar, polled every 100 ms. It closes itself when the worker
// completes; a failed, cancelled or aborted worker leaves it open with
// "Close". The caller owns the worker, starts it before and reads its status
// (and stops it when still running) after exec(). GUI thread only.
#pragma once

#include <QDialog>

#include <cstdint>

#include "core/TRV_Object.h"

class QTimerEvent;
class QTreeWidget;
class QVBoxLayout;
class TRV_ProgressBar;
class TRV_ProgressObj;
class TRV_StatusLabel;
class TRV_ToolButton;

class TRV_HbkProgressDlg : public QDialog, public TRV_Object {
    Q_OBJECT

public:
    TRV_HbkProgressDlg(QWidget* parent, TRV_ProgressObj* worker);
    ~TRV_HbkProgressDlg() override;

    // Adds the four figure rows and starts the poll. 0 (logged) when the
    // timer cannot be started: the caller then does not run the dialog.
    int StartProcess();
    int InitStatusView();
    int AddStatusItem(int kind, const char* icon, const char* name);
    // Column 2 of every row from the worker, by the row's kind. 1.
    int UpdateStatusView();

    TRV_StatusLabel* GetStatusLabel() const { return m_Status; }
    QTreeWidget* GetStatusView() const { return m_View; }
    TRV_ProgressBar* GetProgressBar() const { return m_Progress; }
    TRV_ToolButton* GetButton() const { return m_Button; }
    int IsPolling() const { return m_TimerId != 0; }

public slots:
    // Accepted only when the worker completed.
    void CloseDialog();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void Finish(const char* title, int progress);

    TRV_ProgressObj* m_Worker;
    int m_TimerId = 0;
    QVBoxLayout* m_Layout;
    TRV_StatusLabel* m_Status;
    QTreeWidget* m_View;
    TRV_ProgressBar* m_Progress;
    TRV_ToolButton* m_Button;
};
