// clMemory: an owned block of memory and its size.
#pragma once

#include <cstdint>

class clMemory {
public:
    clMemory() = default;
    // Throws "clMemory::Allocate" for a size of 0 or when memory runs out.
    explicit clMemory(std::uint32_t size);
    clMemory(const clMemory&) = delete;
    clMemory& operator=(const clMemory&) = delete;
    clMemory(clMemory&& other) noexcept;
    clMemory& operator=(clMemory&& other) noexcept;
    ~clMemory();

    // Size 0: null, and the present block is kept. Otherwise the present block is replaced by
    // a new one; on failure the result is null and the object is empty.
    void* Allocate(std::uint32_t size);
    // Copies length bytes to the start of the block. False for a null source, a zero length or
    // an empty object; when the length does not fit only size bytes are copied and the result
    // is false.
    bool Copy(const void* source, std::uint32_t length);

    void* GetData() const { return data; }
    char* GetText() const { return static_cast<char*>(data); }
    std::uint32_t GetSize() const { return size; }

private:
    void Free();

    void* data = nullptr;
    std::uint32_t size = 0;
};
