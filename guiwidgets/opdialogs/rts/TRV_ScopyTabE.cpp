#include "opdialogs/rts/TRV_ScopyTabE.h"

TRV_ScopyTabE::TRV_ScopyTabE(QWidget* parent, TRV_HbkConfig* config)
    : TRV_ExcludeOptionsTab<TRV_ScopyTab>(parent, config, 1)
{
    GetList()->SetCompressionForm();
    GetLayout()->setStretchFactor(GetList(), 1);
}

void TRV_ScopyTabE::ExcludeDirClicked(QTreeWidgetItem* item, int column)
{
    TRV_ExcludeOptionsTab<TRV_ScopyTab>::ExcludeDirClicked(item, column);
}

void TRV_ScopyTabE::AddExcludeDir()
{
    TRV_ExcludeOptionsTab<TRV_ScopyTab>::AddExcludeDir();
}

void TRV_ScopyTabE::DeleteExcludeDir()
{
    TRV_ExcludeOptionsTab<TRV_ScopyTab>::DeleteExcludeDir();
}
