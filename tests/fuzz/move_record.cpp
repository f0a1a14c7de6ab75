// Stored moves come from saved games, which are untrusted: reading any bytes must end in a
// refusal or in a move that writes back to the same words and reads back equal.
#include "engine/model/kovMove.h"
#include "library/clFile.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void WriteBytes(const std::string& path, const uint8_t* data, size_t size)
{
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out)
        std::abort();
    if (size > 0 && std::fwrite(data, 1, size, out) != size)
        std::abort();
    std::fclose(out);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The fuzz runner starts every target in a folder of its own.
    static const std::string input = "move_record.in";
    static const std::string output = "move_record.out";
    WriteBytes(input, data, size);

    clFile file;
    if (!file.Open(input.c_str()))
        std::abort();
    for (int i = 0; i < 64; ++i) {
        kovMove move;
        if (!move.Read(file)) {
            if (move.kind != kovMove::kNone)
                std::abort();
            break;
        }
        clFile copy;
        if (!copy.Create(output.c_str()) || !move.Write(copy))
            std::abort();
        copy.Close();
        clFile back;
        kovMove again;
        if (!back.Open(output.c_str()) || !again.Read(back) || !(again == move))
            std::abort();
    }
    return 0;
}
