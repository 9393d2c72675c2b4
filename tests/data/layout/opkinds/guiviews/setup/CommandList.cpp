// A window that asks a command's type by number.
bool IsMonitorCommand(const TRV_Command& command)
{
    return command.GetType() == 10;
}
