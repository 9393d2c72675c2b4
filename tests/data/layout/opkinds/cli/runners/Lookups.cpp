// Look-ups of a row by a number, and by a name.
const TRV_OperationKind* ZipKind()
{
    return TRV_FindOperationKind(25);
}

const TRV_OperationKind* MonitorKind()
{
    return TRV_FindOperationKind(TRV_CMD_MONITOR);
}
