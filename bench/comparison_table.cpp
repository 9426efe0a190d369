#include "bench/comparison_table.h"

#include <chrono>
#include <cstdio>

#include "bench/median.h"

namespace {

// Microseconds per call of `work`, over a batch of calls.
double Time(const Comparison& c, const std::function<void()>& work) {
    if (c.prepare) c.prepare();
    int batch = c.batch;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < batch; ++i) work();
    auto end = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::micro>(end - start).count() / batch;
}

}  // namespace

void RunComparisons(std::vector<Comparison>& comparisons, int rounds) {
    for (int round = 0; round < rounds; ++round) {
        for (Comparison& c : comparisons) {
            if (round % 2 == 0) {
                c.measuredMicros.push_back(Time(c, c.measured));
                c.floorMicros.push_back(Time(c, c.floor));
            } else {
                c.floorMicros.push_back(Time(c, c.floor));
                c.measuredMicros.push_back(Time(c, c.measured));
            }
        }
    }
}

void PrintComparisons(const std::vector<Comparison>& comparisons) {
    for (const Comparison& c : comparisons) {
        double measured = Median(c.measuredMicros), floor = Median(c.floorMicros);
        double ratio = measured / floor;
        std::printf("%s: median %.1f us; %s: median %.1f us; ratio %.2f", c.name, measured, c.floorName, floor, ratio);
        if (c.hasGoal) std::printf(" (goal <= %.1f): %s", c.goal, ratio <= c.goal ? "met" : "NOT met");
        std::printf("\n");
    }
}
