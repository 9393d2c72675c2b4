// The window that follows a network search while it runs and shows its
// message log: status line, the log as a list, an optional progress bar,
// "Save Log ..." and "Cancel"/"Close". It polls the caller's search every
// 200 ms once StartProcess ran, and closes itself with Accepted when the
// search completes and the caller asked for that. Built with both flags 0
// over an ended search and filled once by UpdateDialog it is the log
// viewer. The search stays the caller's. GUI thread only, run modally.
#pragma once

#include <QDialog>

#include <cstdint>

#include "core/TRV_Object.h"

class QLabel;
class QTreeWidget;
class TRV_NetEnumLog;
class TRV_NetEnumManager;
class TRV_ProgressBar;
class TRV_StatusLabelEx;
class TRV_ToolButton;
struct tagTRV_NET_ENUM_MESSAGE;

class TRV_NetEnumDlg : public QDialog, public TRV_Object {
    Q_OBJECT

public:
    TRV_NetEnumDlg(QWidget* parent, TRV_NetEnumManager* manager, int progressBar, int acceptWhenCompleted);
    ~TRV_NetEnumDlg() override;

    int StartProcess();
    int UpdateDialog();
    int AddLogMessage(tagTRV_NET_ENUM_MESSAGE* message);
    int UpdateLogView();

    QTreeWidget* GetLogView() const { return m_LogView; }
    TRV_StatusLabelEx* GetStatusLabel() const { return m_StatusLabel; }
    QLabel* GetCountersLabel() const { return m_Counters; }
    TRV_ToolButton* GetSaveButton() const { return m_SaveButton; }
    TRV_ToolButton* GetCloseButton() const { return m_CloseButton; }
    TRV_ProgressBar* GetProgressBar() const { return m_ProgressBar; }
    int GetTimerId() const { return m_TimerId; }

public slots:
    void CloseDialog();
    void SaveLog();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    void SetFinalTitle(uint32_t status);

    TRV_NetEnumManager* m_Manager;
    TRV_NetEnumLog* m_Log;
    int m_AcceptWhenCompleted;
    int m_TimerId = -1;
    int64_t m_LastMessageId = -1;
    int64_t m_LastStatus = -1;
    TRV_StatusLabelEx* m_StatusLabel;
    QTreeWidget* m_LogView;
    TRV_ProgressBar* m_ProgressBar = nullptr;
    TRV_ToolButton* m_SaveButton;
    QLabel* m_Counters;
    TRV_ToolButton* m_CloseButton;
};
