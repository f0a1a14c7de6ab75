#include "OtherGamesFile.h"

#include <fstream>
#include <sstream>

namespace othergames {

std::string Body(const std::string& name)
{
    std::ifstream file(LARKSPIRE_TESTS_DIR "/../resources/games/lark1.xml");
    std::stringstream text;
    text << file.rdbuf();
    const std::string all = text.str();
    const size_t open = all.find("<GAME name=\"" + name + "\"");
    if (open == std::string::npos)
        return "";
    const size_t start = all.find('>', open);
    const size_t end = all.find("</GAME>", start);
    if (start == std::string::npos || end == std::string::npos)
        return "";
    return all.substr(start + 1, end - start - 1);
}

} // namespace othergames
