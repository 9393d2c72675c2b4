#include "opdialogs/delete/TRV_DelOptionsTabE.h"

TRV_DelOptionsTabE::TRV_DelOptionsTabE(QWidget* parent, TRV_HbkConfig* config)
    : TRV_ExcludeOptionsTab<TRV_DelOptionsTab>(parent, config, 1)
{
}

void TRV_DelOptionsTabE::ExcludeDirClicked(QTreeWidgetItem* item, int column)
{
    TRV_ExcludeOptionsTab<TRV_DelOptionsTab>::ExcludeDirClicked(item, column);
}

void TRV_DelOptionsTabE::AddExcludeDir()
{
    TRV_ExcludeOptionsTab<TRV_DelOptionsTab>::AddExcludeDir();
}

void TRV_DelOptionsTabE::DeleteExcludeDir()
{
    TRV_ExcludeOptionsTab<TRV_DelOptionsTab>::DeleteExcludeDir();
}
