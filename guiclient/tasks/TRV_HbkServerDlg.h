// A browser of the disks and directories of the machine that runs the
// connected server (not the client's): the disk list, then one directory
// at a time with its subdirectories and files, sorted by name, size or
// time; network drives of the server disconnected; and the four quick-start
// analyses over the selected disks, directories and files (the main
// window's launchers). What the server lets its user list is the server's
// decision. Borrowed configurations and interface. GUI thread only.
#pragma once

#include <QDialog>

#include <cstdint>
#include <memory>

#include "containers/TRV_List.h"
#include "core/TRV_Object.h"

class QContextMenuEvent;
class QLineEdit;
class QTreeWidgetItem;
class TRV_ClientGui;
class TRV_Directory;
class TRV_DiskVolumeList;
class TRV_HarbrookInterface;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_HbkServerDirView;
class TRV_StatusLabel;
class TRV_ToolButton;

class TRV_HbkServerDlg : public QDialog, public TRV_Object {
    Q_OBJECT

public:
    TRV_HbkServerDlg(QWidget* parent, TRV_ClientGui* window, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig,
                     TRV_HarbrookInterface* remote);
    ~TRV_HbkServerDlg() override;
    TRV_HbkServerDlg(const TRV_HbkServerDlg&) = delete;
    TRV_HbkServerDlg& operator=(const TRV_HbkServerDlg&) = delete;

    // The title with the server's name and the disk list; 0 when the
    // server does not answer.
    int FillDialog();
    int UpdateRootView();
    int UpdateDirView();
    int InitHeader(uint32_t mode);
    int OpenDirectory(const char* path);
    // The selected disks and directories into dirs, files into files; 0
    // (said) when nothing is selected.
    int GetSelectedInputs(TRV_List<unsigned long>* dirs, TRV_List<unsigned long>* files);
    int DirContextMenuEvent(QContextMenuEvent* event);

    TRV_StatusLabel* GetStatusLabel() const { return m_Status; }
    TRV_HbkServerDirView* GetView() const { return m_View; }
    QLineEdit* GetLocationEdit() const { return m_Location; }
    TRV_ToolButton* GetStartButton() const { return m_Start; }
    TRV_ToolButton* GetHomeButton() const { return m_Home; }
    TRV_ToolButton* GetUpButton() const { return m_Up; }
    TRV_ToolButton* GetConnectButton() const { return m_Connect; }
    TRV_ToolButton* GetDisconnectButton() const { return m_Disconnect; }
    const char* GetCurrentPath() const { return m_CurrentPath; }
    uint32_t GetSortMode() const { return m_SortMode; }

public slots:
    void AnalyzeDiskSpace();
    void ClassifyFiles();
    void SearchDuplicates();
    void SearchFiles();
    void ItemClicked(QTreeWidgetItem* item, int column);
    void ViewSectionClicked(int section);
    void SetLocation();
    void GoHome();
    void GoUp();
    void ConnectNetworkShare();
    void DisconnectNetworkShare();
    void Refresh();

private:
    int UpdateDiskStatus();
    int UpdateDirStatus();
    void RunOnSelection(int (TRV_ClientGui::*run)(TRV_List<unsigned long>*, TRV_List<unsigned long>*));

    TRV_ClientGui* m_Window;
    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_HarbrookInterface* m_Interface;
    TRV_StatusLabel* m_Status = nullptr;
    TRV_HbkServerDirView* m_View = nullptr;
    QLineEdit* m_Location = nullptr;
    TRV_ToolButton* m_Start = nullptr;
    TRV_ToolButton* m_Home = nullptr;
    TRV_ToolButton* m_Up = nullptr;
    TRV_ToolButton* m_Connect = nullptr;
    TRV_ToolButton* m_Disconnect = nullptr;
    char m_CurrentPath[4096] = "";
    char m_ServerName[260] = "";
    uint32_t m_SortMode = 0;
    std::unique_ptr<TRV_Directory> m_Directory;
    std::unique_ptr<TRV_DiskVolumeList> m_Disks;
};
