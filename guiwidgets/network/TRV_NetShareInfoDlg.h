// "Add Network Share" / "Edit Network Share": one share the server connects:
// its name (//server/share), an optional mount point, optional
// credentials and whether the server reconnects it at start-up; the name
// may be picked from a network search. Reads and writes a TRV_NetShareInfo
// the caller owns. GUI thread only, run modally.
#pragma once

#include <QDialog>

#include "network/TRV_NetDriveForm.h"

class QCheckBox;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_NetShareInfo;

class TRV_NetShareInfoDlg : public QDialog {
    Q_OBJECT

public:
    TRV_NetShareInfoDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, const char* title);

    int UpdateAvailableDiskLetters(TRV_ConfigObj* letters);
    int FillDialog(TRV_NetShareInfo* share, TRV_ConfigObj* letters);
    int GetData(TRV_NetShareInfo* share);

    TRV_NetDriveForm* GetForm() { return &m_Form; }
    QCheckBox* GetReconnectBox() const { return m_Reconnect; }

public slots:
    void Accept();
    void EnableUserName();
    void EnableLocalName();
    void BrowseNetworkShares();

private:
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_NetDriveForm m_Form;
    QCheckBox* m_Reconnect;
};
