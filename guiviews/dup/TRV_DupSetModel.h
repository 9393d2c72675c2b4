// TRV_DupSetModel: the rows of the duplicates window's set list - one row
// per duplicate set the display thread handed over, in that order, with the
// set's selection icon, original file, action, file count, file size and a
// bar of its wasted space against the report's. The sets stay the report's;
// the model keeps pointers. Rows are made visible in batches as the view
// scrolls (canFetchMore / fetchMore), and a cell's text and bar are built
// only when the view asks for them, so a list of 100,000 sets costs one
// pointer per set until it is looked at. GUI thread only.
#pragma once

#include <cstdint>
#include <vector>

#include <QAbstractTableModel>

#include "core/TRV_Object.h"

class TRV_DupReport;
class TRV_DupSet;

class TRV_DupSetModel : public QAbstractTableModel, public TRV_Object {
    Q_OBJECT
public:
    // Rows shown at once when sets arrive, and per fetch after that.
    static constexpr int kFetchBatch = 500;
    static constexpr int kColumns = 7;

    TRV_DupSetModel(QObject* parent, TRV_DupReport* report);

    // Appends the sets; the first batch becomes visible at once.
    int AppendSets(const std::vector<TRV_DupSet*>& sets);
    int Clear();
    // The row of a set changed (selection, action, original).
    int SetChanged(int row);
    TRV_DupSet* GetSet(int row) const;
    // Every set handed over, shown or still to be fetched.
    const std::vector<TRV_DupSet*>& GetSets() const { return m_Sets; }
    int GetFetchedRows() const { return m_Fetched; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    // Orders every set handed over, not only the rows fetched; sizes and
    // counts by value.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

    // The full path of the set's original (its first file without one).
    QString OriginalPath(const TRV_DupSet* set) const;

private:
    TRV_DupReport* m_Report;
    std::vector<TRV_DupSet*> m_Sets;
    int m_Fetched = 0;
    int m_SortColumn = -1;
    Qt::SortOrder m_SortOrder = Qt::AscendingOrder;
};
