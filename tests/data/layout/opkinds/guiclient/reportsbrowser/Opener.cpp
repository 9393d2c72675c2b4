// A chain of named report types, a list of them, and a table of a floor's
// own keyed by the type (one row a line).
int IsTested(uint32_t type)
{
    return type == TRV_REPORT_TYPE_DUPLICATES || type == TRV_REPORT_TYPE_DISK_SPACE;
}

const uint32_t kListed[] = {TRV_REPORT_TYPE_SEARCH, TRV_REPORT_TYPE_DELETE};

constexpr InputsRow kInputs[] = {
    {TRV_REPORT_TYPE_DUPLICATES, &InputsAs<TRV_DupReport>},
};
