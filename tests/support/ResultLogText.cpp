#include "support/ResultLogText.h"

#include "catalogue/kovResult.h"

namespace testsupport {

std::string ResultLogText(std::initializer_list<std::int32_t> scores, bool climb)
{
    std::string text = std::string(kovResult::kLogHeader) + "\n";
    std::uint32_t number = 1;
    for (std::int32_t score : scores) {
        kovResult result;
        result.SetWon(climb ? number : 1000 + number, score, 900);
        result.climb = climb;
        result.date = 800000000.0 + 60.0 * number; // a fixed date: the same text every time
        char line[kovResult::kLineSize];
        result.Format(line, sizeof line);
        text += std::string(line) + "\n";
        ++number;
    }
    return text;
}

} // namespace testsupport
