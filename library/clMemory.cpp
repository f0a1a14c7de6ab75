/*
 * Manages one malloc block together with its byte count; allocation, move assignment and
 * destruction all release the old block through Free, which leaves a null pointer and size 0.
 */
#include "library/clMemory.h"

#include <cstdlib>
#include <cstring>

clMemory::clMemory(std::uint32_t newSize)
{
    if (newSize == 0 || !Allocate(newSize))
        throw "clMemory::Allocate";
}

clMemory::clMemory(clMemory&& other) noexcept : data(other.data), size(other.size)
{
    // The source must forget the block, or both destructors would free it.
    other.data = nullptr;
    other.size = 0;
}

clMemory& clMemory::operator=(clMemory&& other) noexcept
{
    // Without this test a self-move would free the block and lose its contents.
    if (this != &other) {
        Free();
        data = other.data;
        size = other.size;
        other.data = nullptr;
        other.size = 0;
    }
    return *this;
}

clMemory::~clMemory() { Free(); }

void clMemory::Free()
{
    std::free(data);
    data = nullptr;
    size = 0;
}

void* clMemory::Allocate(std::uint32_t newSize)
{
    if (newSize == 0)
        return nullptr;
    Free();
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
