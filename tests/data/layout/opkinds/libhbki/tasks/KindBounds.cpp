// A task kind told from the others by a bound on the type numbers: the
// next kind falls outside it.
int IsKnownKind(uint32_t type)
{
    if (type > 25)
        return 0;
    return 1;
}
