// A table of the disks' attribute numbers: the platform library's own
// number space, in a file that deals with no kind.
constexpr AttributeName kNames[] = {{202, "Percentage Lifetime Used"}};
