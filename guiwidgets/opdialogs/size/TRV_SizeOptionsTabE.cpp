/*
 * Forwards the three exclude-list slots to the shared template page, since Qt's moc does not
 * support Q_OBJECT in a class template and the slots need a concrete class.
 */
#include "opdialogs/size/TRV_SizeOptionsTabE.h"

TRV_SizeOptionsTabE::TRV_SizeOptionsTabE(QWidget* parent, TRV_HbkConfig* config) : TRV_ExcludeOptionsTab<TRV_SizeOptionsTab>(parent, config, 1) {}

void TRV_SizeOptionsTabE::ExcludeDirClicked(QTreeWidgetItem* item, int column)
{
    TRV_ExcludeOptionsTab<TRV_SizeOptionsTab>::ExcludeDirClicked(item, column);
}

void TRV_SizeOptionsTabE::AddExcludeDir()
{
    TRV_ExcludeOptionsTab<TRV_SizeOptionsTab>::AddExcludeDir();
}

void TRV_SizeOptionsTabE::DeleteExcludeDir()
{
    TRV_ExcludeOptionsTab<TRV_SizeOptionsTab>::DeleteExcludeDir();
}
