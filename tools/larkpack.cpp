// larkpack: turns a plain XML games file into the compressed form the program reads, and back.
//
//   larkpack pack   games.xml      games.kovgames
//   larkpack unpack games.kovgames games.xml
#include <cstdio>
#include <cstring>

#include "library/clXMLDocument.h"

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: larkpack pack SOURCE.xml TARGET.kovgames\n"
                         "       larkpack unpack SOURCE.kovgames TARGET.xml\n");
    return 2;
}

// A games file holds one QUORVEL element; anything else is a mistake in the source.
bool HasGamesRoot(clXMLDocument& document, const char* path)
{
    document.ResetCursor();
    bool found = document.FindElement("QUORVEL");
    document.ResetCursor();
    if (!found)
        std::fprintf(stderr, "larkpack: %s holds no QUORVEL element\n", path);
    return found;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
        return Usage();
    const char* source = argv[2];
    const char* target = argv[3];
    clXMLDocument document;
    if (std::strcmp(argv[1], "pack") == 0) {
        if (!document.Load(source)) {
            std::fprintf(stderr, "larkpack: cannot read %s\n", source);
            return 1;
        }
        if (!HasGamesRoot(document, source))
            return 1;
        if (!document.SaveCompressed(target)) {
            std::fprintf(stderr, "larkpack: cannot write %s\n", target);
            return 1;
        }
        return 0;
    }
    if (std::strcmp(argv[1], "unpack") == 0) {
        if (!document.Decrypt(source)) {
            std::fprintf(stderr, "larkpack: %s is not a compressed games file\n", source);
            return 1;
        }
        if (!HasGamesRoot(document, source))
            return 1;
        if (!document.Save(target)) {
            std::fprintf(stderr, "larkpack: cannot write %s\n", target);
            return 1;
        }
        return 0;
    }
    return Usage();
}
