// A case that starts the program as a player would finds an empty home: its own data and
// preferences folders, nothing an earlier case of the same process stored.
#pragma once

#include <string>

#include "support/TempFolder.h"

namespace testsupport {

class ScopedHome {
public:
    // The data folder becomes library/ and the preferences folder config/ of the folder.
    explicit ScopedHome(const TempFolder& folder);
    ~ScopedHome();
    ScopedHome(const ScopedHome&) = delete;
    ScopedHome& operator=(const ScopedHome&) = delete;

private:
    struct Saved {
        const char* name;
        bool had = false;
        std::string value;
    };
    Saved data{"XDG_DATA_HOME", false, {}};
    Saved config{"XDG_CONFIG_HOME", false, {}};
};

} // namespace testsupport
