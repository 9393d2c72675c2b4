// One page of the properties window: a list of properties filled as one of
// five kinds (General, Version, File System, Disk Space, Statistics) from
// the platform's file, file-system and disk functions and from the
// statistics scout, which the Statistics page owns and follows every 50 ms
// until its walk ends. Each page knows the status text the window shows
// while it is current. GUI thread only.
#pragma once

#include <QWidget>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "containers/TRV_List.h"

class QTreeWidget;
class QTreeWidgetItem;
class TRV_ConfigObj;
class TRV_ExeVersion;
class TRV_FilePropDlg;
class TRV_SelectScout;

constexpr int TRV_FILE_PROP_NONE = -1;
constexpr int TRV_FILE_PROP_GENERAL = 0;
constexpr int TRV_FILE_PROP_FILE_SYSTEM = 1;
constexpr int TRV_FILE_PROP_DISK_SPACE = 2;
constexpr int TRV_FILE_PROP_STATISTICS = 3;
constexpr int TRV_FILE_PROP_VERSION = 4;

class TRV_FilePropTab : public QWidget {
public:
    TRV_FilePropTab(QWidget* parent, TRV_FilePropDlg* owner, int propertyWidth);
    ~TRV_FilePropTab() override;

    int AddPropertyItem(const char* icon, const char* name, const char* value, QTreeWidgetItem** item);
    int InitGeneral(const char* path);
    int InitVersion(const char* path, TRV_ExeVersion* version);
    int InitFileSystem(const char* path);
    int InitStatistics(TRV_List<unsigned long>* directories, TRV_List<unsigned long>* files);
    int InitDiskSpace(TRV_List<unsigned long>* directories, TRV_List<unsigned long>* files);
    int UpdateStatistics();
    int ShowStatus();

    int GetKind() const { return m_Kind; }
    QTreeWidget* GetTree() const { return m_Tree; }
    const TRV_SelectScout* GetScout() const { return m_Scout.get(); }
    // The distinct disks (mount points) of a selection, directories first,
    // in order of appearance.
    static std::vector<std::string> DistinctDisks(TRV_List<unsigned long>* directories,
                                                  TRV_List<unsigned long>* files);
    // The value of the row of that property; empty when none.
    QString GetValue(const char* property) const;

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    int FillFromObject(const TRV_ConfigObj* object, const char* (*icon)(const char* name, const char* value));

    TRV_FilePropDlg* m_Owner;
    int m_Kind = TRV_FILE_PROP_NONE;
    std::string m_Path;
    std::string m_FileSystem;
    QTreeWidget* m_Tree;
    uint64_t m_Total = 0;
    uint64_t m_Used = 0;
    uint64_t m_Free = 0;
    int m_AllReadOnly = 0;
    uint32_t m_UsedPercent = 0;
    uint32_t m_FreePercent = 0;
    std::unique_ptr<TRV_SelectScout> m_Scout;
    QTreeWidgetItem* m_Rows[11] = {};
    int m_TimerId = 0;
};
