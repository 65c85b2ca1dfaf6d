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
// An array argument (set.hpp's in, inout: its elements span their type) counts as one argument whose
// values are its contents, every one where the pass has at most every_tuple_bound tuples; above it its
// edge fillings stand for its edge values: all zero, all ones, each edge value of the element type in
// each position (the others zero), each single-bit pattern. Their tuples are then, in this order:
//   - the edge tuples: every combination of the arguments' edge values and fillings where there are at
//     most chosen_total, else each argument's each in turn, each other's a step or more further on;
//   - for each two arrays of one type and length, tuples where they are equal (at each edge filling of
//     the first) and where they differ at one element (a drawn filling, and in each position the same
//     with that element's lowest bit flipped);
//   - then drawn ones: each array's elements drawn from the same seed, up to chosen_total tuples.
// A written array (out) has no values of its own: before every call it holds the same filling, each
// byte 0xa5.
#pragma once

#include <cstddef>
#include <cstdint>

namespace satwarden_set {

// The most arguments a kernel takes, and the most elements of an array argument.
constexpr std::size_t most_arguments = 4;
constexpr std::size_t most_elements = 1024;

constexpr std::uint64_t every_tuple_bound = 65536;
constexpr std::uint64_t chosen_total = 65536;
// A native build may compare every tuple of a pass of at most this many (kernel_code --every-tuple).
constexpr std::uint64_t native_bound = std::uint64_t{1} << 32;

// An argument's values as the programs try them: from first to first + span, each as a 64-bit word
// holds it (a cast to the argument's type gives the value), of a type of this width and sign; of an
// array, its elements' values, and its length.
struct values {
    std::uint64_t first;
    std::uint64_t span; // how many values, less one
    bool is_signed;
    unsigned bits;
    bool is_public = false; // a length, a count, a key's size: known to whoever watches, and never secret
    std::size_t length = 0; // an array's elements; 0: an integer
    bool filled = true;     // an array that the tuples fill (in, inout); not one that is written alone (out)
    bool written = false;   // an array that the kernel may write (not const): compared after each call
};

// An argument's edge values, ascending.
constexpr std::size_t most_edges = 400; // 5 + 6 for each of 64 bits, for a signed 64-bit argument
struct edges {
    std::uint64_t at[most_edges];
    std::size_t count;
};

// What a pass tries: how many tuples, and how they are made. A tuple is a word for each argument: an
// integer's value, or what an array holds (filling_element says).
using tuple = std::uint64_t[most_arguments];
struct choice {
    std::size_t arity;
    values of[most_arguments];
    values word[most_arguments]; // the words a tuple gives each argument: of an array, its fillings
    bool every;                  // every tuple of the ranges
    bool arrays;                 // some argument is an array
    std::uint64_t count;         // how many tuples it tries
    // where it is a choice:
    edges edge[most_arguments]; // of an array, its elements' edge values
    std::uint64_t crossed;      // how many of its first tuples are edge tuples
    bool pairwise;              // each pair of the arguments order[0] and order[1], order[2]'s in turn
    bool in_turn;               // (with arrays) each argument's edge values in turn, the others' further on
    std::uint64_t related;      // (with arrays) how many tuples after those of two arrays of one type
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

// The marks of an array's fillings past its edge ones: drawn from a seed (its low 32 bits), and the same
// with one element's lowest bit flipped (its place in bits 32 up).
constexpr std::uint64_t drawn_filling = std::uint64_t{1} << 63;
constexpr std::uint64_t flipped_filling = std::uint64_t{1} << 62;

// How many edge fillings an array has: all zero, all ones, each edge value in each position, each single
// bit; a written one has its one filling.
constexpr std::uint64_t fillings(const values& v, const edges& element)
{
    return v.filled ? 2 + v.length * (element.count + v.bits) : 1;
}

// How many values an argument has (an array's contents, where that is at most most), or 0 where more.
constexpr std::uint64_t values_within(const values& v, std::uint64_t most)
{
    if (v.length == 0) {
        return v.span >= most ? 0 : v.span + 1;
    }
    std::uint64_t product = 1;
    for (std::size_t j = 0; j < v.length && v.filled; ++j) {
        if (v.span >= most || product * (v.span + 1) > most) {
            return 0;
        }
        product *= v.span + 1;
    }
    return product;
}

// How many tuples a pass's ranges hold, or 0 where that is more than most.
constexpr std::uint64_t tuples_within(const values* of, std::size_t arity, std::uint64_t most)
{
    std::uint64_t product = 1;
    for (std::size_t i = 0; i < arity; ++i) {
        const std::uint64_t size = values_within(of[i], most);
        if (size == 0 || product * size > most) {
            return 0;
        }
        product *= size;
    }
    return product;
}

// Whether two arguments are arrays of one type and length, which the tuples make equal and one element
// apart.
constexpr bool alike(const values& a, const values& b)
{
    return a.length != 0 && a.filled && b.filled && a.length == b.length && a.bits == b.bits &&
           a.is_signed == b.is_signed;
}

// The choice of a pass with an array argument, where it has more tuples than every_tuple_bound.
constexpr choice choose_with_arrays(choice c)
{
    std::uint64_t product = 1;
    std::uint64_t sum = 0;
    bool over = false;
    for (std::size_t i = 0; i < c.arity; ++i) {
        c.edge[i] = edges_of(c.of[i]);
        const std::uint64_t n = c.of[i].length != 0 ? fillings(c.of[i], c.edge[i]) : c.edge[i].count;
        c.word[i] = {0, n - 1, false, 64};
        over = over || product > chosen_total / n;
        product = over ? product : product * n;
        sum += n;
    }
    c.in_turn = over || product > chosen_total;
    c.crossed = c.in_turn ? sum : product;
    c.related = 0;
    for (std::size_t i = 0; i < c.arity; ++i) {
        for (std::size_t j = i + 1; j < c.arity; ++j) {
            c.related += alike(c.of[i], c.of[j]) ? c.word[i].span + 1 + c.of[i].length : 0;
        }
    }
    c.count = c.crossed + c.related > chosen_total ? c.crossed + c.related : chosen_total;
    return c;
}

constexpr choice choose(const values* of, std::size_t arity)
{
    choice c{};
    c.arity = arity;
    for (std::size_t i = 0; i < arity; ++i) {
        c.of[i] = of[i];
        c.arrays = c.arrays || of[i].length != 0;
        // an array's words, where every tuple is tried, number its contents
        c.word[i] =
            of[i].length == 0 ? of[i] : values{0, values_within(of[i], every_tuple_bound) - 1, false, 64};
    }
    c.count = tuples_within(of, arity, every_tuple_bound);
    c.every = c.count != 0;
    if (c.every) {
        return c;
    }
    if (c.arrays) {
        return choose_with_arrays(c);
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
        all.word[i] =
            c.of[i].length == 0 ? c.of[i] : values{0, values_within(c.of[i], native_bound) - 1, false, 64};
        all.arrays = all.arrays || c.of[i].length != 0;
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
constexpr void array_tuple_at(const choice& c, std::uint64_t k, tuple& t);
constexpr void tuple_at(const choice& c, std::uint64_t k, tuple& t)
{
    constexpr std::uint64_t word = 0xffffffffU;
    auto rest = static_cast<std::uint32_t>(k);
    if (c.every) {
        for (std::size_t i = c.arity; i-- > 0;) {
            const std::uint64_t size = c.word[i].span + 1;
            const bool last = i == 0 || size > word; // then the others have one value each
            t[i] = c.word[i].first + (last ? rest : rest % static_cast<std::uint32_t>(size));
            rest = last ? 0 : rest / static_cast<std::uint32_t>(size);
        }
    } else if (c.arrays) {
        array_tuple_at(c, k, t);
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
constexpr void next_tuple(const choice& c, std::uint64_t k, tuple& t)
{
    if (!c.every || k == 0) {
        tuple_at(c, k, t);
        return;
    }
    for (std::size_t i = c.arity; i-- > 0;) {
        if (t[i] - c.word[i].first != c.word[i].span) {
            ++t[i];
            return;
        }
        t[i] = c.word[i].first;
    }
}

// The number of each argument's edge value or filling in the k-th tuple of a pass with an array argument
// that tries a choice, where it is an edge tuple or one of two arrays of one type; of an array, a drawn
// or flipped filling's seed and mark. False where it is a drawn tuple.
constexpr bool edge_numbers(const choice& c, std::uint64_t k, tuple& t)
{
    // each argument's edge value or filling, k-th in turn
    for (std::size_t i = 0; i < c.arity; ++i) {
        t[i] = k % (c.word[i].span + 1);
    }
    if (k < c.crossed && !c.in_turn) {
        std::uint64_t rest = k;
        for (std::size_t i = c.arity; i-- > 0;) {
            t[i] = rest % (c.word[i].span + 1);
            rest /= c.word[i].span + 1;
        }
    } else if (k < c.crossed) {
        std::uint64_t rest = k;
        std::size_t turn = 0;
        while (rest > c.word[turn].span) {
            rest -= c.word[turn].span + 1;
            ++turn;
        }
        // the others each one further on, so that no two arrays of one type are equal here
        for (std::size_t i = 0; i < c.arity; ++i) {
            t[i] = i == turn ? rest : (rest + 1 + i) % (c.word[i].span + 1);
        }
    } else if (k < c.crossed + c.related) {
        std::uint64_t rest = k - c.crossed;
        for (std::size_t i = 0; i < c.arity; ++i) {
            for (std::size_t j = i + 1; j < c.arity; ++j) {
                if (!alike(c.of[i], c.of[j])) {
                    continue;
                }
                if (rest <= c.word[i].span) {
                    t[i] = t[j] = rest; // equal, at each edge filling
                    return true;
                }
                rest -= c.word[i].span + 1;
                if (rest < c.of[i].length) {
                    t[i] = drawn_filling | static_cast<std::uint32_t>(k); // one element apart, in each place
                    t[j] = flipped_filling | rest << 32 | static_cast<std::uint32_t>(k);
                    return true;
                }
                rest -= c.of[i].length;
            }
        }
    } else {
        return false;
    }
    return true;
}

// The k-th tuple of a pass with an array argument that tries a choice: an integer's value, an array's
// filling (filling_element).
constexpr void array_tuple_at(const choice& c, std::uint64_t k, tuple& t)
{
    if (edge_numbers(c, k, t)) {
        for (std::size_t i = 0; i < c.arity; ++i) {
            t[i] = c.of[i].length != 0 ? t[i] : c.edge[i].at[t[i]];
        }
        return;
    }
    for (std::size_t i = 0; i < c.arity; ++i) {
        const std::uint64_t span = c.of[i].span;
        const std::uint64_t r = drawn(k * most_arguments + i);
        t[i] = c.of[i].length != 0         ? drawn_filling | static_cast<std::uint32_t>(r)
               : span == ~std::uint64_t{0} ? c.of[i].first + r
                                           : c.of[i].first + r % (span + 1);
    }
}

// The j-th element of an array argument, as a 64-bit word holds it, in the filling that a tuple's word
// names (every: the contents' number, where the pass tries every tuple).
constexpr std::uint64_t filling_element(const choice& c, std::size_t i, std::uint64_t filling, std::size_t j)
{
    // An element spans its whole type: its values are a word's low bits from first, span all ones. (No
    // division here: a 32-bit target would call its runtime's for each element of each call.)
    const values& v = c.of[i];
    const std::uint64_t low_bit = filling & flipped_filling ? (filling >> 32 & 0x3ff) == j : 0;
    if (!v.filled) {
        return 0xa5a5a5a5a5a5a5a5U;
    }
    if (c.every) {
        return v.first + (filling >> (j * v.bits) & v.span);
    }
    if (filling & (drawn_filling | flipped_filling)) {
        const std::uint64_t r = drawn((filling & 0xffffffffU) * most_elements + j);
        return (v.first + (r & v.span)) ^ low_bit;
    }
    const auto edge_count = static_cast<std::uint32_t>(c.edge[i].count);
    const auto length = static_cast<std::uint32_t>(v.length);
    if (filling < 2) {
        return filling == 0 ? 0 : ~std::uint64_t{0}; // all zero, all ones
    }
    const auto at = static_cast<std::uint32_t>(filling - 2);
    if (at < length * edge_count) {
        return at / edge_count == j ? c.edge[i].at[at % edge_count] : 0;
    }
    const std::uint32_t bit = at - length * edge_count;
    return bit / v.bits == j ? std::uint64_t{1} << (bit % v.bits) : 0;
}

} // namespace satwarden_set
