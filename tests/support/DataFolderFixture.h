// A fixture whose user Library folder ($XDG_DATA_HOME) is a fresh temporary folder, with the
// data folder name reset before and after each test.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/TempFolder.h"

namespace testsupport {

class DataFolderFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The Library folder lies one level below the temporary folder and does not exist yet.
    std::string Library() const { return temp / "library"; }

    TempFolder temp;
    WorkingDirectoryGuard guard;

private:
    std::optional<std::string> savedDataHome;
};

} // namespace testsupport
