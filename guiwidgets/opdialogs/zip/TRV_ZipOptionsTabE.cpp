#include "opdialogs/zip/TRV_ZipOptionsTabE.h"

TRV_ZipOptionsTabE::TRV_ZipOptionsTabE(QWidget* parent, TRV_HbkConfig* config)
    : TRV_ExcludeOptionsTab<TRV_ZipOptionsTab>(parent, config, 1)
{
    GetList()->SetCompressionForm();
    GetLayout()->setStretchFactor(GetList(), 1);
}

void TRV_ZipOptionsTabE::ExcludeDirClicked(QTreeWidgetItem* item, int column)
{
    TRV_ExcludeOptionsTab<TRV_ZipOptionsTab>::ExcludeDirClicked(item, column);
}

void TRV_ZipOptionsTabE::AddExcludeDir()
{
    TRV_ExcludeOptionsTab<TRV_ZipOptionsTab>::AddExcludeDir();
}

void TRV_ZipOptionsTabE::DeleteExcludeDir()
{
    TRV_ExcludeOptionsTab<TRV_ZipOptionsTab>::DeleteExcludeDir();
}
