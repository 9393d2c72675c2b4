// A switch over named report types, and a guard on one named type.
int LoadOwners(TRV_HbkReport* report)
{
    if (report->GetType() != TRV_REPORT_TYPE_SEARCH && !report)
        return 0;
    switch (report->GetType()) {
    case TRV_REPORT_TYPE_DISK_SPACE:
        return 1;
    default:
        return 0;
    }
}
