/*
 * Gives cells an order: TextKey turns a shown text into a number where it can, and Compare ranks
 * two such keys. Compare is the one ordering behind both the Sort template of the list models and
 * the items of the list widgets, so a change to it affects both. After a model's rows have been
 * sorted, Moved translates its persistent indexes with the row map that Sort returned.
 */
#include "common/TRV_RowSort.h"

#include <QDateTime>
#include <QHeaderView>
#include <QTreeView>
#include <QTreeWidget>
#include <QRegularExpression>

namespace {

struct tagUNIT {
    const char* Name;
    double Factor;
};

// Names are in lower case because TextKey lowers the unit before looking it up. The empty name
// serves plain counts, and a percentage keeps its number.
const tagUNIT kUnits[] = {{"", 1.0},
                          {"%", 1.0},
                          {"byte", 1.0},
                          {"bytes", 1.0},
                          {"b", 1.0},
                          {"kb", 1024.0},
                          {"mb", 1024.0 * 1024.0},
                          {"gb", 1024.0 * 1024.0 * 1024.0},
                          {"tb", 1024.0 * 1024.0 * 1024.0 * 1024.0},
                          {"pb", 1024.0 * 1024.0 * 1024.0 * 1024.0 * 1024.0}};

// Goes by the stored type, not the content: a string "12" is text here unless TextKey has made a
// number of it. Booleans count as 0 and 1.
bool IsNumber(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

}  // namespace

void TRV_RowSort::EnableOn(QTreeView* view)
{
    // Must come before sorting is enabled, which sorts at once by the marked column; -1 marks
    // none, so the rows keep the order they were filled in.
    view->header()->setSortIndicator(-1, Qt::AscendingOrder);
    view->header()->setSectionsClickable(true);
    view->setSortingEnabled(true);
}

void TRV_RowSort::AddItems(QTreeWidget* view, const QList<QTreeWidgetItem*>& items)
{
    // Remembered so that a list that was not sorting does not start to.
    const bool sorting = view->isSortingEnabled();
    view->setSortingEnabled(false);
    view->addTopLevelItems(items);
    // Sorts by the heading the user clicked, if any.
    view->setSortingEnabled(sorting);
}

// "1.50 MB" splits into 1.50 and mb and gives 1.5 * 1048576 = 1572864. A text with an unknown
// unit, such as "5 rows", comes back unchanged and sorts as text.
QVariant TRV_RowSort::TextKey(const QString& text)
{
    static const QRegularExpression kNumber(QStringLiteral("^\\s*([-+]?[0-9][0-9,]*(?:\\.[0-9]+)?)\\s*([A-Za-z%]*)\\s*$"));
    const QRegularExpressionMatch match = kNumber.match(text);
    if (!match.hasMatch())
        return text;
    const QString digits = match.captured(1);
    // A comma that does not group thousands is not one of our numbers.
    static const QRegularExpression kGrouped(QStringLiteral("^[-+]?[0-9]{1,3}(,[0-9]{3})*(\\.[0-9]+)?$|^[-+]?[0-9]+(\\.[0-9]+)?$"));
    // "12,345" passes, "1,5" and "12,34" do not and stay text.
    if (!kGrouped.match(digits).hasMatch())
        return text;
    const QString unit = match.captured(2).toLower();
    for (const tagUNIT& known : kUnits) {
        if (unit == QLatin1String(known.Name)) {
            bool ok = false;
            const double value = QString(digits).remove(QLatin1Char(',')).toDouble(&ok);
            if (ok)
                return value * known.Factor;
        }
    }
    return text;
}

// Ranks numbers first, then invalid values, then everything else. Callers reverse the result for a
// descending order, which turns these groups round as well.
int TRV_RowSort::Compare(const QVariant& left, const QVariant& right)
{
    const bool leftNumber = IsNumber(left);
    const bool rightNumber = IsNumber(right);
    if (leftNumber && rightNumber) {
        if (left.typeId() != QMetaType::Double && left.typeId() != QMetaType::Float &&
            right.typeId() != QMetaType::Double && right.typeId() != QMetaType::Float) {
            // Whole numbers stay whole: byte counts above 2^53 still order.
            if (left.typeId() == QMetaType::ULongLong || right.typeId() == QMetaType::ULongLong) {
                const qulonglong a = left.toULongLong();
                const qulonglong b = right.toULongLong();
                return a < b ? -1 : (a > b ? 1 : 0);
            }
            const qlonglong a = left.toLongLong();
            const qlonglong b = right.toLongLong();
            return a < b ? -1 : (a > b ? 1 : 0);
        }
        const double a = left.toDouble();
        const double b = right.toDouble();
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    if (leftNumber != rightNumber)
        return leftNumber ? -1 : 1;
    if (!left.isValid() || !right.isValid())
        return left.isValid() ? 1 : (right.isValid() ? -1 : 0);
    if (left.typeId() == QMetaType::QDateTime && right.typeId() == QMetaType::QDateTime) {
        const QDateTime a = left.toDateTime();
        const QDateTime b = right.toDateTime();
        return a < b ? -1 : (a > b ? 1 : 0);
    }
    // Case decides only between texts that are otherwise equal: "abc" and "ABC" stay next to each
    // other with "ABC" first, and 0 means identical texts.
    const int result = QString::compare(left.toString(), right.toString(), Qt::CaseInsensitive);
    if (result)
        return result;
    return QString::compare(left.toString(), right.toString(), Qt::CaseSensitive);
}

// The result has one index for each in before, at the same position, because
// changePersistentIndexList pairs the two lists by position. With moved {2, 0, 1} and shown 2, an
// index on row 0 becomes invalid, since its target 2 is not shown, and one on row 1 moves to row
// 0.
QModelIndexList TRV_RowSort::Moved(const QAbstractItemModel* model, const QModelIndexList& before,
                                   const std::vector<int>& moved, int shown)
{
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex& index : before) {
        const size_t row = static_cast<size_t>(index.row());
        const int target = index.isValid() && row < moved.size() ? moved[row] : -1;
        after.push_back(target >= 0 && target < shown ? model->index(target, index.column(), index.parent())
                                                       : QModelIndex());
    }
    return after;
}
