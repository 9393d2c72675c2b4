// The rows of the search results window: the ids of the results the result
// display passed on, in the order they came, with one column per column
// bit the user chose ("Name", "Directory", "Size", the three times, "User
// Name", "Attributes", "Rule Name", "Rule Data") after the icon column.
// Cells are formatted when shown from the report's own record, fetched by
// id, so the model keeps four bytes per row. Column 0 keeps the id under
// Qt::UserRole.
//
// Borrows the report, the user configuration and the icon factory; GUI
// thread only.
#pragma once

#include <QAbstractTableModel>

#include <cstdint>
#include <string>
#include <vector>

class TRV_HbkConfigUser;
class TRV_PixmapFactory;
class TRV_SearchReport;
struct tagTRV_FILE_FIND_RESULT;

struct tagTRV_SEARCH_COLUMN {
    uint32_t Bit;
    const char* Header;
    int Width;
};

class TRV_SearchResultsModel : public QAbstractTableModel {
    Q_OBJECT
public:
    TRV_SearchResultsModel(QObject* parent, TRV_SearchReport* report, TRV_HbkConfigUser* userConfig,
                           TRV_PixmapFactory* pixmaps);

    // The columns of a mask, in bit order; 0 (logged) at a bit that names
    // no column, the columns before it kept.
    int SetColumns(uint32_t mask);
    const std::vector<const tagTRV_SEARCH_COLUMN*>& GetColumns() const { return m_Columns; }
    // Appends rows (one insertion).
    void AppendResults(const std::vector<uint32_t>& ids);
    void Clear();
    // Takes the rows out whose row numbers are given (any order). 1.
    int RemoveRows(std::vector<int> rows);
    uint32_t GetResultId(int row) const { return m_Ids[static_cast<size_t>(row)]; }
    // The directory path of a result ("" when the path table lacks it) and
    // its full path.
    std::string DirectoryOf(const tagTRV_FILE_FIND_RESULT* result) const;
    std::string PathOf(const tagTRV_FILE_FIND_RESULT* result) const;
    // The text of one column of a result.
    std::string CellText(const tagTRV_FILE_FIND_RESULT* result, uint32_t bit) const;

    static const tagTRV_SEARCH_COLUMN* FindColumn(uint32_t bit);
    // The bit of the "Directory" column, whose cells carry the whole path as
    // their tool tip.
    static constexpr uint32_t kDirectoryColumn = 2;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Orders the rows by a column: sizes and times by value, the other
    // columns by their text. Results appended later join in that order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    QVariant SortKey(uint32_t id, int column) const;

    TRV_SearchReport* m_Report;
    TRV_HbkConfigUser* m_UserConfig;
    TRV_PixmapFactory* m_Pixmaps;
    std::vector<const tagTRV_SEARCH_COLUMN*> m_Columns;
    std::vector<uint32_t> m_Ids;
    int m_SortColumn = -1;
    Qt::SortOrder m_SortOrder = Qt::AscendingOrder;
};
