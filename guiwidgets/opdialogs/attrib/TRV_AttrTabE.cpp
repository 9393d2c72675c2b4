/*
 * Redeclares the exclude page's slots in a concrete class and forwards each to the shared
 * template, since a class template cannot carry Q_OBJECT itself.
 */
#include "opdialogs/attrib/TRV_AttrTabE.h"

TRV_AttrTabE::TRV_AttrTabE(QWidget* parent, TRV_HbkConfig* config)
    : TRV_ExcludeOptionsTab<TRV_AttrTab>(parent, config, 1)
{
}

void TRV_AttrTabE::ExcludeDirClicked(QTreeWidgetItem* item, int column)
{
    TRV_ExcludeOptionsTab<TRV_AttrTab>::ExcludeDirClicked(item, column);
}

void TRV_AttrTabE::AddExcludeDir()
{
    TRV_ExcludeOptionsTab<TRV_AttrTab>::AddExcludeDir();
}

void TRV_AttrTabE::DeleteExcludeDir()
{
    TRV_ExcludeOptionsTab<TRV_AttrTab>::DeleteExcludeDir();
}
