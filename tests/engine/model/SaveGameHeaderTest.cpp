/*
 * Builds save-game headers byte by byte and checks what kovSaveGame::ReadGameName makes of them.
 * Word and Header produce the bytes, a test writes them to a file, and the reader then gets the
 * file's name together with a buffer and its size. A well-formed header yields its game name, cut
 * to fit the buffer; damaged headers, missing files and absent buffers yield false. Most files lie
 * in the fixture's temporary folder and are read by path, while the last test goes through the
 * player name in the global gOptions.
 */
#include "engine/model/kovSaveGame.h"

#include "catalogue/kovOptions.h"
#include "library/clDataFile.h"
#include "library/clString.h"
#include "support/DataFolderFixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {
// Puts the lowest byte first whatever the host's byte order: 1234 becomes D2 04 00 00.
std::string Word(uint32_t value)
{
    std::string bytes(4, '\0');
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return bytes;
}

// The parts add up to 88 bytes: 4 of magic, 4 of version, 64 of zero-padded name and four words of
// 4. The name field therefore starts at offset 8. A name of 64 characters or more would fill the
// field and leave no terminating zero.
std::string Header(const std::string& magic, uint32_t version, const std::string& name)
{
    std::string field = name;
    field.resize(64, '\0');
    return magic + Word(version) + field + Word(7) + Word(1234) + Word(0) + Word(0);
}

class SaveGameHeader : public testsupport::DataFolderFixture {};

TEST_F(SaveGameHeader, ReadsTheNameOfAWellFormedFile)
{
    const std::string file = temp / "game.quorvel";
    // The extra word lies behind the 88 header bytes, so data that follows the header must not
    // upset the reader.
    temp.Write("game.quorvel", Header("LOSX", 1, "Test Game") + Word(99));
    char name[64] = "old";
    ASSERT_TRUE(kovSaveGame::ReadGameName(file.c_str(), name, sizeof(name)));
    EXPECT_STREQ(name, "Test Game");

    // A short buffer gets a terminated prefix.
    char small[5];
    ASSERT_TRUE(kovSaveGame::ReadGameName(file.c_str(), small, sizeof(small)));
    EXPECT_STREQ(small, "Test");
}

TEST_F(SaveGameHeader, RefusesDamagedOrForeignHeaders)
{
    std::string unterminated = Header("LOSX", 1, "");
    // Offset 8 skips magic and version. All 64 bytes of the field become 'A', so the first zero
    // after them belongs to the next word, not to the name.
    std::memset(&unterminated[8], 'A', 64);
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"other byte order", Header("XSOL", 1, "Test Game")},
        {"version 2", Header("LOSX", 2, "Test Game")},
        {"shorter than 88 bytes", Header("LOSX", 1, "Test Game").substr(0, 87)},
        {"empty file", std::string()},
        {"name without a terminating zero", unterminated},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        temp.Write("bad.quorvel", c.bytes);
        char name[64] = "kept";
        EXPECT_FALSE(kovSaveGame::ReadGameName((temp / "bad.quorvel").c_str(), name, sizeof(name)));
    }
}

TEST_F(SaveGameHeader, MissingArgumentsAndFilesAreRefused)
{
    char name[64];
    EXPECT_FALSE(kovSaveGame::ReadGameName(nullptr, name, sizeof(name)));
    EXPECT_FALSE(kovSaveGame::ReadGameName((temp / "none.quorvel").c_str(), name, sizeof(name)));
    // The file is well formed, so the two refusals below can only come from the null buffer and
    // the zero size.
    temp.Write("game.quorvel", Header("LOSX", 1, "Test Game"));
    EXPECT_FALSE(kovSaveGame::ReadGameName((temp / "game.quorvel").c_str(), nullptr, 64));
    EXPECT_FALSE(kovSaveGame::ReadGameName((temp / "game.quorvel").c_str(), name, 0));
}

TEST_F(SaveGameHeader, ABareNameLiesInThePlayersFolder)
{
    // The player set here must match the folder the file is created in, because the reader is
    // given only the bare name.
    clString::Copy(gOptions.player, sizeof(gOptions.player), "Alice");
    clDataFile file;
    ASSERT_TRUE(file.Create("klondike.quorvel", "Alice"));
    const std::string bytes = Header("LOSX", 1, "Klondike");
    ASSERT_TRUE(file.Write(bytes.data(), bytes.size()));
    file.Close();
    char name[64];
    EXPECT_TRUE(kovSaveGame::ReadGameName("klondike.quorvel", name, sizeof(name)));
    EXPECT_STREQ(name, "Klondike");
    // gOptions outlives this test, so the name is cleared for the tests that follow.
    gOptions.player[0] = 0;
}
} // namespace
