/*
 * Replaces the executable's allocation functions so that an AllocationCounter can tell how many
 * allocations its own thread made. Every replaced entry passes on to the C library's allocator,
 * and noteAllocation() counts a request only while counting is set on that thread.
 * KORVANE_COUNT_C_ALLOCATIONS decides whether requests are noted in the C functions or in operator
 * new, which itself allocates through them.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

// Outside sanitizer builds the C allocation functions are replaced as well, so storage that
// JUCE takes through malloc and realloc is counted too. Address and thread sanitizers own
// those symbols themselves; there only operator new is counted.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 #define KORVANE_COUNT_C_ALLOCATIONS 0
#else
 #define KORVANE_COUNT_C_ALLOCATIONS 1
#endif

namespace
{
thread_local bool counting = false;
// Only ever grows; counters take differences from it, so nested ones do not disturb each other.
thread_local std::size_t count = 0;

inline void noteAllocation() noexcept
{
    if (counting)
        ++count;
}
} // namespace

#if KORVANE_COUNT_C_ALLOCATIONS
extern "C"
{
// glibc's own entry points. Calling std::malloc from the replacements would recurse without end.
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);
void* __libc_memalign (std::size_t, std::size_t);

void* malloc (std::size_t size)
{
    noteAllocation();
    return __libc_malloc (size);
}

void* calloc (std::size_t n, std::size_t size)
{
    noteAllocation();
    return __libc_calloc (n, size);
}

void* realloc (void* p, std::size_t size)
{
    noteAllocation();
    return __libc_realloc (p, size);
}

void* aligned_alloc (std::size_t alignment, std::size_t size)
{
    noteAllocation();
    return __libc_memalign (alignment, size);
}

int posix_memalign (void** result, std::size_t alignment, std::size_t size)
{
    noteAllocation();
    *result = __libc_memalign (alignment, size);
    return *result != nullptr ? 0 : 12; // ENOMEM
}
}
#endif

namespace
{
void* allocate (std::size_t size)
{
#if ! KORVANE_COUNT_C_ALLOCATIONS
    // Noted here only when malloc is not replaced; otherwise the call below would count the same
    // request twice.
    noteAllocation();
#endif
    // operator new must return a non-null pointer even for size zero, which malloc does not
    // promise.
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;

    throw std::bad_alloc();
}

void* allocateAligned (std::size_t size, std::align_val_t alignment)
{
#if ! KORVANE_COUNT_C_ALLOCATIONS
    noteAllocation();
#endif
    const auto align = static_cast<std::size_t> (alignment);
    // Rounds up to a multiple of the alignment, as aligned_alloc expects: 100 bytes at 64 become
    // 163 / 64 * 64 = 128.
    const auto rounded = ((size == 0 ? 1 : size) + align - 1) / align * align;
    if (void* p = std::aligned_alloc (align, rounded))
        return p;

    throw std::bad_alloc();
}
} // namespace

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    try { return allocate (size); } catch (...) { return nullptr; }
}
void* operator new (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }
void* operator new[] (std::size_t size, std::align_val_t a) { return allocateAligned (size, a); }

// Every form can use free, because plain and aligned storage both come from the C allocator.
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { std::free (p); }
void operator delete (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t, std::align_val_t) noexcept { std::free (p); }

namespace korvane::test
{
// Remembers the previous flag, so the end of an inner counter leaves an outer one counting.
// Counters must end in reverse order, on the thread that made them.
AllocationCounter::AllocationCounter() : startCount (count), wasCounting (counting) { counting = true; }
AllocationCounter::~AllocationCounter() { counting = wasCounting; }
std::size_t AllocationCounter::allocations() const { return count - startCount; }
} // namespace korvane::test
