/*
 * Gives the exclude page's slots a class that can carry Q_OBJECT, which moc does not support on
 * templates; each override runs the template base's version of the same command.
 */
#include "opdialogs/sync/TRV_CopyOptionsTabE.h"

TRV_CopyOptionsTabE::TRV_CopyOptionsTabE(QWidget* parent, TRV_HbkConfig* config) : TRV_ExcludeOptionsTab<TRV_CopyOptionsTab>(parent, config, 1) {}

void TRV_CopyOptionsTabE::ExcludeDirClicked(QTreeWidgetItem* item, int column)
{
    TRV_ExcludeOptionsTab<TRV_CopyOptionsTab>::ExcludeDirClicked(item, column);
}

void TRV_CopyOptionsTabE::AddExcludeDir()
{
    TRV_ExcludeOptionsTab<TRV_CopyOptionsTab>::AddExcludeDir();
}

void TRV_CopyOptionsTabE::DeleteExcludeDir()
{
    TRV_ExcludeOptionsTab<TRV_CopyOptionsTab>::DeleteExcludeDir();
}
