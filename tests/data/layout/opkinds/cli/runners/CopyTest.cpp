// Outside the folders that list types: a list of copy modes.
constexpr uint32_t kCopyTestModes[] = {0, 3, 2};
