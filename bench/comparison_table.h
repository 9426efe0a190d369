// A benchmark's table of comparisons: each a piece of work against the
// floor it is measured by, timed alternately over rounds in one run, and
// printed as medians with their ratios.
#pragma once

#include <functional>
#include <vector>

struct Comparison {
    const char* name;
    const char* floorName;
    std::function<void()> measured;
    std::function<void()> floor;
    bool hasGoal;  // the ratio is held to at most `goal`; else it only informs
    int batch;     // calls timed together: many for a message, one for a program run
    std::vector<double> measuredMicros = {}, floorMicros = {};
    double goal = 1.5;
    std::function<void()> prepare = {};  // untimed, before every timed batch of either side
};

// Times every comparison `rounds` times, each round in turn, alternating
// which of a pair goes first so that neither always finds the caches warm.
void RunComparisons(std::vector<Comparison>& comparisons, int rounds);
// One line each: "NAME: median N us; FLOOR: median N us; ratio R", and
// whether the goal is met.
void PrintComparisons(const std::vector<Comparison>& comparisons);
