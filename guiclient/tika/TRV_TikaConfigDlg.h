// The server's text-extraction setup: its services with their live state
// (polled from the server once a second), added, edited, restarted and
// deleted, and the global options. Everything goes through the server's
// remote interface (not owned), except the live status of one service,
// which the status dialog reads from the service host directly.
#pragma once

#include <cstdint>

#include <QDialog>

class QContextMenuEvent;
class QTreeWidgetItem;
class TRV_HarbrookInterface;
class TRV_Label;
class TRV_StatusLabel;
class TRV_TikaService;
class TRV_TikaServiceList;
class TRV_TikaServicesView;
class TRV_ToolButton;

class TRV_TikaConfigDlg : public QDialog {
    Q_OBJECT

public:
    TRV_TikaConfigDlg(QWidget* parent, TRV_HarbrookInterface* remote);
    ~TRV_TikaConfigDlg() override;

    int Init();
    int UpdateStatus(int full);
    void ContextMenuEvent(QContextMenuEvent* event);

    TRV_TikaServicesView* GetServicesView() const { return m_View; }
    TRV_StatusLabel* GetStatusLabel() const { return m_Status; }
    TRV_Label* GetStatisticsLabel(int index) const { return m_Statistics[index]; }
    int GetTimerId() const { return m_TimerId; }

    static const char* ModeName(uint32_t mode);

public slots:
    void ItemClicked(QTreeWidgetItem* item, int column);
    void ViewServiceStatus();
    void AddService();
    void EditService();
    void RestartServers();
    void DeleteService();
    void ViewOptions();

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    int FillServiceList(TRV_TikaServiceList* list);
    int UpdateServiceList(TRV_TikaServiceList* list);
    void SetRowState(QTreeWidgetItem* item, const TRV_TikaService* service);
    void SetRowFigures(QTreeWidgetItem* item, const TRV_TikaService* service);
    int SelectedService(uint32_t* id) const;

    TRV_HarbrookInterface* m_Remote;
    uint32_t m_Mode = 0;
    int m_TimerId = -1;
    uint32_t m_ServicesStatusId = 0xFFFFFFFFu;
    TRV_StatusLabel* m_Status;
    TRV_TikaServicesView* m_View;
    TRV_Label* m_Statistics[6];
};
