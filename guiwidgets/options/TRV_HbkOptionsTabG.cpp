/*
 * Loads the advanced options of the user configuration into a check list, toggles one on a double
 * click, and leaves the configuration alone until UpdateConfig has the list write them back.
 */
#include "options/TRV_HbkOptionsTabG.h"

#include <QVBoxLayout>

#include "common/TRV_GuiStyle.h"
#include "config/TRV_HbkConfigUser.h"
#include "configobj/TRV_ConfigObj.h"
#include "options/TRV_OptionCheckList.h"

TRV_HbkOptionsTabG::TRV_HbkOptionsTabG(QWidget* parent, TRV_HbkConfigUser* userConfig)
    : TRV_HbkOptionsTab(parent, userConfig), m_Layout(new QVBoxLayout(this))
{
    m_Layout->setContentsMargins(0, 0, 0, 0);
    m_List = new TRV_OptionCheckList(this, "Options", 22);
    m_List->setStyleSheet(TRV_GUI_LIST_SELECTION_STYLE);
    m_Layout->addWidget(m_List, 1);
    m_List->setFocus();
    connect(m_List, &QTreeWidget::itemDoubleClicked, this, &TRV_HbkOptionsTabG::OptionClicked);
}

int TRV_HbkOptionsTabG::FillTab()
{
    return FillOptionList();
}

int TRV_HbkOptionsTabG::FillOptionList()
{
    // Filling again starts from an empty list, so the options do not appear twice.
    m_List->clear();
    TRV_ConfigObj* options = m_UserConfig->GetAdvancedOptions();
    for (uint32_t i = 0; i < options->GetFieldCount(); ++i) {
        TRV_Field* field = nullptr;
        // Fields that cannot be fetched or have no name get no row.
        if (options->GetFieldByIndex(i, &field) && field->GetName())
            m_List->AddOption(field->GetName(), field->GetValue());
    }
    return 1;
}

int TRV_HbkOptionsTabG::UpdateConfig()
{
    return m_List->WriteOptions(m_UserConfig);
}

void TRV_HbkOptionsTabG::OptionClicked(QTreeWidgetItem*, int)
{
    // The signal's item can be ignored, since a double click has already made that row current.
    m_List->ToggleCurrent();
}
