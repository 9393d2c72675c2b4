// A window that switches on named types instead of asking the client's row.
int ShowsPreview(uint32_t type)
{
    switch (type) {
    case TRV_CMD_SYNC:
        return 1;
    default:
        return type == TRV_CMD_FIM;
    }
}
