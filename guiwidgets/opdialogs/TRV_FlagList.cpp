/*
 * Shows a flag word as check rows and turns the rows back into a word. The bit of a row is kept as
 * user data beside its check state, so GetFlags and GetRowBits read the rows alone and need no
 * table.
 */
#include "opdialogs/TRV_FlagList.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QStringList>

#include "common/TRV_GuiStyle.h"

TRV_FlagList::TRV_FlagList(QWidget* parent, const char* headerText) : QTreeWidget(parent)
{
    TRV_GuiSetupList(this, 1);
    setColumnCount(2);
    setHeaderLabels(QStringList() << "" << QString::fromUtf8(headerText ? headerText : ""));
    setColumnWidth(0, 22);
    setColumnWidth(1, 200);
    if (!headerText)
        header()->hide();
}

int TRV_FlagList::AddFlag(const char* text, uint32_t bit, uint32_t flags)
{
    auto* item = new QTreeWidgetItem(this);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, flags & bit ? Qt::Checked : Qt::Unchecked);
    item->setData(0, Qt::UserRole, QVariant(bit));
    item->setText(1, QString::fromUtf8(text));
    return 1;
}

int TRV_FlagList::UpdateFlagList(const TRV_FlagRow* rows, size_t count, uint32_t flags)
{
    clear();
    for (size_t i = 0; i < count; ++i) {
        AddFlag(rows[i].Text, rows[i].Bit, flags);
        // The row just added is the last one. Disabling it leaves its check state alone, so
        // GetFlags still returns the stored bit.
        if (!rows[i].Available)
            topLevelItem(topLevelItemCount() - 1)->setDisabled(true);
    }
    return 1;
}

// Rows for 1, 2 and 4 with 1 and 4 checked give 5; disabled rows count too.
uint32_t TRV_FlagList::GetFlags() const
{
    uint32_t flags = 0;
    for (int i = 0; i < topLevelItemCount(); ++i) {
        if (topLevelItem(i)->checkState(0) == Qt::Checked)
            flags |= topLevelItem(i)->data(0, Qt::UserRole).toUInt();
    }
    return flags;
}

// Checked or not, rows for 1, 2 and 4 give 7. MergeFlags clears these bits first: word 0x12 with 5
// checked becomes 0x10 | 5 = 0x15.
uint32_t TRV_FlagList::GetRowBits() const
{
    uint32_t bits = 0;
    for (int i = 0; i < topLevelItemCount(); ++i)
        bits |= topLevelItem(i)->data(0, Qt::UserRole).toUInt();
    return bits;
}

void TRV_FlagList::ToggleCurrent()
{
    QTreeWidgetItem* item = currentItem();
    // An item can stay current after its selection is cleared, hence the separate test.
    if (!item || !item->isSelected() || item->isDisabled())
        return;
    item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

void TRV_FlagList::AddNote(QWidget* page, QBoxLayout* layout, const char* text)
{
    auto* note = new QLabel(QString::fromUtf8(text), page);
    note->setObjectName("flagNote");
    note->setWordWrap(true);
    layout->addWidget(note);
}
