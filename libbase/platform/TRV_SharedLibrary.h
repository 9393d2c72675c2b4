// TRV_SharedLibrary: a library the program loads when it first needs it
// instead of at its start (libcurl, libmicrohttpd: a command that neither
// connects nor serves does not pay for them and the libraries they bring).
// Once loaded a library stays for the life of the process, so that the
// functions taken from it stay valid. The owner loads it once (under its
// own std::call_once); Symbol may then be called from any thread.
#pragma once

#include <string>
#include <type_traits>

class TRV_SharedLibrary {
public:
    TRV_SharedLibrary() = default;
    TRV_SharedLibrary(const TRV_SharedLibrary&) = delete;
    TRV_SharedLibrary& operator=(const TRV_SharedLibrary&) = delete;

    // Loads the library by its file name (its soname, "libcurl.so.4"):
    // true, or false with the loader's message in *message.
    bool Open(const char* name, std::string* message);
    bool IsOpen() const { return m_Handle != nullptr; }
    // The address of a function of the loaded library; null when absent.
    void* Symbol(const char* name) const;

    // Fills *function with the library's function of that name: true, or
    // false (and *function left as it is) when the library lacks it.
    template <typename F>
    bool Bind(const char* name, F* function) const
    {
        void* address = Symbol(name);
        if (!address)
            return false;
        *function = reinterpret_cast<F>(address);
        return true;
    }

    // Reports (an error) that the library of that file name cannot be
    // used: it lacks the function named (when not null), else why.
    static void ReportUnusable(const char* name, const char* lacking, const std::string& why);

private:
    void* m_Handle = nullptr;
};

// The stand-in for a function of a library that could not be loaded: it
// does nothing and returns Fail::Value<R>() (the library's failure for a
// result of type R). TRV_MissingFunction<decltype(&name), Fail>::Call.
template <typename F, typename Fail>
struct TRV_MissingFunction;

template <typename R, typename... A, typename Fail>
struct TRV_MissingFunction<R (*)(A...), Fail> {
    static R Call(A...) { return Fail::template Value<R>(); }
};

template <typename R, typename... A, typename Fail>
struct TRV_MissingFunction<R (*)(A..., ...), Fail> {
    static R Call(A..., ...) { return Fail::template Value<R>(); }
};

// The C library's own functions are declared noexcept in C++.
template <typename R, typename... A, typename Fail>
struct TRV_MissingFunction<R (*)(A...) noexcept, Fail> {
    static R Call(A...) noexcept { return Fail::template Value<R>(); }
};

template <typename R, typename... A, typename Fail>
struct TRV_MissingFunction<R (*)(A..., ...) noexcept, Fail> {
    static R Call(A..., ...) noexcept { return Fail::template Value<R>(); }
};

// The failures of a library whose calls answer a status of type Status:
// kFailure from those, nothing from the void ones, a null or zero value from
// the others. A Fail for TRV_MissingFunction and TRV_LoadApi.
template <typename Status, Status kFailure>
struct TRV_MissingGives {
    template <typename R>
    static R Value()
    {
        if constexpr (std::is_same_v<R, Status>)
            return kFailure;
        else if constexpr (!std::is_void_v<R>)
            return R{};
    }
};

// A table of a library's functions, filled at its first use: Api holds one
// pointer a function and calls visit(name, pointer) for each in Each. The
// library is loaded by its file name into *library; when it cannot be
// loaded, or lacks one of the functions, that is reported once and every
// pointer is Fail's stand-in (TRV_MissingFunction), so that calls through
// the table fail as the library's own failures.
template <typename Api, typename Fail>
Api TRV_LoadApi(TRV_SharedLibrary* library, const char* name)
{
    Api api{};
    std::string why;
    const char* lacking = nullptr;
    bool complete = library->Open(name, &why);
    if (complete) {
        api.Each([&](const char* function, auto& pointer) {
            if (!library->Bind(function, &pointer) && !lacking)
                lacking = function;
        });
        complete = lacking == nullptr;
    }
    if (!complete) {
        TRV_SharedLibrary::ReportUnusable(name, lacking, why);
        api.Each([](const char*, auto& pointer) {
            pointer = &TRV_MissingFunction<std::remove_reference_t<decltype(pointer)>, Fail>::Call;
        });
    }
    return api;
}

// The members of such a table for a list of functions FUNCTIONS(X) (X(name)
// for each): one pointer a function, of its own type, and Each, which calls
// visit(name, pointer) for every one.
#define TRV_API_SLOT(name) decltype(&::name) name;
#define TRV_API_VISIT(name) visit(#name, name);
#define TRV_API_TABLE(FUNCTIONS) \
    FUNCTIONS(TRV_API_SLOT)      \
    template <typename V>        \
    void Each(V&& visit)         \
    {                            \
        FUNCTIONS(TRV_API_VISIT) \
    }

// The one table of Api for the program's life, loaded from the library of
// that file name at the first call (TRV_LoadApi).
template <typename Api, typename Fail>
const Api& TRV_LoadedApi(const char* name)
{
    static TRV_SharedLibrary library;
    static const Api api = TRV_LoadApi<Api, Fail>(&library, name);
    return api;
}
