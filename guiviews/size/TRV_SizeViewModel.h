// The rows of the disk space window's size view: the items of one directory
// of a disk space report's size tree, in the report's sorting order, with
// name, modification time, directory, file and byte counts and a percentage
// bar. Items with no files under the current counter choice (the filter's
// figures while a file filter is active) have no row. Rows are made as the
// view asks for them (canFetchMore / fetchMore, a thousand at a time) and
// their cells are computed when shown, so a directory of a million files
// opens at once. Column 0 keeps the item under Qt::UserRole and the row
// type (1000 directory, 1001 file) under TRV_SIZE_ROW_TYPE_ROLE.
//
// The model borrows the report, the tree and the icon factory; the tree must
// not change while the model shows it (the window calls SetDirectory again
// after an operation changed it). GUI thread only.
#pragma once

#include <QAbstractTableModel>
#include <QPixmap>

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

class TRV_HbkConfigUser;
class TRV_PixmapFactory;
class TRV_SizeTree;
struct tagTRV_SIZE_LIST_ITEM;

constexpr int TRV_SIZE_ROW_DIRECTORY = 1000;
constexpr int TRV_SIZE_ROW_FILE = 1001;
constexpr int TRV_SIZE_ROW_TYPE_ROLE = Qt::UserRole + 1;

class TRV_SizeViewModel : public QAbstractTableModel {
    Q_OBJECT
public:
    TRV_SizeViewModel(QObject* parent, TRV_HbkConfigUser* userConfig, TRV_PixmapFactory* pixmaps);

    // Shows the directory's items (sorted in place by the mode, with the
    // filter's figures when filtered), the first `limit` of them with
    // files. Null empties the model.
    void SetDirectory(TRV_SizeTree* directory, uint32_t sortingMode, int filtered, uint32_t limit = UINT32_MAX);
    // Shows the top rows of a report of several inputs (TRV_SizeTopRows, in
    // their order): each input by its full path with its own counts; the
    // directory is the tree's root (its counts are the rows' sums).
    void SetTopRows(TRV_SizeTree* root, const std::vector<tagTRV_SIZE_LIST_ITEM*>& rows, int filtered);
    // 1 while the model shows the top rows.
    bool IsTopRows() const { return m_TopRows; }
    // Forgets which directories are in order already (after the tree
    // changed); the next SetDirectory sorts again.
    void ForgetSorted() { m_Sorted.clear(); }
    TRV_SizeTree* GetDirectory() const { return m_Directory; }
    // The number of rows the directory has in all (fetched or not).
    int GetShownCount() const { return static_cast<int>(m_Items.size()); }
    tagTRV_SIZE_LIST_ITEM* GetItem(int row) const;
    // The full path of the directory ("" for the tree root and the top
    // rows).
    const std::string& GetDirectoryPath() const { return m_Path; }
    // The path of an item of the directory (a top row: its input's path).
    std::string ItemPath(const tagTRV_SIZE_LIST_ITEM* item) const;
    // The text the Name column shows: a drive below the root gets its
    // separator; a top row is its input's full path.
    std::string DisplayName(const tagTRV_SIZE_LIST_ITEM* item) const;
    // The counts under the current choice.
    uint32_t FileCount(const tagTRV_SIZE_LIST_ITEM* item) const;
    uint64_t ByteCount(const tagTRV_SIZE_LIST_ITEM* item) const;
    uint32_t DirectoryFiles() const;
    uint64_t DirectoryBytes() const;
    // The percentage bar of a share of the directory.
    static QPixmap DrawBar(uint64_t bytes, uint64_t base);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    // Orders the directory's rows (fetched or not) by a column, sizes,
    // counts and times by value; the order holds for the directories shown
    // after. Column -1 goes back to the report's order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    static constexpr int kFetchRows = 1000;

private:
    QVariant Decoration(const tagTRV_SIZE_LIST_ITEM* item, int column) const;
    QVariant SortKey(const tagTRV_SIZE_LIST_ITEM* item, int column) const;
    // Sorts the rows by the current column and makes the first batch fetched.
    void SortAndFetchFirst();

    TRV_HbkConfigUser* m_UserConfig;
    TRV_PixmapFactory* m_Pixmaps;
    TRV_SizeTree* m_Directory = nullptr;
    int m_Filtered = 0;
    std::string m_Path;
    std::vector<tagTRV_SIZE_LIST_ITEM*> m_Items;
    bool m_TopRows = false;
    // The top rows in the order given, for the report's order again.
    std::vector<tagTRV_SIZE_LIST_ITEM*> m_TopOrder;
    // The directories sorted under the current mode and filter: going up
    // and back into a large directory does not sort it again.
    std::unordered_set<const TRV_SizeTree*> m_Sorted;
    uint32_t m_SortedMode = 0xFFFFFFFF;
    int m_SortedFilter = -1;
    int m_Fetched = 0;
    uint32_t m_Limit = UINT32_MAX;
    int m_SortColumn = -1;
    Qt::SortOrder m_SortOrder = Qt::AscendingOrder;
};
