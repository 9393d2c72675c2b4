// A page that lists the types with results by number, and one that asks.
bool HasResults(uint32_t type)
{
    static const uint32_t kTypes[] = {0, 2, 3, 4, 5};
    return Contains(kTypes, type) || TRV_OperationHas(type, TRV_OP_HAS_RESULTS);
}
