#pragma once
// Calls a function on every member of a plain aggregate, in declaration
// order, without anyone listing the members: one added to the struct later
// is visited as well. The member count comes from probing how many brace
// initialisers the aggregate accepts; the structured binding that follows
// does not compile if the probe ever miscounts, so no member can be skipped
// in silence.

#include <cstddef>
#include <type_traits>
#include <utility>

namespace grostan {

namespace each_member_detail {

// Converts to any member type; only ever named in unevaluated probes.
struct AnyMember {
    template <class T>
    operator T() const;  // NOLINT: implicit on purpose
};

template <class T, size_t... I>
constexpr bool TakesInitializers(std::index_sequence<I...>) {
    return requires { T{(static_cast<void>(I), AnyMember{})...}; };
}

template <class T, size_t N = 0>
constexpr size_t CountMembers() {
    if constexpr (TakesInitializers<T>(std::make_index_sequence<N + 1>{}))
        return CountMembers<T, N + 1>();
    else
        return N;
}

template <class F, class... M>
constexpr void Apply(F& f, M&... members) {
    (f(members), ...);
}

}  // namespace each_member_detail

inline constexpr size_t kMaxVisitedMembers = 20;

template <class T>
inline constexpr size_t kMemberCount = each_member_detail::CountMembers<std::remove_const_t<T>>();

template <class T, class F>
constexpr void ForEachMember(T& s, F&& f) {
    using Plain = std::remove_const_t<T>;
    static_assert(std::is_aggregate_v<Plain> && !std::is_array_v<Plain>, "a plain struct is walked");
    constexpr size_t n = kMemberCount<T>;
    static_assert(n <= kMaxVisitedMembers, "more members than ForEachMember walks: add the next cases below");
    using each_member_detail::Apply;
    // clang-format off
    if constexpr (n == 0) {
    } else if constexpr (n == 1) { auto& [a] = s; Apply(f, a);
    } else if constexpr (n == 2) { auto& [a, b] = s; Apply(f, a, b);
    } else if constexpr (n == 3) { auto& [a, b, c] = s; Apply(f, a, b, c);
    } else if constexpr (n == 4) { auto& [a, b, c, d] = s; Apply(f, a, b, c, d);
    } else if constexpr (n == 5) { auto& [a, b, c, d, e] = s; Apply(f, a, b, c, d, e);
    } else if constexpr (n == 6) { auto& [a, b, c, d, e, g] = s; Apply(f, a, b, c, d, e, g);
    } else if constexpr (n == 7) { auto& [a, b, c, d, e, g, h] = s; Apply(f, a, b, c, d, e, g, h);
    } else if constexpr (n == 8) { auto& [a, b, c, d, e, g, h, i] = s; Apply(f, a, b, c, d, e, g, h, i);
    } else if constexpr (n == 9) { auto& [a, b, c, d, e, g, h, i, j] = s; Apply(f, a, b, c, d, e, g, h, i, j);
    } else if constexpr (n == 10) {
        auto& [a, b, c, d, e, g, h, i, j, k] = s; Apply(f, a, b, c, d, e, g, h, i, j, k);
    } else if constexpr (n == 11) {
        auto& [a, b, c, d, e, g, h, i, j, k, l] = s; Apply(f, a, b, c, d, e, g, h, i, j, k, l);
    } else if constexpr (n == 12) {
        auto& [a, b, c, d, e, g, h, i, j, k, l, m] = s; Apply(f, a, b, c, d, e, g, h, i, j, k, l, m);
    } else if constexpr (n == 13) {
        auto& [a, b, c, d, e, g, h, i, j, k, l, m, o] = s; Apply(f, a, b, c, d, e, g, h, i, j, k, l, m, o);
    } else if constexpr (n == 14) {
        auto& [a, b, c, d, e, g, h, i, j, k, l, m, o, p] = s;
        Apply(f, a, b, c, d, e, g, h, i, j, k, l, m, o, p);
    } else if constexpr (n == 15) {
        auto& [a, b, c, d, e, g, h, i, j, k, l, m, o, p, q] = s;
        Apply(f, a, b, c, d, e, g, h, i, j, k, l, m, o, p, q);
    } else if constexpr (n == 16) {
        auto& [a, b, c, d, e, g, h, i, j, k, l, m, o, p, q, r] = s;
        Apply(f, a, b, c, d, e, g, h, i, j, k, l, m, o, p, q, r);
    } else if constexpr (n == 17) {
        auto& [a, b, c, d, e, g, h, i, j, k, l, m, o, p, q, r, t] = s;
        Apply(f, a, b, c, d, e, g, h, i, j, k, l, m, o, p, q, r, t);
    } else if constexpr (n == 18) {
        auto& [a, b, c, d, e, g, h, i, j, k, l, m, o, p, q, r, t, u] = s;
        Apply(f, a, b, c, d, e, g, h, i, j, k, l, m, o, p, q, r, t, u);
    } else if constexpr (n == 19) {
        auto& [a, b, c, d, e, g, h, i, j, k, l, m, o, p, q, r, t, u, v] = s;
        Apply(f, a, b, c, d, e, g, h, i, j, k, l, m, o, p, q, r, t, u, v);
    } else if constexpr (n == 20) {
        auto& [a, b, c, d, e, g, h, i, j, k, l, m, o, p, q, r, t, u, v, w] = s;
        Apply(f, a, b, c, d, e, g, h, i, j, k, l, m, o, p, q, r, t, u, v, w);
    }
    // clang-format on
}

}  // namespace grostan
