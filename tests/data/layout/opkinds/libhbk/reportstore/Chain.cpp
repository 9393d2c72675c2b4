// An if/else-if chain on named report types.
int ChainOf(uint32_t type)
{
    if (type == TRV_REPORT_TYPE_DUPLICATES) {
        return 1;
    } else if (type == TRV_REPORT_TYPE_SEARCH) {
        return 2;
    }
    return 0;
}
