// An engine library's constant of a type, beside constants of other number
// spaces whose names end in "Type" or "Types".
constexpr uint32_t kCtrlTypeAnalyze = 3;
constexpr size_t kLongestImageType = 4;
constexpr uint32_t kAllTypes = 0xFFFFFFFFu;
