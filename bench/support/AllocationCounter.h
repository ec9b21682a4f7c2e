#pragma once

// Heap allocations counted by a replaced global operator new, for benchmarks that report
// allocations per operation. Include it in exactly one source file of a benchmark program.

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long long> allocations{0};
}  // namespace

// Both sides are replaced here, so malloc and free do match.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) {
        return p;
    }
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
    return operator new(size, tag);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
#pragma GCC diagnostic pop

namespace {

// Counts the allocations made between construction and `report`.
class AllocationMeter {
  public:
    AllocationMeter() : start_(allocations.load()) {}
    void report(benchmark::State& state) const {
        const double made = static_cast<double>(allocations.load() - start_);
        state.counters["allocs/op"] = made / static_cast<double>(state.iterations());
    }

  private:
    long long start_;
};

}  // namespace
