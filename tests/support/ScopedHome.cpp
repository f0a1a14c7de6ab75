#include "support/ScopedHome.h"

#include <cstdlib>

#include "platform/PreferenceStore.h"

namespace testsupport {

ScopedHome::ScopedHome(const TempFolder& folder)
{
    for (Saved* saved : {&data, &config}) {
        if (const char* value = std::getenv(saved->name)) {
            saved->had = true;
            saved->value = value;
        }
    }
    setenv(data.name, (folder / "library").c_str(), 1);
    setenv(config.name, (folder / "config").c_str(), 1);
    platform::PreferenceStore::Application().Reload();
}

ScopedHome::~ScopedHome()
{
    for (Saved* saved : {&data, &config}) {
        if (saved->had)
            setenv(saved->name, saved->value.c_str(), 1);
        else
            unsetenv(saved->name);
    }
    platform::PreferenceStore::Application().Reload();
}

} // namespace testsupport
