// A list of named operation types outside the client.
static const uint32_t kMembers[] = {TRV_CMD_SEARCH, TRV_CMD_CLASSIFY};
