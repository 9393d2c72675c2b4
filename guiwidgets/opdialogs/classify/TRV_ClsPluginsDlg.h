// The "Manage File Classification Plug-ins" dialog: the plug-ins of a user
// configuration, created and edited in the plug-in editor, copied, renamed,
// imported, exported, reordered and deleted. Every change is installed and
// the user configuration saved at once; "Close" only closes. With a sink,
// each change goes there first and is made here only when the sink took it.
// The configurations and the sink are borrowed. GUI thread only.
#pragma once

#include <QDialog>

#include <cstdint>

#include "core/TRV_Object.h"

class QContextMenuEvent;
class QMenu;
class QTreeWidgetItem;
class TRV_ClsModuleInfo;
class TRV_ClsPluginSink;
class TRV_ClsPluginsView;
class TRV_ConfigObj;
class TRV_HbkConfig;
class TRV_HbkConfigUser;
class TRV_ToolButton;

class TRV_ClsPluginsDlg : public QDialog, public TRV_Object {
    Q_OBJECT

public:
    TRV_ClsPluginsDlg(QWidget* parent, TRV_HbkConfig* config, TRV_HbkConfigUser* userConfig, TRV_ConfigObj* profile);

    int FillDialog();
    void SetSink(TRV_ClsPluginSink* sink) { m_Sink = sink; }
    int ContextMenuEvent(QContextMenuEvent* event);
    // The context menu (the caller owns it).
    QMenu* BuildContextMenu(QWidget* parent);
    // Refills the list; the plug-in of the name (when given) is selected.
    int UpdatePluginList(const char* name = nullptr);
    // format 1 XML, 0 the native form.
    int DoExportPlugins(uint32_t format);

    TRV_ClsPluginsView* GetList() const { return m_List; }

public slots:
    void ItemClicked(QTreeWidgetItem* item, int column);
    void AddPlugin();
    void EditPlugin();
    void CopyPlugin();
    void RenamePlugin();
    void ImportPlugin();
    void ExportPluginsXml();
    void ExportPluginsQly();
    void MovePluginUp();
    void MovePluginDown();
    void DeletePlugins();

protected:
    int CreatePluginList();
    int CreateControlButtons();

private:
    // The record of the selected row; null without a selection. Logs the
    // name with the prefix when the row has no record.
    TRV_ClsModuleInfo* SelectedPlugin(const char* missingPrefix) const;
    // The selected record when the user may change the plug-in: a manual
    // one, and (unless it is to be copied) not protected; otherwise says
    // why not and gives null.
    TRV_ClsModuleInfo* ChangeablePlugin(const char* missingPrefix, bool copy);
    int AskNewName(const char* title, const char* label, const char* initial, char* name) const;
    // Runs the editor on the plug-in; 1 when saved.
    int RunEditor(class TRV_ClsModule* module);
    // Refills with the name selected and saves the user configuration.
    void Commit(const char* name);
    void MovePlugin(int up);
    // Through the sink (1 without one); a refusal is shown.
    int SinkStore(TRV_ClsModule* module);
    int SinkRemove(const char* name);

    TRV_HbkConfig* m_Config;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_ConfigObj* m_Profile;
    TRV_ClsPluginSink* m_Sink = nullptr;
    TRV_ClsPluginsView* m_List = nullptr;
    TRV_ToolButton* m_AddButton = nullptr;
    TRV_ToolButton* m_DeleteButton = nullptr;
    TRV_ToolButton* m_ImportButton = nullptr;
    TRV_ToolButton* m_ExportButton = nullptr;
    TRV_ToolButton* m_ExportQlyButton = nullptr;
    TRV_ToolButton* m_CloseButton = nullptr;
};
