// TRV_HashSigModel: the rows of the hash signatures window - one per
// signature record of a hash signatures report, in the report's order:
// column 0 the file icon (the record's index under Qt::UserRole), column 1
// the file's full name, column 2 its signature as upper-case hexadecimal or
// the access error text. Rows are made as the view shows them and reach the
// view in batches as it scrolls, so a report of any size opens at once. The
// report is borrowed and must not change while the model shows it. GUI
// thread only.
#pragma once

#include <vector>

#include <cstdint>

#include <QAbstractTableModel>
#include <QIcon>
#include <QString>

class TRV_HashReport;
struct tagTRV_HASH_SIGNATURE;

class TRV_HashSigModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // Rows handed to the view per fetch.
    static constexpr uint32_t kFetchRows = 2000;

    TRV_HashSigModel(QObject* parent, TRV_HashReport* report, uint32_t signatureType);

    // Starts over with the report's records 0 .. rows - 1.
    void Reset(uint32_t rows, const QString& signatureHeader);
    void SetSignatureType(uint32_t type) { m_SignatureType = type; }
    uint32_t GetRowLimit() const { return m_Rows; }
    // The record of a row (column 0 keeps its index in the report under
    // Qt::UserRole). 1, or 0.
    int GetRecord(int row, tagTRV_HASH_SIGNATURE** record) const;
    QString FullName(int row) const;
    QString SignatureText(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;
    // Orders every row (fetched or not) by file name or signature; column
    // -1 goes back to the report's order.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    TRV_HashReport* m_Report;
    uint32_t m_SignatureType;
    uint32_t m_Rows = 0;
    uint32_t m_Shown = 0;
    QString m_SignatureHeader = "Signature";
    QIcon m_FileIcon;
    // The report's record of each row once sorted; empty: row = record.
    std::vector<uint32_t> m_Order;
    uint32_t RecordOf(int row) const;
    QString RecordName(uint32_t index) const;
    QString RecordSignature(uint32_t index) const;
};
