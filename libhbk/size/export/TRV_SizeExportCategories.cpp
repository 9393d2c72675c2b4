/*
 * Feeds the shared category section from a size reporter: its category table, its category space
 * and a callback into FillExpCats. A null reporter gives no table, zero space and a callback that
 * returns 0.
 */
#include "size/export/TRV_SizeExportCategories.h"

#include "size/export/TRV_SizeReporter.h"

TRV_SizeExportCategories::TRV_SizeExportCategories(TRV_SizeReporter* reporter)
    : TRV_ExportCategories(reporter ? reporter->GetCategories() : nullptr, reporter ? reporter->GetCatSpace() : 0,
                           [reporter](tagTRV_CLS_CATEGORY** categories, uint32_t count,
                                      TRV_List<tagTRV_CLS_CATEGORY*>* list, char* title, uint32_t length, int all) {
                               // The callback keeps the bare pointer, so the reporter must outlive
                               // its use.
                               return reporter ? reporter->FillExpCats(categories, count, list, title, length, all)
                                               : 0;
                           })
{
}

int TRV_SizeExportCategories::HasCategories(const TRV_SizeReporter* reporter)
{
    return TRV_ExportCategories::HasCategories(reporter ? reporter->GetCategories() : nullptr);
}
