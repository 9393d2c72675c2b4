// An engine's switch over named operation types.
const char* EngineWord(uint32_t type)
{
    switch (type) {
    case TRV_CMD_COPY:
        return "copy";
    default:
        return "";
    }
}
