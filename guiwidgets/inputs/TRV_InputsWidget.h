// The inputs panel of an operation dialog: a two-column list of the
// operation's input directories and files, an "Add" button with a menu of
// ways to add inputs, "Edit", "Delete" and a context menu. It edits its own
// copy of the inputs in two configuration objects ("InputDirs",
// "InputFiles"; one field per input, named by its path) and changes nothing
// of its host until the host reads them back (UpdateInputs). Emits
// InputsChanged after its add and delete actions. GUI thread only.
//
// Modes: 0 disk space, duplicates, classification and search; 1 copy;
// 2 delete; 3 compression.
#pragma once

#include <QTreeWidget>
#include <QWidget>

#include <cstdint>

#include "configobj/TRV_ConfigObj.h"
#include "containers/TRV_List.h"

class QMenu;
class QContextMenuEvent;
class QHBoxLayout;
class TRV_Command;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_InputsWidget;
class TRV_ToolButton;

class TRV_InputsView : public QTreeWidget {
public:
    TRV_InputsView(QWidget* parent, TRV_InputsWidget* owner) : QTreeWidget(parent), m_Owner(owner) {}

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    TRV_InputsWidget* m_Owner;
};

class TRV_InputsWidget : public QWidget {
    Q_OBJECT

public:
    TRV_InputsWidget(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, const char* header,
                     uint32_t mode);

    int FillWidget(TRV_List<unsigned long>* directories, TRV_List<unsigned long>* files);
    int FillWidget(TRV_Command* command);
    int UpdateInputs(TRV_List<unsigned long>* directories, TRV_List<unsigned long>* files);
    int UpdateInputs(TRV_Command* command);
    uint32_t GetInputCount() const { return m_InputDirs.GetFieldCount() + m_InputFiles.GetFieldCount(); }
    TRV_ConfigObj* GetInputDirs() { return &m_InputDirs; }
    TRV_ConfigObj* GetInputFiles() { return &m_InputFiles; }
    int ContextMenuEvent(QContextMenuEvent* event);

    TRV_InputsView* GetView() const { return m_View; }
    TRV_ToolButton* GetAddButton() const { return m_AddButton; }
    TRV_ToolButton* GetEditButton() const { return m_EditButton; }
    TRV_ToolButton* GetDeleteButton() const { return m_DeleteButton; }
    // The context menu of the mode (the caller owns it).
    QMenu* BuildContextMenu(QWidget* parent);
    int GetEditBrowseFlag() const { return m_EditBrowse; }
    // Adds the paths of a text file (one a line) as inputs of the kind
    // (0 directories, 1 files); what LoadDirs and LoadFiles do after their
    // dialog. 0 when the file cannot be read.
    int LoadInputsFromFile(const char* path, uint32_t kind);
    // Adds the navigator's picks (value 0 directories, 1 files; other values
    // skipped) that are not listed yet; what AddMultipleDirectories does
    // after its dialog. 1.
    int AddSelectedInputs(TRV_List<unsigned long>* inputs);

signals:
    void InputsChanged();

public slots:
    void InputClicked(QTreeWidgetItem* item, int column);
    void AddInputDirectory();
    void AddMultipleDirectories();
    void AddAllHardDrives();
    void LoadDirs();
    void LoadFiles();
    void EditInput();
    void DeleteInput();
    void DeleteAllInputs();
    void AddNetworkShares();
    void AddServers();
    void AddNetwork();

protected:
    int CopyInputs(TRV_List<unsigned long>* list, TRV_ConfigObj* object);
    int CopyInputs(TRV_ConfigObj* object, TRV_List<unsigned long>* list);
    int UpdateInputsView();
    // Searches the shares of the hosts and adds those the user confirms;
    // 1 when the user confirmed a choice. Neither rebuilds nor emits.
    int EnumNetworkShares(unsigned long shareMode, TRV_List<unsigned long>* hosts);
    // Adds a share path as an input directory unless it is listed.
    void AddShareInput(const char* path);
    int IsInputExists(uint32_t kind, const char* path) const;
    int ProcessAllDisks();

private:
    void AddEntry(QMenu* menu, const char* text, const char* icon, void (TRV_InputsWidget::*slot)());
    void AddMenuEntries(QMenu* menu, bool context);
    void LoadList(const char* title, uint32_t kind);
    void RebuildAndEmit();
    int AddAllDisks();

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    uint32_t m_Mode;
    int m_EditBrowse;
    TRV_ConfigObj m_InputDirs;
    TRV_ConfigObj m_InputFiles;
    QHBoxLayout* m_Layout;
    TRV_InputsView* m_View;
    TRV_ToolButton* m_AddButton;
    TRV_ToolButton* m_EditButton;
    TRV_ToolButton* m_DeleteButton;
};
