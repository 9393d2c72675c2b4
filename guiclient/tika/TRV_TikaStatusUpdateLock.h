// Raises a text-extraction status dialog's busy counter for its scope: the
// dialog's poll skips its ticks meanwhile (a server dialog uses the shared
// connection).
#pragma once

#include "core/TRV_Object.h"

class TRV_TikaStatusDlg;

class TRV_TikaStatusUpdateLock : public TRV_Object {
public:
    explicit TRV_TikaStatusUpdateLock(TRV_TikaStatusDlg* dialog);
    ~TRV_TikaStatusUpdateLock() override;
    TRV_TikaStatusUpdateLock(const TRV_TikaStatusUpdateLock&) = delete;
    TRV_TikaStatusUpdateLock& operator=(const TRV_TikaStatusUpdateLock&) = delete;

private:
    TRV_TikaStatusDlg* m_Dialog;
};
