/*
 * Pairs one raise with one lower, so locks can nest; the dialog must outlive the lock.
 */
#include "tika/TRV_TikaStatusUpdateLock.h"

#include "tika/TRV_TikaStatusDlg.h"

TRV_TikaStatusUpdateLock::TRV_TikaStatusUpdateLock(TRV_TikaStatusDlg* dialog) : m_Dialog(dialog)
{
    m_Dialog->RaiseBusy();
    SetObjectValid(1);
}

TRV_TikaStatusUpdateLock::~TRV_TikaStatusUpdateLock()
{
    m_Dialog->LowerBusy();
}
