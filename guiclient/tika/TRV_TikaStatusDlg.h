// One text-extraction service watched directly over its control protocol:
// its Java Tika servers with their state, memory, traffic, I/O rate and up
// time, and the service's debug log, polled once a second through a
// connection the caller owns. A double click opens the server's own dialog.
#pragma once

#include <cstdint>

#include <QDialog>

class QTreeWidgetItem;
class TRV_ConfigObj;
class TRV_StatusLabel;
class TRV_TikaInterface;
class TRV_TikaLogView;
class TRV_TikaServersView;
class TRV_TikaService;

class TRV_TikaStatusDlg : public QDialog {
    Q_OBJECT

public:
    TRV_TikaStatusDlg(QWidget* parent, TRV_TikaService* service, TRV_TikaInterface* connection);
    ~TRV_TikaStatusDlg() override;

    int Init();
    int UpdateStatus();
    void RaiseBusy() { ++m_Busy; }
    void LowerBusy()
    {
        if (m_Busy > 0)
            --m_Busy;
    }
    int GetBusy() const { return m_Busy; }
    TRV_TikaServersView* GetServersView() const { return m_View; }
    TRV_TikaLogView* GetLogView() const { return m_Log; }
    TRV_StatusLabel* GetStatusLabel() const { return m_Status; }

    // The state text and status-line code of a server's process status.
    static const char* ServerStateText(uint32_t status);
    static uint32_t ServerStateCode(uint32_t status);

public slots:
    void ItemClicked(QTreeWidgetItem* item, int column);
    void ClearServiceDebugLog();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    int FillServerList(TRV_ConfigObj* servers);
    int UpdateServerList(TRV_ConfigObj* servers);

    TRV_TikaService* m_Service;
    TRV_TikaInterface* m_Connection;
    int m_TimerId = -1;
    int m_Busy = 0;
    uint32_t m_ServersStatusId = 0xFFFFFFFFu;
    uint32_t m_LastMessageId = 0xFFFFFFFFu;
    TRV_StatusLabel* m_Status;
    TRV_TikaServersView* m_View;
    TRV_TikaLogView* m_Log;
};
