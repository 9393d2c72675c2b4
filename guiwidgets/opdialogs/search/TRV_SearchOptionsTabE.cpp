/*
 * Redeclares the slots of the exclude page in a plain class, because Qt's moc does not support
 * Q_OBJECT in class templates; the qualified base calls keep the overrides from calling
 * themselves.
 */
#include "opdialogs/search/TRV_SearchOptionsTabE.h"

TRV_SearchOptionsTabE::TRV_SearchOptionsTabE(QWidget* parent, TRV_HbkConfig* config) : TRV_ExcludeOptionsTab<TRV_SearchOptionsTab>(parent, config, 1) {}

void TRV_SearchOptionsTabE::ExcludeDirClicked(QTreeWidgetItem* item, int column)
{
    TRV_ExcludeOptionsTab<TRV_SearchOptionsTab>::ExcludeDirClicked(item, column);
}

void TRV_SearchOptionsTabE::AddExcludeDir()
{
    TRV_ExcludeOptionsTab<TRV_SearchOptionsTab>::AddExcludeDir();
}

void TRV_SearchOptionsTabE::DeleteExcludeDir()
{
    TRV_ExcludeOptionsTab<TRV_SearchOptionsTab>::DeleteExcludeDir();
}
