// Each of the nine kernels over all 65,536 sample values, in ascending and in shuffled order, in
// nanoseconds per sample; SSE2's saturating pack over the same values is the limit row. A reference
// whose time does not change with the order has been made branch-free by the compiler already.
//
// One run on a shared machine can be far off, so by default each benchmark runs 31 times, its
// repetitions shuffled among all the others', and reports the median and the quartiles; flags given
// on the command line override these.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "kernels.hpp"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

using samples = std::array<std::int16_t, 0x10000>;
using bytes = std::array<std::uint8_t, 0x10000>;

alignas(16) samples ascending;
// 65,536 values in a fixed random order: far more outcomes than a branch predictor's history can learn.
alignas(16) samples shuffled;
alignas(16) bytes out;

void fill_orders()
{
    for (std::size_t i = 0; i < ascending.size(); ++i) {
        ascending[i] = sample_value(static_cast<std::int32_t>(i));
    }
    shuffled = ascending;
    std::mt19937 random(20261222);
    std::shuffle(shuffled.begin(), shuffled.end(), random);
}

// The kernel is a template argument, so it inlines into the loop as it does into the checker's own.
template <kernel k> void run_kernel(benchmark::State& state, const samples* in)
{
    for (auto _ : state) {
        for (std::size_t i = 0; i < in->size(); ++i) {
            out[i] = k((*in)[i]);
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(in->size()));
}

#ifdef __SSE2__
void pack(const samples& in, bytes& to)
{
    for (std::size_t i = 0; i < in.size(); i += 16) {
        const __m128i low = _mm_load_si128(reinterpret_cast<const __m128i*>(&in[i]));
        const __m128i high = _mm_load_si128(reinterpret_cast<const __m128i*>(&in[i + 8]));
        _mm_store_si128(reinterpret_cast<__m128i*>(&to[i]), _mm_packus_epi16(low, high));
    }
}

void run_packus(benchmark::State& state, const samples* in)
{
    for (auto _ : state) {
        pack(*in, out);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(in->size()));
}
#endif

// The value at rank ceil(p * n) of the sorted repetitions (nearest rank).
double quantile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    const auto rank = static_cast<std::size_t>(std::ceil(p * static_cast<double>(values.size())));
    return values[std::max<std::size_t>(rank, 1) - 1];
}

double first_quartile(const std::vector<double>& values)
{
    return quantile(values, 0.25);
}

double third_quartile(const std::vector<double>& values)
{
    return quantile(values, 0.75);
}

const char* const default_flags[] = {
    "--benchmark_repetitions=31",
    "--benchmark_enable_random_interleaving=true",
    "--benchmark_min_time=0.1",
    "--benchmark_display_aggregates_only=true",
};

const struct {
    const char* name;
    void (*run)(benchmark::State&, const samples*);
} kernels[] = {
    {"less0_ref", run_kernel<less0_ref>},
    {"less0_neg", run_kernel<less0_neg>},
    {"less0_sar", run_kernel<less0_sar>},
    {"great255_ref", run_kernel<great255_ref>},
    {"great255_neg", run_kernel<great255_neg>},
    {"great255_sar", run_kernel<great255_sar>},
    {"saturation_ref", run_kernel<saturation_ref>},
    {"saturation_neg", run_kernel<saturation_neg>},
    {"saturation_sar", run_kernel<saturation_sar>},
#ifdef __SSE2__
    {"sse2_packus_epi16", run_packus},
#endif
};

} // namespace

int main(int argc, char** argv)
{
    fill_orders();
#ifdef __SSE2__
    // The limit row must compute what the saturation pass certifies.
    bytes packed;
    pack(ascending, packed);
    for (std::size_t i = 0; i < ascending.size(); ++i) {
        if (packed[i] != saturation_ref(ascending[i])) {
            std::fprintf(stderr, "sse2_packus_epi16 gives %d at %d\n", packed[i], ascending[i]);
            return 1;
        }
    }
#endif
    for (const auto& k : kernels) {
        for (const auto& [order, in] :
             {std::pair{"/ascending", &ascending}, std::pair{"/shuffled", &shuffled}}) {
            benchmark::RegisterBenchmark((std::string(k.name) + order).c_str(), k.run, in)
                ->ComputeStatistics("q1", first_quartile)
                ->ComputeStatistics("q3", third_quartile);
        }
    }
    // The defaults first, so that the command line's own flags come later and win.
    std::vector<char*> args{argv[0]};
    for (const char* flag : default_flags) {
        args.push_back(const_cast<char*>(flag));
    }
    args.insert(args.end(), argv + 1, argv + argc);
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
