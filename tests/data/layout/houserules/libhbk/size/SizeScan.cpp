// Reports with a bare level.
void Scan()
{
    TRV_REPORT(5, "Cannot scan");
    TRV_REPORT(TRV_LEVEL_INFO, "Scanned");
}
