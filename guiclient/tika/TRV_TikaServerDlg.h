// One Java Tika server of a text-extraction service: its state, memory,
// traffic and I/O rate and its log, polled once a second over the status
// dialog's connection (not owned).
#pragma once

#include <cstdint>

#include <QDialog>

class QLabel;
class TRV_StatusLabel;
class TRV_TikaInterface;
class TRV_TikaLogView;

class TRV_TikaServerDlg : public QDialog {
    Q_OBJECT

public:
    TRV_TikaServerDlg(QWidget* parent, TRV_TikaInterface* connection, unsigned long serverId);
    ~TRV_TikaServerDlg() override;

    int Init();
    int UpdateStatus();
    TRV_StatusLabel* GetStatusLabel() const { return m_Status; }
    TRV_TikaLogView* GetLogView() const { return m_Log; }
    QLabel* GetFigureLabel(int index) const { return m_Figures[index]; }

public slots:
    void ClearServerDebugLog();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    TRV_TikaInterface* m_Connection;
    unsigned long m_ServerId;
    int m_TimerId = -1;
    uint32_t m_LastMessageId = 0xFFFFFFFFu;
    TRV_StatusLabel* m_Status;
    TRV_TikaLogView* m_Log;
    QLabel* m_Figures[3];
};
