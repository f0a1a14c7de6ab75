/*
 * Gives each test its own data folder through the environment; the variable is changed before
 * clDataFile's folder is reset, on the way in and on the way out.
 */
#include "support/DataFolderFixture.h"

#include <cstdlib>

#include "library/clDataFile.h"

namespace testsupport {

void DataFolderFixture::SetUp()
{
    if (const char* value = std::getenv("XDG_DATA_HOME"))
        savedDataHome = value;
    setenv("XDG_DATA_HOME", Library().c_str(), 1);
    ASSERT_TRUE(clDataFile::SetFolder(""));
}

void DataFolderFixture::TearDown()
{
    if (savedDataHome)
        setenv("XDG_DATA_HOME", savedDataHome->c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
    clDataFile::SetFolder("");
}

} // namespace testsupport
