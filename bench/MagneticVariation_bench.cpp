// One magnetic declination from the WMM2025 model, as the runway winds and the
// route planner ask for it.

#include <benchmark/benchmark.h>

#include "geo/MagneticVariation.h"

namespace {

void DeclinationAtOnePosition(benchmark::State& state) {
    MagneticVariation::LoadCoefficients();
    double longitude = -82.4074;
    for (auto _ : state) {
        benchmark::DoNotOptimize(MagneticVariation::Declination(36.4752, longitude, 1519, 1762700400.0));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(DeclinationAtOnePosition);

void DeclinationAlongALongitudeSweep(benchmark::State& state) {
    MagneticVariation::LoadCoefficients();
    double longitude = -180;
    for (auto _ : state) {
        benchmark::DoNotOptimize(MagneticVariation::DeclinationAt(45.0, longitude, 3.0, 2026.3));
        longitude = longitude >= 180 ? -180 : longitude + 0.37;
    }
}
BENCHMARK(DeclinationAlongALongitudeSweep);

}  // namespace
