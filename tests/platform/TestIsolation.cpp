// Every test process must run in its own temporary home, never the real one.
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

namespace {
std::string Env(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}
} // namespace

TEST(TestIsolation, HomeAndXdgFoldersAreTemporaryAndExist)
{
    for (const char* name : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
        std::string value = Env(name);
        SCOPED_TRACE(name);
        EXPECT_NE(value.find("larkspire-test."), std::string::npos) << value;
        struct stat st {};
        EXPECT_EQ(stat(value.c_str(), &st), 0);
        EXPECT_TRUE(S_ISDIR(st.st_mode));
    }
    EXPECT_EQ(Env("TZ"), "UTC");
    EXPECT_EQ(Env("LARKSPIRE_AUDIO"), "none");
}
