// A results page that lists the new kind's type by number.
static const uint32_t kTypes[] = {218, 202};
