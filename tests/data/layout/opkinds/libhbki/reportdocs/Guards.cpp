// Two separate guards on named report types in one file (one guard on one
// type, as in Owners.cpp, is a kind's own behaviour).
int First(uint32_t type)
{
    if (type == TRV_REPORT_TYPE_DISK_SPACE)
        return 1;
    return 0;
}

int Second(const TRV_HbkReport* report)
{
    if (report->GetType() != TRV_REPORT_TYPE_CLASSIFICATION)
        return 0;
    return 1;
}
