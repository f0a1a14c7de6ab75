// The player the benchmarks that start built-in games play as: a data folder of its own under
// /tmp, no autosave, no questions, no animation, the card size the tests use.
#pragma once

#include <cstdlib>
#include <string>

#include "catalogue/kovOptions.h"
#include "library/clDataFile.h"
#include "support/QuietPlay.h"
#include "table/kovDisplay.h"

inline void StageBenchPlayer()
{
    char pattern[] = "/tmp/larkspire-bench-XXXXXX";
    const char* made = mkdtemp(pattern);
    const std::string folder = made != nullptr ? made : "/tmp";
    setenv("HOME", folder.c_str(), 1);
    setenv("XDG_DATA_HOME", (folder + "/data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (folder + "/config").c_str(), 1);
    clDataFile::SetFolder("Larkspire");
    gOptions.ResetPlayerFields();
    gOptions.SetPlayerName("Bench");
    testsupport::PlayQuietly();
    gDisplay.SetLoadedCardSize(71, 96);
}
