// Libraries loaded when first needed: a library that is there gives its
// functions, one that is not (or a function it lacks) is refused with the
// loader's reason; the stand-ins of a missing library fail as it would.
#include "platform/TRV_SharedLibrary.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <type_traits>

namespace {

struct Failing {
    template <typename R>
    static R Value()
    {
        if constexpr (!std::is_void_v<R>)
            return static_cast<R>(-7);
    }
};

int Sum(int a, int b) { return a + b; }
long Count(const char*, ...) { return 3; }
void Nothing(int) {}

TEST(TRV_SharedLibrary, LoadsALibraryAndItsFunctions)
{
    TRV_SharedLibrary library;
    std::string message;
    ASSERT_TRUE(library.Open("libc.so.6", &message)) << message;
    EXPECT_TRUE(library.IsOpen());
    int (*absolute)(int) = nullptr;
    ASSERT_TRUE(library.Bind("abs", &absolute));
    EXPECT_EQ(absolute(-4), 4);
    int (*missing)(int) = nullptr;
    EXPECT_FALSE(library.Bind("hbk_no_such_function", &missing));
    EXPECT_EQ(missing, nullptr);
}

TEST(TRV_SharedLibrary, AMissingLibraryIsRefusedWithTheReason)
{
    TRV_SharedLibrary library;
    std::string message;
    EXPECT_FALSE(library.Open("libhbk-no-such-library.so.1", &message));
    EXPECT_FALSE(library.IsOpen());
    EXPECT_NE(message.find("libhbk-no-such-library.so.1"), std::string::npos) << message;
    EXPECT_EQ(library.Symbol("abs"), nullptr);
}

TEST(TRV_SharedLibrary, StandInsFailAsTheLibraryWould)
{
    EXPECT_EQ((TRV_MissingFunction<decltype(&Sum), Failing>::Call(1, 2)), -7);
    EXPECT_EQ((TRV_MissingFunction<decltype(&Count), Failing>::Call("x", 1, 2.0)), -7L);
    TRV_MissingFunction<decltype(&Nothing), Failing>::Call(1);
    EXPECT_EQ(Sum(1, 2) + Count(nullptr), 6);
    Nothing(0);
}

}  // namespace
