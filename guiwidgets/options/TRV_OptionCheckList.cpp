/*
 * Shows on/off options as checkable rows and writes the ticks back to the configuration. AddOption
 * fills the rows, ToggleCurrent flips the selected one, and WriteOptions stores them under the
 * name shown in column 1.
 */
#include "options/TRV_OptionCheckList.h"

#include <QHeaderView>

#include "common/TRV_GuiStyle.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "options/TRV_HbkOptionsTab.h"

TRV_OptionCheckList::TRV_OptionCheckList(QWidget* parent, const char* header, int checkWidth) : QTreeWidget(parent)
{
    TRV_GuiSetupList(this, 0);
    setColumnCount(2);
    setHeaderLabels({"", header});
    // The parameter hides the member function of the same name, hence the explicit this.
    this->header()->resizeSection(0, checkWidth);
    this->header()->resizeSection(1, 200);
}

QTreeWidgetItem* TRV_OptionCheckList::AddOption(const char* name, const char* value)
{
    auto* item = new QTreeWidgetItem(this);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    // The text doubles as the option's key in WriteOptions, so it must be the exact name without
    // decoration.
    item->setText(1, QString::fromUtf8(name));
    item->setCheckState(0, TRV_HbkOptionsTab::IsOptionOn(value) ? Qt::Checked : Qt::Unchecked);
    return item;
}

int TRV_OptionCheckList::ToggleCurrent()
{
    QTreeWidgetItem* item = currentItem();
    if (!item || !item->isSelected())
        return 0;
    item->setCheckState(0, item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    return 1;
}

int TRV_OptionCheckList::WriteOptions(TRV_HbkConfigUser* user) const
{
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = topLevelItem(i);
        const QByteArray name = item->text(1).toUtf8();
        // Checking for the field first keeps a row with an unknown name from reaching
        // SetAdvancedOption.
        if (name.isEmpty() || !user->GetAdvancedOptions()->IsFieldExists(name.constData()))
            continue;
        user->SetAdvancedOption(name.constData(), item->checkState(0) == Qt::Checked ? 1 : 0);
    }
    return 1;
}
