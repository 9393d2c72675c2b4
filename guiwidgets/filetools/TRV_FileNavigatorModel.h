// The rows of the file navigator: either the disk list (one row per volume:
// root, label, type text, total and free space) or one listed directory
// (its subdirectories, then its files, in listing order). The model keeps
// its own copy of what it shows; texts such as sizes and dates are made
// when a row is drawn, so a directory of a hundred thousand entries fills
// in one step and the view draws only the rows on the screen. Owned by the
// navigator dialog; GUI thread only.
#pragma once

#include <QAbstractTableModel>
#include <QIcon>
#include <QString>

#include <cstdint>
#include <vector>

class TRV_Directory;
class TRV_DiskVolumeList;

class TRV_FileNavigatorModel : public QAbstractTableModel {
public:
    // Row kinds (also what the navigator hands its caller).
    static constexpr uint32_t kDirectory = 0;  // a disk or a directory
    static constexpr uint32_t kFile = 1;
    // The role of column 0 that holds a row's kind; Qt::UserRole holds a
    // disk row's volume type code.
    static constexpr int KindRole = Qt::UserRole + 1;

    explicit TRV_FileNavigatorModel(QObject* parent);

    // View modes: 0 the disk list, 1 a directory.
    uint32_t GetViewMode() const { return m_ViewMode; }
    int SetViewMode(uint32_t mode);
    // The initial width of a column of a mode; 0 for one it does not have.
    static int GetColumnWidth(uint32_t mode, int section);
    // Replaces the rows; the source stays the caller's.
    int SetVolumes(const TRV_DiskVolumeList* volumes);
    int SetDirectory(const TRV_Directory* directory, uint32_t dateFormat);
    void ClearRows();

    uint32_t GetKind(int row) const { return m_Rows[static_cast<size_t>(row)].Kind; }
    // The row's name as shown: a disk's root, an entry's name.
    const QString& GetName(int row) const { return m_Rows[static_cast<size_t>(row)].Name; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct Row {
        uint32_t Kind;
        uint32_t VolumeType;
        QString Name;
        QString Label;     // disks
        QString TypeText;  // disks
        uint64_t Size;     // a disk's total space, a file's size
        uint64_t FreeSpace;
        uint64_t Modified;
    };

    QString CellText(const Row& row, int column) const;
    QIcon RowIcon(const Row& row) const;

    uint32_t m_ViewMode = 0;
    uint32_t m_DateFormat = 0;
    std::vector<Row> m_Rows;
    QIcon m_DiskIcon;
    QIcon m_NetworkIcon;
    QIcon m_RemovableIcon;
    QIcon m_FolderIcon;
    QIcon m_FileIcon;
};
