/*
 * Binds the shared exclude page to TRV_SyncOperation and forwards its slots to the template base;
 * they are redeclared here because Qt's moc does not support Q_OBJECT in class templates.
 */
#include "opdialogs/sync/TRV_SyncOptionsTabE.h"

TRV_SyncOptionsTabE::TRV_SyncOptionsTabE(QWidget* parent, TRV_HbkConfig* config) : TRV_ExcludeOptionsTab<TRV_SyncOptionsTab>(parent, config, 1) {}

void TRV_SyncOptionsTabE::ExcludeDirClicked(QTreeWidgetItem* item, int column)
{
    TRV_ExcludeOptionsTab<TRV_SyncOptionsTab>::ExcludeDirClicked(item, column);
}

void TRV_SyncOptionsTabE::AddExcludeDir()
{
    TRV_ExcludeOptionsTab<TRV_SyncOptionsTab>::AddExcludeDir();
}

void TRV_SyncOptionsTabE::DeleteExcludeDir()
{
    TRV_ExcludeOptionsTab<TRV_SyncOptionsTab>::DeleteExcludeDir();
}
