// larkpack: turns a plain XML games file into the compressed form the program reads, and back.
//
//   larkpack pack   games.xml      games.kovgames
//   larkpack unpack games.kovgames games.xml
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "library/clXMLDocument.h"
#include "library/clXMLNode.h"
#include "platform/AtomicFile.h"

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

// What the build and this tool make is read by everyone, as any output file (0666 less the
// umask); the document savers make private files.
bool MakeReadable(const char* path)
{
    mode_t mask = umask(0);
    umask(mask);
    return chmod(path, 0666 & ~mask) == 0;
}

// Writes the document as text. The XML declaration goes out as it came, unescaped: the
// document writer escapes the quotes of every processing instruction, and other XML tools
// refuse a declaration written that way.
bool SaveText(clXMLDocument& document, const char* path)
{
    std::string declaration;
    clXMLNode* root = document.GetRoot();
    for (uint32_t i = 0; i < root->GetChildCount();) {
        clXMLNode* node = root->ChildAt(i);
        if (node->GetType() == clXMLNode::kProcessingInstruction && node->GetName() &&
            std::strcmp(node->GetName(), "xml") == 0) {
            if (declaration.empty())
                declaration =
                    std::string("<?xml ") + (node->GetValue() ? node->GetValue() : "") + "?>\r\n";
            node->Detach();
            continue;
        }
        i++;
    }
    std::string text;
    if (!document.WriteText(text))
        return false;
    text.insert(0, declaration);
    return platform::ReplaceFile(path, text.data(), text.size());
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
        if (!document.SaveCompressed(target) || !MakeReadable(target)) {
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
        if (!SaveText(document, target) || !MakeReadable(target)) {
            std::fprintf(stderr, "larkpack: cannot write %s\n", target);
            return 1;
        }
        return 0;
    }
    return Usage();
}
