#pragma once
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace engine {

// Runs work(i) for every i below count on up to maxThreads threads, the caller's among them,
// each taking the next index; returns once all are done. The work items must share nothing, so
// the outcome is the same whatever order they finish in.
template <class Work>
void SideBySide(size_t count, unsigned maxThreads, Work&& work) {
    std::atomic<size_t> next = 0;
    auto take = [&] {
        for (size_t i = next++; i < count; i = next++)
            work(i);
    };
    const unsigned threads =
        std::min<unsigned>({maxThreads, std::max(1u, std::thread::hardware_concurrency()),
                            static_cast<unsigned>(count)});
    std::vector<std::jthread> helpers;
    for (unsigned t = 1; t < threads; ++t)
        helpers.emplace_back(take);
    take();
}

}  // namespace engine
