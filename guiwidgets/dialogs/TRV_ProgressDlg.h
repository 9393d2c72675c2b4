// A modal progress dialog that polls a worker (a TRV_ProgressObj, not owned)
// every 200 ms until it ends: its status line, a progress bar (or a line) and
// one button. TRV_ProgressDlg starts with a disabled "Close" that becomes
// usable when the worker ends; TRV_ProgressDlgEx starts with "Cancel" whose
// text turns into "Close". The caller starts the worker, constructs the
// dialog, calls StartProcess, then exec(), and reads the worker afterwards;
// exec() gives Accepted only through auto-close or CloseDialog on a
// successful worker. The dialog never stops the worker. GUI thread only.
#pragma once

#include <QDialog>

#include "core/TRV_Object.h"

class QVBoxLayout;
class TRV_ProgressBar;
class TRV_ProgressObj;
class TRV_StatusLabel;
class TRV_ToolButton;

class TRV_ProgressDlg : public QDialog, public TRV_Object {
    Q_OBJECT
public:
    TRV_ProgressDlg(QWidget* parent, TRV_ProgressObj* worker, int autoClose, int progressBar);

    // Starts the 200 ms poll; 0 (reported) when no timer can be had.
    int StartProcess();

    TRV_StatusLabel* GetStatusLabel() const { return m_Status; }
    TRV_ProgressBar* GetProgressBar() const { return m_Progress; }
    TRV_ToolButton* GetButton() const { return m_Button; }
    int IsPolling() const { return m_TimerId != 0; }

public slots:
    // Accepts when the worker succeeded, else rejects.
    void CloseDialog();

protected:
    // The Ex form: "Cancel" first, "Close" after the end.
    TRV_ProgressDlg(QWidget* parent, TRV_ProgressObj* worker, int autoClose, int progressBar, int cancelButton);
    void timerEvent(QTimerEvent* event) override;

private:
    void ShowWorkerStatus();
    void WorkerEnded();

    int m_TimerId = 0;
    int m_AutoClose;
    TRV_ProgressObj* m_Worker;
    QVBoxLayout* m_Layout;
    TRV_StatusLabel* m_Status;
    TRV_ProgressBar* m_Progress = nullptr;
    TRV_ToolButton* m_Button;
    int m_CancelButton;
};

class TRV_ProgressDlgEx : public TRV_ProgressDlg {
    Q_OBJECT
public:
    TRV_ProgressDlgEx(QWidget* parent, TRV_ProgressObj* worker, int autoClose, int progressBar)
        : TRV_ProgressDlg(parent, worker, autoClose, progressBar, 1)
    {
    }
};
