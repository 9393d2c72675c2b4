/*
 * Gives a baseline item a defined empty state, both on construction and when Reset prepares it for
 * reuse.
 */
#include "integrity/TRV_FimItem.h"

#include <cstring>

TRV_FimItem::TRV_FimItem()
{
    Reset();
}

TRV_FimItem::~TRV_FimItem() = default;

void TRV_FimItem::Reset()
{
    Size = 0;
    Attributes = 0;
    CreationTime = 0;
    ModificationTime = 0;
    Owner[0] = '\0';
    memset(Signature, 0, sizeof(Signature));
    SignatureLength = 0;
    Unreadable = 0;
    Path[0] = '\0';
}
