/*
 * Sets up the exclude list for the compression preview and forwards three slots to the shared
 * template page, since a class template cannot carry Q_OBJECT itself.
 */
#include "opdialogs/zip/TRV_PZipOptionsTabE.h"

TRV_PZipOptionsTabE::TRV_PZipOptionsTabE(QWidget* parent, TRV_HbkConfig* config)
    : TRV_ExcludeOptionsTab<TRV_PZipOptionsTab>(parent, config, 1)
{
    GetList()->SetCompressionForm();
    GetLayout()->setStretchFactor(GetList(), 1);
}

void TRV_PZipOptionsTabE::ExcludeDirClicked(QTreeWidgetItem* item, int column)
{
    // The qualified name bypasses virtual dispatch; a plain call would recurse into this override.
    TRV_ExcludeOptionsTab<TRV_PZipOptionsTab>::ExcludeDirClicked(item, column);
}

void TRV_PZipOptionsTabE::AddExcludeDir()
{
    TRV_ExcludeOptionsTab<TRV_PZipOptionsTab>::AddExcludeDir();
}

void TRV_PZipOptionsTabE::DeleteExcludeDir()
{
    TRV_ExcludeOptionsTab<TRV_PZipOptionsTab>::DeleteExcludeDir();
}
