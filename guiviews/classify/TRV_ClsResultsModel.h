// TRV_ClsResultsModel: the rows of the classification window's hierarchy -
// the groups and classes of the open scope, or the files of the open class -
// each with its name (a file: its full path), file count, size and a share
// bar against the open scope's size. The objects stay the report's; a row
// keeps a pointer and its kind. File lists become visible in batches as the
// view scrolls (canFetchMore / fetchMore), so a class of any size opens at
// once. GUI thread only.
#pragma once

#include <cstdint>
#include <vector>

#include <QAbstractTableModel>

#include "core/TRV_Object.h"

class TRV_ClsReport;
class TRV_ClsResultsClass;
class TRV_ClsResultsGroup;
class TRV_PixmapFactory;
struct tagTRV_HBK_FILE_EX;

class TRV_ClsResultsModel : public QAbstractTableModel, public TRV_Object {
    Q_OBJECT
public:
    // Row kinds (the item types of the rows).
    static constexpr int kGroupRow = 1000;
    static constexpr int kClassRow = 1001;
    static constexpr int kFileRow = 1002;
    static constexpr int kColumns = 5;
    static constexpr int kFetchBatch = 500;

    struct Row {
        int Kind;
        const void* Object;
    };

    TRV_ClsResultsModel(QObject* parent, TRV_ClsReport* report, TRV_PixmapFactory* pixmaps);

    // The rows and the size their bars are measured against; filtered:
    // the counts and sizes shown are the filter's.
    int Fill(std::vector<Row> rows, uint64_t scopeSize, int filtered);
    int Clear();
    const Row* GetRow(int row) const;
    int GetAllRows() const { return static_cast<int>(m_Rows.size()); }
    QString RowName(int row) const;
    uint32_t RowFiles(int row) const;
    uint64_t RowSize(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    // Orders every row (fetched or not): by name, or by file count or size
    // by value. Column -1 keeps the order the rows were filled in.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    TRV_ClsReport* m_Report;
    TRV_PixmapFactory* m_Pixmaps;
    std::vector<Row> m_Rows;
    uint64_t m_ScopeSize = 0;
    int m_Filtered = 0;
    int m_Fetched = 0;
    int m_SortColumn = -1;
    Qt::SortOrder m_SortOrder = Qt::AscendingOrder;
};
