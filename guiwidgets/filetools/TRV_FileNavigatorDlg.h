// The file navigator: a small browser over the computer's disks (the root
// "/" and the mount points), directories and files, from which the user
// picks one or more of them as inputs of an operation. It opens on the disk
// list; a double click opens a disk or directory, the location line takes a
// typed path, Home, Up and Refresh move around, Connect mounts a network
// drive (kept at the head of the user's network drives) and Disconnect
// unmounts one. The caller reads the selection back as paths, each marked
// as a directory (disks count as directories) or a file. The configurations
// stay the caller's; the dialog owns its volume list and listing. Modal, GUI
// thread only.
#pragma once

#include <QDialog>
#include <QModelIndex>

#include <cstdint>
#include <string>

#include "containers/TRV_List.h"
#include "core/TRV_Object.h"
#include "fs/TRV_Directory.h"
#include "fs/TRV_DiskVolumeList.h"

class QLineEdit;
class QVBoxLayout;
class TRV_FileNavigatorModel;
class TRV_FileNavigatorView;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_StatusLabel;
class TRV_ToolButton;

class TRV_FileNavigatorDlg : public QDialog, public TRV_Object {
    Q_OBJECT

public:
    TRV_FileNavigatorDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, const char* title,
                         const char* acceptText, const char* acceptIcon);
    ~TRV_FileNavigatorDlg() override;

    // Shows the disk list; 1. Called once before exec().
    int FillDialog();
    // Appends one item per selected row, in view order: named by its path,
    // valued 0 for a disk or directory and 1 for a file. 1 when the list then
    // holds an item, else a message and 0.
    int GetSelectedInputs(TRV_List<unsigned long>* inputs);

    // Shows the directory; 0 (nothing changed, nothing said) when it cannot
    // be listed.
    int SetLocation(const char* path);
    const char* GetLocation() const { return m_Location.c_str(); }

    TRV_FileNavigatorView* GetView() const { return m_View; }
    TRV_FileNavigatorModel* GetModel() const { return m_Model; }
    TRV_StatusLabel* GetStatusLabel() const { return m_Status; }
    QLineEdit* GetLocationLine() const { return m_LocationLine; }
    TRV_ToolButton* GetHomeButton() const { return m_Home; }
    TRV_ToolButton* GetUpButton() const { return m_Up; }
    TRV_ToolButton* GetRefreshButton() const { return m_Refresh; }
    TRV_ToolButton* GetConnectButton() const { return m_Connect; }
    TRV_ToolButton* GetDisconnectButton() const { return m_Disconnect; }
    TRV_ToolButton* GetAcceptButton() const { return m_Accept; }
    TRV_ToolButton* GetCancelButton() const { return m_Cancel; }

public slots:
    void ItemClicked(const QModelIndex& index);
    void SetLocation();
    void GoHome();
    void GoUp();
    void ConnectNetworkShare();
    void DisconnectNetworkShare();
    void Refresh();
    void Accept();

protected:
    int InitHeader(uint32_t viewMode);
    int CreateDirsView();
    int UpdateRootView();
    int UpdateDirView(TRV_Directory* directory);
    int UpdateStatusLabel(TRV_DiskVolumeList* volumes, TRV_Directory* directory);
    uint32_t GetSelectedInputCount() const;

private:
    // The full path of a row: a disk's root as shown, else the location
    // joined with the row's name and normalised; 0 when it does not fit.
    int GetRowPath(int row, std::string* path) const;
    // The current row when it is selected, else -1.
    int GetSelectedCurrentRow() const;
    int IsDiskListShown() const { return m_Location.empty() ? 1 : 0; }

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    QVBoxLayout* m_Layout;
    TRV_StatusLabel* m_Status;
    TRV_FileNavigatorView* m_View = nullptr;
    TRV_FileNavigatorModel* m_Model = nullptr;
    QLineEdit* m_LocationLine;
    std::string m_Location;
    uint32_t m_ParseFlags = TRV_DIR_PARSE_DETAILS | TRV_DIR_PARSE_FILES | TRV_DIR_PARSE_DIRS;
    TRV_ToolButton* m_Home;
    TRV_ToolButton* m_Up;
    TRV_ToolButton* m_Refresh;
    TRV_ToolButton* m_Connect;
    TRV_ToolButton* m_Disconnect;
    TRV_ToolButton* m_Accept;
    TRV_ToolButton* m_Cancel;
    TRV_DiskVolumeList m_Volumes;
};
