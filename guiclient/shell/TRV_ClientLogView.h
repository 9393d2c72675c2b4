// The main window's view of the connected server's debug log: the messages
// the poll fetched, oldest first, at most 1000 rows, with a copy in a message
// log of its own; its context menu saves that copy as a text file or clears
// the view (and asks its owner, through ClearLog, to clear the server's log).
// Messages of different server sessions are never mixed. GUI thread only.
#pragma once

#include <cstdint>
#include <memory>

#include <QTreeWidget>

#include "core/TRV_Object.h"

class TRV_HbkConfigUser;
class TRV_HbkLog;
struct tagTRV_ERROR_DESCR;

class TRV_ClientLogView : public QTreeWidget, public TRV_Object {
    Q_OBJECT

public:
    TRV_ClientLogView(QWidget* parent, TRV_HbkConfigUser* userConfig);
    ~TRV_ClientLogView() override;
    TRV_ClientLogView(const TRV_ClientLogView&) = delete;
    TRV_ClientLogView& operator=(const TRV_ClientLogView&) = delete;

    int AddMessage(const tagTRV_ERROR_DESCR* record, uint32_t id);
    // Appends every message of the log; a new session id clears the view
    // first. The caller's last-message id becomes the log's last. 1.
    int UpdateLog(TRV_HbkLog* log, uint32_t sessionId, uint32_t* lastMessageId);
    int ResetLog();
    TRV_HbkLog* GetMessageLog() const { return m_Log.get(); }
    uint32_t GetSessionId() const { return m_SessionId; }

    // The level's icon: debug, information, warning, error.
    static const char* LevelIcon(uint32_t level);

signals:
    void ClearLog();

public slots:
    void ClearAll();
    void SaveTextReport();

private:
    std::unique_ptr<TRV_HbkLog> m_Log;
    uint32_t m_SessionId = 0xFFFFFFFFu;
};
