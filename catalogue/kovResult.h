#pragma once
// One finished game, won or lost, and its line in a result log:
//   number,W|L,score,time,YYYY-MM-DD hh:mm:ss,CHECKSUM
// The date is local time with whole seconds; the checksum is eight upper-case hex digits
// computed from the other fields, so a line edited by hand reads as a bad line.

#include <cstddef>
#include <cstdint>

class kovResult {
public:
    // Playing time meaning "no time" (the game clock stops at 59999 tenths).
    static constexpr int32_t kNoTime = 60000;
    // The header line of every log, and the number of its characters a reader checks.
    static constexpr const char* kLogHeader = "#QUORVEL V1";
    static constexpr size_t kLogHeaderLength = 11;
    // Longest line read or written, without its line end.
    static constexpr size_t kLineSize = 256;

    uint32_t number = 0; // the deal number; in a climb log the climb level
    int32_t score = 0;
    int32_t time = kNoTime; // tenths of a second
    bool won = false;
    bool climb = false;
    double date = 0; // seconds since 1 January 2001, 00:00:00 UTC

    // Fill the result with the current date; neither touches climb.
    void SetWon(uint32_t deal, int32_t gameScore, int32_t tenths);
    void SetLost(uint32_t deal, int32_t gameScore, int32_t tenths);

    // Equal when number, score, time, won and climb are equal (the date is not compared).
    bool operator==(const kovResult& other) const;
    bool operator!=(const kovResult& other) const { return !(*this == other); }

    // Ranking over (won, score, time): a won game ranks above a lost one, then the higher
    // score, then the shorter time.
    friend bool operator<(const kovResult& a, const kovResult& b);
    friend bool operator>(const kovResult& a, const kovResult& b);
    friend bool operator<=(const kovResult& a, const kovResult& b);
    friend bool operator>=(const kovResult& a, const kovResult& b);

    // The log line without its line end; nothing for a null buffer or size 0.
    void Format(char* buffer, size_t size) const;
    // Reads a log line (which must end with "\n") into the result; the caller resets the
    // result first. With an expected number other than 0 the line must carry that number.
    // Every field is read even when the line turns out invalid.
    bool Parse(const char* line, uint32_t expectedNumber);
    uint32_t Checksum() const;

    void FormatTime(char* buffer, size_t size) const;   // "%02d:%02d.%1d"
    void FormatNumber(char* buffer, size_t size) const; // "%d", or "%d+" for climb
    void FormatDate(char* buffer, size_t size) const;   // short local date and time

    // The current time as a result date.
    static double Now();
};

// "1st", "2nd", "3rd", "4th", "11th", ...; the text lies in one static buffer that the next
// call overwrites.
const char* FormatOrdinal(int n);
