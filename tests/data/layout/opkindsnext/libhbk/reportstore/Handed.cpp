// The new kind's type number handed to a function other than a row's look-up.
#include "reports/TRV_HbkReport.h"

void Hand(TRV_HbkReport* report)
{
    report->SetType(218);
}
