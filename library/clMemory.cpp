#include "library/clMemory.h"

#include <cstdlib>
#include <cstring>

#include <sys/mman.h>

namespace {
// Blocks from this size on (a card-set sheet and the file block it is read from, a picture of a
// window's size) are mapped, their pages made at once: taking them one fault at a time costs a
// game start more than the sheets' decoding. The address sanitizer watches only the allocator's
// blocks, so its builds keep them all there.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CL_MEMORY_SANITIZED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(CL_MEMORY_SANITIZED)
constexpr std::uint32_t kMappedBlock = 0xFFFFFFFFu;
#else
constexpr std::uint32_t kMappedBlock = 1u << 20;
#endif
} // namespace

clMemory::clMemory(std::uint32_t newSize)
{
    if (newSize == 0 || !Allocate(newSize))
        throw "clMemory::Allocate";
}

clMemory::clMemory(clMemory&& other) noexcept
    : data(other.data), size(other.size), mapped(other.mapped)
{
    other.data = nullptr;
    other.size = 0;
    other.mapped = false;
}

clMemory& clMemory::operator=(clMemory&& other) noexcept
{
    if (this != &other) {
        Free();
        data = other.data;
        size = other.size;
        mapped = other.mapped;
        other.data = nullptr;
        other.size = 0;
        other.mapped = false;
    }
    return *this;
}

clMemory::~clMemory() { Free(); }

void clMemory::Free()
{
    if (mapped)
        munmap(data, size);
    else
        std::free(data);
    data = nullptr;
    size = 0;
    mapped = false;
}

void* clMemory::Allocate(std::uint32_t newSize)
{
    if (newSize == 0)
        return nullptr;
    Free();
    if (newSize >= kMappedBlock) {
        void* block = mmap(nullptr, newSize, PROT_READ | PROT_WRITE,
                           MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        if (block != MAP_FAILED) {
            data = block;
            size = newSize;
            mapped = true;
            return data;
        }
    }
    data = std::malloc(newSize);
    if (data)
        size = newSize;
    return data;
}

bool clMemory::Copy(const void* source, std::uint32_t length)
{
    if (!source || length == 0 || !data)
        return false;
    if (length <= size) {
        std::memmove(data, source, length);
        return true;
    }
    std::memmove(data, source, size);
    return false;
}
