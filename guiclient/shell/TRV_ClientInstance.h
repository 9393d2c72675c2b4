// One running main window per user, desktop and configuration: the first
// start listens on a local socket named after them (in the user's runtime
// directory, reachable by this user only); a later start connects, sends
// the one restore request, and ends. A socket that no process answers any
// more (a crashed window) is taken over.
#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

class TRV_ClientInstance : public QObject {
    Q_OBJECT

public:
    TRV_ClientInstance();
    ~TRV_ClientInstance() override;

    // 1 when this process is now the running window (it listens); 0 when a
    // running window took the restore request.
    int Start(const char* configName);
    // The socket name of the configuration for this user and desktop.
    static QString SocketName(const char* configName);

signals:
    void RestoreRequested();

private:
    void ReadRequest();

    QLocalServer* m_Server = nullptr;
};
