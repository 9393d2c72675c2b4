// The utility's command rows: a saved type by number, and one named.
constexpr TRV_HbkCommandSpec kRows[] = {
    {.Name = "zip", .SavedType = 25},
    {.Name = "pzip", .SavedType = TRV_CMD_PZIP},
};
