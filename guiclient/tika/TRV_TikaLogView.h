// The debug log of a text-extraction service or of one of its servers,
// inside the text-extraction status dialogs: the messages the owner fetched,
// at most 500 rows, with a copy in a log of its own that its context menu
// saves as a text file or clears (asking the owner, through ClearLog, to
// clear the remote log).
#pragma once

#include <cstdint>
#include <memory>

#include <QTreeWidget>

#include "core/TRV_Object.h"

class TRV_TikaLog;
struct tagTRV_ERROR_DESCR;

class TRV_TikaLogView : public QTreeWidget, public TRV_Object {
    Q_OBJECT

public:
    explicit TRV_TikaLogView(QWidget* parent);
    ~TRV_TikaLogView() override;
    TRV_TikaLogView(const TRV_TikaLogView&) = delete;
    TRV_TikaLogView& operator=(const TRV_TikaLogView&) = delete;

    int AddMessage(const tagTRV_ERROR_DESCR* record, uint32_t id);
    // Appends every message; the caller's last-message id becomes the log's
    // last (unchanged for an empty log). 1.
    int UpdateLog(TRV_TikaLog* log, uint32_t* lastMessageId);
    int ResetLog();
    TRV_TikaLog* GetMessageLog() const { return m_Log.get(); }

signals:
    void ClearLog();

public slots:
    void SaveLogFile();
    void ClearAll();

private:
    std::unique_ptr<TRV_TikaLog> m_Log;
};
