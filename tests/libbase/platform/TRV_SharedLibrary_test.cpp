// Libraries loaded when first needed: a library that is there gives its
// functions, one that is not (or a function it lacks) is refused with the
// loader's reason; the stand-ins of a missing library fail as it would, and
// a table of a library's functions is the library's or the stand-ins'.
#include "platform/TRV_SharedLibrary.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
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

// A table of two libc functions, and one that also names a function libc
// lacks.
struct LibcApi {
    decltype(&::strlen) strlen;
    decltype(&::atoi) atoi;
    template <typename V>
    void Each(V&& visit)
    {
        visit("strlen", strlen);
        visit("atoi", atoi);
    }
};
struct LackingApi : LibcApi {
    int (*hbk_no_such_function)(int);
    template <typename V>
    void Each(V&& visit)
    {
        LibcApi::Each(visit);
        visit("hbk_no_such_function", hbk_no_such_function);
    }
};

// The table is the library's whole, or stand-ins whole: a library that is
// missing, or lacks one function, leaves no pointer null and none of its
// own half-bound.
TEST(TRV_SharedLibrary, ATableIsTheLibrarysOrStandInsWhole)
{
    TRV_SharedLibrary libc;
    const LibcApi loaded = TRV_LoadApi<LibcApi, Failing>(&libc, "libc.so.6");
    EXPECT_EQ(loaded.strlen("four"), 4u);
    EXPECT_EQ(loaded.atoi("12"), 12);

    TRV_SharedLibrary missing;
    const LibcApi absent = TRV_LoadApi<LibcApi, Failing>(&missing, "libhbk-no-such-library.so.1");
    EXPECT_EQ(absent.strlen("four"), static_cast<size_t>(-7));
    EXPECT_EQ(absent.atoi("12"), -7);

    TRV_SharedLibrary partial;
    const LackingApi lacking = TRV_LoadApi<LackingApi, Failing>(&partial, "libc.so.6");
    EXPECT_EQ(lacking.strlen("four"), static_cast<size_t>(-7));
    EXPECT_EQ(lacking.atoi("12"), -7);
    EXPECT_EQ(lacking.hbk_no_such_function(1), -7);
}

}  // namespace
