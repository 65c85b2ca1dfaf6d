// Which tuples of argument values a pass tries, and in which order: the same on every target, from the
// pass's ranges alone, so that every build of a set tries the same tuples and their numbers name them
// alike. Where a pass has at most every_tuple_bound tuples (as many as a pass of one 16-bit argument),
// it tries every one, the last argument's value changing fastest; a pass of one argument tries its values
// in ascending order. Above it, it tries a choice, in this order:
//   - its edge tuples: for each argument, within its range, the range's ends, 0, 1, -1 and each power
//     of two (each value of one set bit, the sign bit too) with its neighbours, those of all bits below
//     one among them, and for a signed argument their negatives, in ascending order; crossed over the
//     arguments, every combination where there are at most chosen_total of them, else (three
//     arguments) every pair of two arguments' edge values, the third's taken in turn;
//   - then tuples drawn from a fixed seed, each argument uniform in its range, up to chosen_total tuples.
#pragma once

#include <cstddef>
#include <cstdint>

namespace satwarden_set {

constexpr std::uint64_t every_tuple_bound = 65536;
constexpr std::uint64_t chosen_total = 65536;
// A native build may compare every tuple of a pass of at most this many (kernel_code --every-tuple).
constexpr std::uint64_t native_bound = std::uint64_t{1} << 32;

// An argument's values as the programs try them: from first to first + span, each as a 64-bit word
// holds it (a cast to the argument's type gives the value), of a type of this width and sign.
struct values {
    std::uint64_t first;
    std::uint64_t span; // how many values, less one
    bool is_signed;
    unsigned bits;
    bool is_public = false; // a length, a count, a key's size: known to whoever watches, and never secret
};

// An argument's edge values, ascending.
constexpr std::size_t most_edges = 400; // 5 + 6 for each of 64 bits, for a signed 64-bit argument
struct edges {
    std::uint64_t at[most_edges];
    std::size_t count;
};

// What a pass tries: how many tuples, and how they are made.
struct choice {
    std::size_t arity;
    values of[3];
    bool every;          // every tuple of the ranges
    std::uint64_t count; // how many tuples it tries
    // where it is a choice:
    edges edge[3];
    std::uint64_t crossed; // how many of its first tuples are edge tuples
    bool pairwise;         // each pair of the arguments order[0] and order[1], order[2]'s in turn
    std::size_t order[3];
};

// Whether a value lies in an argument's range, and which of two comes first.
constexpr bool holds(const values& v, std::uint64_t x)
{
    return x - v.first <= v.span;
}
constexpr bool before(const values& v, std::uint64_t a, std::uint64_t b)
{
    return v.is_signed ? static_cast<std::int64_t>(a) < static_cast<std::int64_t>(b) : a < b;
}

constexpr void add_edge(edges& e, const values& v, std::uint64_t x)
{
    if (!holds(v, x)) {
        return;
    }
    std::size_t at = e.count;
    for (std::size_t i = 0; i < e.count; ++i) {
        if (e.at[i] == x) {
            return;
        }
    }
    // ascending: the later ones move up to make room
    while (at > 0 && before(v, x, e.at[at - 1])) {
        e.at[at] = e.at[at - 1];
        --at;
    }
    e.at[at] = x;
    ++e.count;
}

constexpr edges edges_of(const values& v)
{
    edges e{};
    for (const std::uint64_t x :
         {v.first, v.first + v.span, std::uint64_t{0}, std::uint64_t{1}, ~std::uint64_t{0}}) {
        add_edge(e, v, x);
    }
    for (unsigned bit = 0; bit < v.bits; ++bit) {
        const std::uint64_t power = std::uint64_t{1} << bit;
        for (const std::uint64_t x : {power - 1, power, power + 1}) {
            add_edge(e, v, x);
            if (v.is_signed) {
                add_edge(e, v, 0 - x);
            }
        }
    }
    return e;
}

// How many tuples a pass's ranges hold, or 0 where that is more than most.
constexpr std::uint64_t tuples_within(const values* of, std::size_t arity, std::uint64_t most)
{
    std::uint64_t product = 1;
    for (std::size_t i = 0; i < arity; ++i) {
        if (of[i].span >= most || product * (of[i].span + 1) > most) {
            return 0;
        }
        product *= of[i].span + 1;
    }
    return product;
}

constexpr choice choose(const values* of, std::size_t arity)
{
    choice c{};
    c.arity = arity;
    for (std::size_t i = 0; i < arity; ++i) {
        c.of[i] = of[i];
    }
    c.count = tuples_within(of, arity, every_tuple_bound);
    c.every = c.count != 0;
    if (c.every) {
        return c;
    }
    std::uint64_t product = 1;
    for (std::size_t i = 0; i < arity; ++i) {
        c.edge[i] = edges_of(of[i]);
        c.order[i] = i;
        product *= c.edge[i].count;
    }
    c.pairwise = product > chosen_total && arity == 3;
    if (c.pairwise) {
        // the two arguments of the most edge values crossed, the third's taken in turn
        for (std::size_t i = 0; i < 3; ++i) {
            for (std::size_t j = i + 1; j < 3; ++j) {
                if (c.edge[c.order[j]].count > c.edge[c.order[i]].count) {
                    const std::size_t k = c.order[i];
                    c.order[i] = c.order[j];
                    c.order[j] = k;
                }
            }
        }
        product = c.edge[c.order[0]].count * c.edge[c.order[1]].count;
    }
    c.crossed = product;
    c.count = product > chosen_total ? product : chosen_total;
    return c;
}

// The choice of every tuple, where a native build compares them all (the same where it does already);
// count 0 where the pass has more than it may.
constexpr choice every_of(const choice& c)
{
    choice all{};
    all.arity = c.arity;
    for (std::size_t i = 0; i < c.arity; ++i) {
        all.of[i] = c.of[i];
    }
    all.every = true;
    all.count = tuples_within(c.of, c.arity, native_bound);
    return all;
}

// A word of the fixed sequence the drawn tuples come from (splitmix64's finaliser of its counter).
constexpr std::uint64_t drawn(std::uint64_t n)
{
    std::uint64_t z = 0x5361747761726465U + n * 0x9e3779b97f4a7c15U;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9U;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebU;
    return z ^ (z >> 31);
}

// The k-th tuple of a pass, each argument's value as a 64-bit word holds it. Where it tries every tuple,
// or an edge tuple, k and each argument's count fit in 32 bits: no 32-bit target calls its runtime's
// 64-bit division for it.
constexpr void tuple_at(const choice& c, std::uint64_t k, std::uint64_t (&t)[3])
{
    constexpr std::uint64_t word = 0xffffffffU;
    auto rest = static_cast<std::uint32_t>(k);
    if (c.every) {
        for (std::size_t i = c.arity; i-- > 0;) {
            const std::uint64_t size = c.of[i].span + 1;
            const bool last = i == 0 || size > word; // then the others have one value each
            t[i] = c.of[i].first + (last ? rest : rest % static_cast<std::uint32_t>(size));
            rest = last ? 0 : rest / static_cast<std::uint32_t>(size);
        }
    } else if (k < c.crossed && c.pairwise) {
        const edges& a = c.edge[c.order[0]];
        const edges& b = c.edge[c.order[1]];
        const edges& third = c.edge[c.order[2]];
        const std::uint32_t i = rest / static_cast<std::uint32_t>(b.count);
        const std::uint32_t j = rest % static_cast<std::uint32_t>(b.count);
        t[c.order[0]] = a.at[i];
        t[c.order[1]] = b.at[j];
        t[c.order[2]] = third.at[(i + j) % static_cast<std::uint32_t>(third.count)];
    } else if (k < c.crossed) {
        for (std::size_t i = c.arity; i-- > 0;) {
            const auto count = static_cast<std::uint32_t>(c.edge[i].count);
            t[i] = c.edge[i].at[rest % count];
            rest /= count;
        }
    } else {
        for (std::size_t i = 0; i < c.arity; ++i) {
            const std::uint64_t r = drawn(k * 3 + i);
            const std::uint64_t span = c.of[i].span;
            const std::uint64_t offset =
                span == ~std::uint64_t{0} ? r
                : span < word ? static_cast<std::uint32_t>(r) % static_cast<std::uint32_t>(span + 1)
                              : r % (span + 1);
            t[i] = c.of[i].first + offset;
        }
    }
}

// The k-th tuple of a pass, where t holds the one before it (anything, for the first): where the pass
// tries every tuple, by a step from the one before, as an odometer turns, not by division.
constexpr void next_tuple(const choice& c, std::uint64_t k, std::uint64_t (&t)[3])
{
    if (!c.every || k == 0) {
        tuple_at(c, k, t);
        return;
    }
    for (std::size_t i = c.arity; i-- > 0;) {
        if (t[i] - c.of[i].first != c.of[i].span) {
            ++t[i];
            return;
        }
        t[i] = c.of[i].first;
    }
}

} // namespace satwarden_set
