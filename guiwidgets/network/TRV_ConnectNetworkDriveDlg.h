// "Connect Network Drive": an optional mount point ("drive letter"), the
// share (//server/share) and an optional user name and password, or a
// share picked from a network search. It connects nothing: callers read
// the values and connect. GUI thread only, run modally.
#pragma once

#include <QDialog>

#include "network/TRV_NetDriveForm.h"

class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_NetDisk;
class TRV_ToolButton;

class TRV_ConnectNetworkDriveDlg : public QDialog {
    Q_OBJECT

public:
    TRV_ConnectNetworkDriveDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig);

    int UpdateAvailableDiskLetters(TRV_ConfigObj* letters);
    int FillDialog(TRV_NetDisk* disk);
    int GetData(TRV_NetDisk* disk);
    // Outputs of 64 (letter) and 260 bytes (the texts), terminator included.
    int GetData(int* assignLetter, char* driveLetter, char* shareName, int* useLogin, char* userName, char* password);

    TRV_NetDriveForm* GetForm() { return &m_Form; }
    TRV_ToolButton* GetConnectButton() const { return m_Connect; }

public slots:
    void Accept();
    void EnableUserName();
    void EnableLocalName();
    void BrowseNetworkShares();

private:
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_NetDriveForm m_Form;
    TRV_ToolButton* m_Connect;
};
