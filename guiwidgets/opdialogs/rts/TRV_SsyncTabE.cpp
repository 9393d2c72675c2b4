#include "opdialogs/rts/TRV_SsyncTabE.h"

TRV_SsyncTabE::TRV_SsyncTabE(QWidget* parent, TRV_HbkConfig* config)
    : TRV_ExcludeOptionsTab<TRV_SsyncTab>(parent, config, 1)
{
    GetList()->SetCompressionForm();
    GetLayout()->setStretchFactor(GetList(), 1);
}

void TRV_SsyncTabE::ExcludeDirClicked(QTreeWidgetItem* item, int column)
{
    TRV_ExcludeOptionsTab<TRV_SsyncTab>::ExcludeDirClicked(item, column);
}

void TRV_SsyncTabE::AddExcludeDir()
{
    TRV_ExcludeOptionsTab<TRV_SsyncTab>::AddExcludeDir();
}

void TRV_SsyncTabE::DeleteExcludeDir()
{
    TRV_ExcludeOptionsTab<TRV_SsyncTab>::DeleteExcludeDir();
}
