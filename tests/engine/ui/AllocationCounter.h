#pragma once
// Counts the heap allocations made by the calling thread while it lives. Works through
// replacements of the global operator new and delete in this test binary (on malloc and
// free, so the sanitizers still pair them).

#include <cstddef>

namespace vxc::testing {

class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    std::size_t Count() const;

private:
    std::size_t _start;
    bool _outer;
};

}  // namespace vxc::testing
