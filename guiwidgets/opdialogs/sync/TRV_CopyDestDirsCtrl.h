// The copy dialog's destination list, once it holds more than three
// destinations: the paths in insertion order with Add, Edit and Delete and
// a context menu (also loading paths from a text file, one a line). The
// copy dialog moves paths in and out; the control never touches the
// operation. Paths are compared byte for byte. A Qt child of the dialog;
// GUI thread only.
#pragma once

#include <QWidget>

#include <string>
#include <vector>

#include "containers/TRV_List.h"

class QContextMenuEvent;
class QHBoxLayout;
class QTreeWidgetItem;
class TRV_CopyDestDirsView;
class TRV_HbkConfig;
class TRV_ToolButton;

class TRV_CopyDestDirsCtrl : public QWidget {
    Q_OBJECT

public:
    TRV_CopyDestDirsCtrl(QWidget* parent, TRV_HbkConfig* config);

    int SetDestDirs(const TRV_List<unsigned long>* dirs);
    int GetDestDirs(TRV_List<unsigned long>* dirs) const;
    int UpdateDestDirs();
    int IsDirExists(const char* path) const;
    int DestDirsContextMenuEvent(QContextMenuEvent* event);
    uint32_t Count() const { return static_cast<uint32_t>(m_Paths.size()); }

    static constexpr const char* kNoDirectory = "The specified directory does not exist.";
    static constexpr const char* kNoFile = "The specified file does not exist.";
    static constexpr const char* kSelectToEdit = "Select a directory to edit.";
    static constexpr const char* kSelectToDelete = "Select a directory to delete.";
    static constexpr const char* kListed = "The specified directory is already in the list.";

    TRV_CopyDestDirsView* GetView() const { return m_View; }

public slots:
    void DestDirClicked(QTreeWidgetItem* item, int column);
    void AddDirectory();
    void LoadDirectories();
    void EditDirectory();
    void DeleteDirectory();
    void DeleteAll();

private:
    void AddPath(const std::string& path);

    TRV_HbkConfig* m_Config;
    std::vector<std::string> m_Paths;
    QHBoxLayout* m_Layout;
    int m_EditBrowse;
    TRV_CopyDestDirsView* m_View;
    TRV_ToolButton* m_AddButton;
    TRV_ToolButton* m_EditButton;
    TRV_ToolButton* m_DeleteButton;
};
