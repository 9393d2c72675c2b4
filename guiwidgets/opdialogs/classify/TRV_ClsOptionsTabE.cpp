/*
 * A class template cannot carry Q_OBJECT, so this concrete class declares the slots and passes
 * each call on to the TRV_ExcludeOptionsTab base, which does the work.
 */
#include "opdialogs/classify/TRV_ClsOptionsTabE.h"

TRV_ClsOptionsTabE::TRV_ClsOptionsTabE(QWidget* parent, TRV_HbkConfig* config) : TRV_ExcludeOptionsTab<TRV_ClsOptionsTab>(parent, config, 1) {}

void TRV_ClsOptionsTabE::ExcludeDirClicked(QTreeWidgetItem* item, int column)
{
    TRV_ExcludeOptionsTab<TRV_ClsOptionsTab>::ExcludeDirClicked(item, column);
}

void TRV_ClsOptionsTabE::AddExcludeDir()
{
    TRV_ExcludeOptionsTab<TRV_ClsOptionsTab>::AddExcludeDir();
}

void TRV_ClsOptionsTabE::DeleteExcludeDir()
{
    TRV_ExcludeOptionsTab<TRV_ClsOptionsTab>::DeleteExcludeDir();
}
