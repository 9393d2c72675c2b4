// A batch step that names its kinds.
bool IsGroup(uint32_t type)
{
    return TRV_OperationHas(type, TRV_OP_GROUP) == 1;
}

bool IsGroupByNumber(uint32_t type)
{
    return type == 21;
}
