#pragma once
// StdCompat: the few C++20 library parts that an older standard library (the browser build's
// libc++ 13) lacks, under one name that is the standard library's own wherever it has them.
// Code that needs one of these writes `engine::stdx::NAME`:
//
//   coroutines      stdx::coroutine_handle, stdx::suspend_always, stdx::suspend_never
//                   (from <experimental/coroutine> where <coroutine> is missing)
//   charconv        stdx::to_chars / stdx::from_chars: the shortest text that reads back to the
//                   same float or double, and its reader; integers are always std's own
//   bit casts       stdx::bit_cast
//
// Feature tests pick the standard library's parts when they are there, so the desktop build
// compiles the same calls it did before this header existed. (No std::ranges algorithm is used:
// libc++ 13 has none; write the iterator form.)

#include <charconv>
#include <type_traits>
#include <version>

#if __has_include(<coroutine>)
#include <coroutine>
#define TUNNIX_STDX_COROUTINE_NS std
#else
#include <experimental/coroutine>
#define TUNNIX_STDX_COROUTINE_NS std::experimental
// The compiler warns at every coroutine that it found the experimental traits; with this library
// they are the only ones, so the warning (for the rest of each file that includes this) says nothing.
#pragma clang diagnostic ignored "-Wdeprecated-experimental-coroutine"
#endif

namespace engine::stdx {

using TUNNIX_STDX_COROUTINE_NS::coroutine_handle;
using TUNNIX_STDX_COROUTINE_NS::suspend_always;
using TUNNIX_STDX_COROUTINE_NS::suspend_never;

/// Our own floating-point charconv (StdCompat.cpp, on the C library's correctly rounded printf
/// and strtod). Built everywhere, so the tests hold it against the standard library's; it is
/// stdx's only where the library has none.
namespace own {
/// The shortest text that from_chars reads back to exactly `value` ("0.1", "1e+20", "-0",
/// "inf", "-nan"), fixed or scientific, whichever is shorter (fixed on a tie): std::to_chars's
/// plain form. value_too_large when [first, last) cannot hold it.
std::to_chars_result to_chars(char* first, char* last, double value);
std::to_chars_result to_chars(char* first, char* last, float value);
/// Reads [-]digits[.digits][(e|E)[+|-]digits], inf, infinity or nan[(chars)] (any case) as
/// std::from_chars's general format does: no leading blank, no '+', no hexadecimal. A number
/// past the type's range (to infinity or to zero) is result_out_of_range and leaves `value` as
/// it was.
std::from_chars_result from_chars(const char* first, const char* last, double& value);
std::from_chars_result from_chars(const char* first, const char* last, float& value);
}  // namespace own

using std::from_chars;
using std::to_chars;
#if !defined(__cpp_lib_to_chars)
using own::from_chars;
using own::to_chars;
#endif

#if defined(__cpp_lib_bit_cast)
using std::bit_cast;
#else
template <class To, class From>
    requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
#endif

}  // namespace engine::stdx
