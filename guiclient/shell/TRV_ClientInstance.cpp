/*
 * Hands a second start over to the window already running. Start first acts as a client on the
 * name SocketName builds, and listens on that name itself only when no "ok" comes back.
 * ReadRequest is the other end and runs from the listening process's event loop, so a request
 * waits until that loop runs.
 */
#include "shell/TRV_ClientInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

#include "fs/TRV_Users.h"

namespace {

// The newline ends the request: ReadRequest waits for a whole line and compares it with the
// newline included.
constexpr const char* kRestoreRequest = "restore\n";
// Applies to each wait in Start separately, so the three waits can block it for up to 9 seconds in
// all.
constexpr int kHandOverMs = 3000;

}  // namespace

TRV_ClientInstance::TRV_ClientInstance() = default;

TRV_ClientInstance::~TRV_ClientInstance()
{
    if (m_Server)
        m_Server->close();
}

QString TRV_ClientInstance::SocketName(const char* configName)
{
    QString directory = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (directory.isEmpty())
        directory = QDir::tempPath();
    QString desktop = qEnvironmentVariable("WAYLAND_DISPLAY");
    if (desktop.isEmpty())
        desktop = qEnvironmentVariable("DISPLAY");
    char user[260] = {};
    TRV_GetUserName(user, sizeof(user));
    QString name = QString("hbkgui-%1-%2-%3").arg(QString::fromUtf8(user), QString::fromUtf8(configName), desktop);
    // User "ann", configuration "harbrook" and display ":0" give "hbkgui-ann-harbrook-_0"; a slash
    // left in would be read as a directory.
    for (QChar& c : name) {
        if (!c.isLetterOrNumber() && c != '-' && c != '_' && c != '.')
            c = '_';
    }
    return directory + "/" + name;
}

int TRV_ClientInstance::Start(const char* configName)
{
    const QString name = SocketName(configName);
    {
        QLocalSocket socket;
        socket.connectToServer(name);
        if (socket.waitForConnected(kHandOverMs)) {
            socket.write(kRestoreRequest);
            socket.flush();
            socket.waitForBytesWritten(kHandOverMs);
            // The running window answers once it has been restored.
            if (socket.waitForReadyRead(kHandOverMs) && socket.readLine().startsWith("ok"))
                return 0;
        }
    }
    QLocalServer::removeServer(name);
    m_Server = new QLocalServer(this);
    m_Server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_Server->listen(name))
        return 1;  // no hand-over then, the window still starts
    connect(m_Server, &QLocalServer::newConnection, this, &TRV_ClientInstance::ReadRequest);
    return 1;
}

void TRV_ClientInstance::ReadRequest()
{
    while (QLocalSocket* socket = m_Server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        // The request can arrive in pieces: without a full line the handler returns and the next
        // readyRead tries again.
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (!socket->canReadLine())
                return;
            if (socket->readLine() == kRestoreRequest) {
                // Emitted before the answer, so directly connected slots have finished when the
                // other start reads "ok".
                emit RestoreRequested();
                socket->write("ok\n");
                socket->flush();
            }
            socket->disconnectFromServer();
        });
    }
}
