// A window that asks a command's type by number.
bool IsMonitorCommand(const TRV_Command& command)
{
    return command.GetType() == 10;
}

// An operation dialog that compares a named type instead of asking the
// client's rows.
bool IsRtsCommand(const TRV_Command& command)
{
    return command.GetType() == TRV_CMD_RTS;
}
