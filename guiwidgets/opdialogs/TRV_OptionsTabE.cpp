#include "opdialogs/TRV_OptionsTabE.h"

TRV_OptionsTabE::TRV_OptionsTabE(QWidget* parent, TRV_HbkConfig* config) : TRV_ExcludeOptionsTab<TRV_OptionsTab>(parent, config, 0) {}

void TRV_OptionsTabE::ExcludeDirClicked(QTreeWidgetItem* item, int column)
{
    TRV_ExcludeOptionsTab<TRV_OptionsTab>::ExcludeDirClicked(item, column);
}

void TRV_OptionsTabE::AddExcludeDir()
{
    TRV_ExcludeOptionsTab<TRV_OptionsTab>::AddExcludeDir();
}

void TRV_OptionsTabE::DeleteExcludeDir()
{
    TRV_ExcludeOptionsTab<TRV_OptionsTab>::DeleteExcludeDir();
}
