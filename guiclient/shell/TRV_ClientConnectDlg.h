// Asks for the server to connect to and the credentials: host, port, user
// name and password (hidden). It only collects and checks the entries;
// connecting is the caller's. The password lives only in its edit field; one
// filled in by the caller is cleared when the host or port is edited.
#pragma once

#include <cstdint>

#include <QDialog>

class QLineEdit;
class TRV_ToolButton;

class TRV_ClientConnectDlg : public QDialog {
    Q_OBJECT

public:
    TRV_ClientConnectDlg(QWidget* parent, const char* host, uint16_t port, const char* user, const char* password);
    // The entries as UTF-8 into buffers of 260 bytes; the port as a number
    // (validated by Accept). 1.
    int GetData(char* host, uint16_t* port, char* user, char* password) const;
    // The message for the first of host, user and password left empty;
    // nullptr when all are given.
    static const char* MissingEntry(const char* host, const char* user, const char* password);

    QLineEdit* GetHostEdit() const { return m_Host; }
    QLineEdit* GetPortEdit() const { return m_Port; }
    QLineEdit* GetUserEdit() const { return m_User; }
    QLineEdit* GetPasswordEdit() const { return m_Password; }
    TRV_ToolButton* GetConnectButton() const { return m_Connect; }

public slots:
    // Accepts when host, port (1 to 65535), user and password are given;
    // else says which is missing and stays open.
    void Accept();

private:
    QLineEdit* m_Host;
    QLineEdit* m_Port;
    QLineEdit* m_User;
    QLineEdit* m_Password;
    TRV_ToolButton* m_Connect;
    TRV_ToolButton* m_Cancel;
    bool m_PasswordFilled = false;
};
