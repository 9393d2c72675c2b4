/*
 * Gives the shared exclude page a class with its own slots: Qt's moc does not support Q_OBJECT in
 * class templates, so each slot forwards to the template base.
 */
#include "opdialogs/dup/TRV_DupOptionsTabE.h"

TRV_DupOptionsTabE::TRV_DupOptionsTabE(QWidget* parent, TRV_HbkConfig* config) : TRV_ExcludeOptionsTab<TRV_DupOptionsTab>(parent, config, 1) {}

void TRV_DupOptionsTabE::ExcludeDirClicked(QTreeWidgetItem* item, int column)
{
    TRV_ExcludeOptionsTab<TRV_DupOptionsTab>::ExcludeDirClicked(item, column);
}

void TRV_DupOptionsTabE::AddExcludeDir()
{
    TRV_ExcludeOptionsTab<TRV_DupOptionsTab>::AddExcludeDir();
}

void TRV_DupOptionsTabE::DeleteExcludeDir()
{
    TRV_ExcludeOptionsTab<TRV_DupOptionsTab>::DeleteExcludeDir();
}
