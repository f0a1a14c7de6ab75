#pragma once
// Findings of the game-definition reader.
//
// The reader is permissive: an unknown element or keyword is skipped and leaves its default,
// a number that is not a number reads 0. A game runs with no report attached; the definition
// checker attaches one and so sees exactly the decisions the reader makes.

#include <cstdint>

enum class kovDefinitionIssue : int32_t {
    UnknownElement, // an element the reader skips (or a repeated section it never reads)
    UnknownKeyword, // a keyword not in its table, whose fallback is not 0
    SilentZero,     // a keyword not in its table that falls back to 0 without a word
    NotANumber,     // a number attribute whose text is not a number (it reads 0)
    Adjusted,       // a value the reader had to bring into range (negative opening counts)
    Refused,        // the definition cannot be played (too many piles, bad size, no GAME...)
    Blocking,       // a value the reader keeps that makes a pile refuse every card by a rule
};

class kovDefinitionReport {
public:
    virtual ~kovDefinitionReport() = default;
    // where: the element path, for example "LAYOUT/TABLEAU/PILE"; text: one readable sentence.
    virtual void Report(kovDefinitionIssue issue, const char* where, const char* text) = 0;
};
