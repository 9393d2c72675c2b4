// "Manage Network Shares": the shares the server connects, with mount
// point and connection state; add, edit and delete definitions at once in
// the caller's working copy of the list, and connect or disconnect a share
// through the caller's control function (absent: no such entries). The
// dialog talks to no server; the caller sends the list back after Ok. GUI
// thread only, run modally.
#pragma once

#include <QDialog>

#include <cstdint>

#include "core/TRV_Object.h"

class QTreeWidgetItem;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_NetMenuView;
class TRV_NetShareInfo;
class TRV_NetShareList;

// Connects (code 0) or disconnects (code 1) a share; non-zero on success.
using TRV_NetShareControl = int (*)(TRV_NetShareInfo* share, unsigned long code, void* context);

class TRV_NetShareListDlg : public QDialog, public TRV_Object {
    Q_OBJECT

public:
    TRV_NetShareListDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_NetShareList* shares,
                        TRV_ConfigObj* freeLetters, TRV_NetShareControl control, void* context);

    int FillDialog();
    int UpdateShareView();
    int ContextMenuEvent(QContextMenuEvent* event);

    TRV_NetMenuView* GetView() const { return m_View; }
    // The letters offered when editing that share (TRV_NO_ID: adding); 0 when they
    // cannot be made.
    int BuildFreeLetters(TRV_ConfigObj* letters, uint32_t editedId);

public slots:
    void ItemClicked(QTreeWidgetItem* item, int column);
    void AddShare();
    void EditShare();
    void ConnectShare();
    void DisconnectShare();
    void DeleteShare();

private:
    // The selected share (0 when none, with the message).
    int SelectedShare(const char* noneText, const char* method, TRV_NetShareInfo** share, uint32_t* id);

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_NetShareList* m_Shares;
    TRV_ConfigObj* m_FreeLetters;
    TRV_NetShareControl m_Control;
    void* m_Context;
    TRV_NetMenuView* m_View;
};
