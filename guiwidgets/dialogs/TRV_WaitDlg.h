// A wait box that a window shows (without an event loop of its own) around a
// long step it runs on the GUI thread: a status line, optionally a progress
// bar the caller moves and a Cancel button that sets an event (not owned).
// Callers create it, set a status, show() it, work, then close() and delete
// it. GUI thread only.
#pragma once

#include <QDialog>

#include "core/TRV_Object.h"

class TRV_Event;
class TRV_ProgressBar;
class TRV_StatusLabel;
class TRV_ToolButton;

class TRV_WaitDlg : public QDialog, public TRV_Object {
    Q_OBJECT
public:
    TRV_WaitDlg(QWidget* parent, const char* title, unsigned long fontSize, int progressBar, TRV_Event* cancelEvent);

    void SetStatusString(unsigned long code, const char* text);
    // Moves the bar when the dialog has one. 1.
    int SetProgress(unsigned long percent);

    TRV_StatusLabel* GetStatusLabel() const { return m_Status; }
    TRV_ProgressBar* GetProgressBar() const { return m_Progress; }
    TRV_ToolButton* GetCancelButton() const { return m_Cancel; }

public slots:
    // Disables Cancel and sets the cancel event.
    void CancelProcess();

private:
    TRV_StatusLabel* m_Status;
    TRV_ProgressBar* m_Progress = nullptr;
    TRV_Event* m_CancelEvent;
    TRV_ToolButton* m_Cancel = nullptr;
};
