/*
 * Picks the plural suffix; a count of 0 gives "s".
 */
#include "changelists/TRV_ChangeListExport.h"

const char* TRV_PluralSuffix(unsigned long count)
{
    return count == 1 ? "" : "s";
}
