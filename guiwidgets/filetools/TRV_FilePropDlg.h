// The one "Properties" window of the GUI: the pages of one disk, directory
// or file, or of a selection of several (General, Version, Statistics, Disk
// Space, File System), and buttons that open the item, open a file with a
// program of the user's choice and show the item's permissions. The caller
// constructs it, calls Init and runs it when Init gave 1; the configuration
// objects and the caller's lists stay the caller's (the lists must live as
// long as the window). GUI thread only; the Statistics page's scout walks on
// its own thread.
#pragma once

#include <QDialog>

#include <string>
#include <vector>

#include "containers/TRV_List.h"
#include "core/TRV_Object.h"

class QHBoxLayout;
class QTabWidget;
class QVBoxLayout;
class TRV_ConfigObj;
class TRV_FilePropTab;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_StatusLabel;
class TRV_ToolButton;

class TRV_FilePropDlg : public QDialog, public TRV_Object {
    Q_OBJECT

public:
    TRV_FilePropDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile);
    ~TRV_FilePropDlg() override;

    int Init(const char* path, int isDirectory);
    int Init(TRV_List<unsigned long>* directories, TRV_List<unsigned long>* files);
    // Runs the window over the paths: one item's pages, or the selection
    // form of several ("3 Files Selected"). 1 when it was shown.
    static int ShowPaths(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile,
                         const std::vector<std::string>& directories, const std::vector<std::string>& files);
    const char* GetSelectString() const { return m_Select.c_str(); }
    TRV_StatusLabel* GetStatusLabel() const { return m_Status; }
    TRV_HbkConfigUser* GetUserConfig() const { return m_UserConfig; }
    QTabWidget* GetTabs() const { return m_Tabs; }
    // The page of that tab title; null when none.
    TRV_FilePropTab* GetPage(const char* title) const;
    // The button of that text; null when none.
    TRV_ToolButton* GetButton(const char* text) const;

public slots:
    void OpenFile();
    void OpenWith();
    void OpenDirectory();
    void ViewPermissions();
    void CurrentTabChanged(int index);

private:
    void AddHead();
    TRV_FilePropTab* AddPage(TRV_FilePropTab* page, const char* title, const char* icon);
    void AddFileSystemPage(const char* path);
    TRV_ToolButton* AddButton(const char* text, const char* icon);
    void FinishButtons();

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Profile;
    QVBoxLayout* m_Layout;
    QHBoxLayout* m_Buttons;
    TRV_StatusLabel* m_Status = nullptr;
    QTabWidget* m_Tabs = nullptr;
    std::string m_Path;
    std::string m_Select;
    int m_IsDirectory = 0;
    TRV_List<unsigned long> m_Directories;
    TRV_List<unsigned long> m_Files;
};
