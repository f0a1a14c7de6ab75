// Card-set files: what one file holds (description, level, sets and their sizes), the files a
// damaged set keeps out of the list, the list of installed sets, and the options' choice of
// set by path and by description.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>

#include "CardSetFixtures.h"
#include "catalogue/kovOptions.h"
#include "support/TempFolder.h"
#include "table/kovCardBacks.h"
#include "table/kovCardSet.h"
#include "catalogue/kovCardSetInfo.h"
#include "catalogue/kovCardSetList.h"

namespace {

using cardfixtures::Package;
using cardset::Number;
using cardset::PackageWriter;

// Holds the folder the packages are written to. The tests of the list build on it too, so the
// folder already exists when their SetUp makes subfolders in it.
class CardSetFiles : public ::testing::Test {
protected:
    std::string Save(const std::string& name, const std::string& bytes)
    {
        temp.Write(name, bytes);
        return temp / name;
    }
    testsupport::TempFolder temp;
};

TEST_F(CardSetFiles, ReadsDescriptionLevelAndTheSizeOfEverySet)
{
    const std::string path =
        Save("two.cards", Package({{71, 96}, {53, 72}}, {{71, 96}}, {}).Bytes());
    kovCardSetInfo info;
    ASSERT_TRUE(info.Read(path.c_str())) << info.GetError();
    // The record keeps the path as it was given; the list and the options later find their entries
    // by it.
    EXPECT_STREQ(info.GetPath(), path.c_str());
    EXPECT_STREQ(info.GetDescription(), "Test Cards");
    EXPECT_EQ(info.GetLevel(), 1000);
    EXPECT_EQ(info.GetCardCount(), 2u);
    EXPECT_EQ(info.GetBackCount(), 1u);
    EXPECT_EQ(info.GetSymbolCount(), 0u);
    // The 7 matches no size in the file, so a value that was not written can be told from one that
    // was.
    uint32_t w = 7, h = 7;
    EXPECT_TRUE(info.GetCardSize(1, w, h));
    EXPECT_EQ(w, 53u);
    EXPECT_EQ(h, 72u);
    EXPECT_TRUE(info.GetBackSize(0, w, h));
    EXPECT_EQ(w, 71u);
    // Set back to 7 because the calls above have filled both. A query for a set that does not
    // exist, here face set 2 of two and symbol set 0 of none, must return false and leave both
    // values alone.
    w = h = 7;
    EXPECT_FALSE(info.GetCardSize(2, w, h));
    EXPECT_FALSE(info.GetSymbolSize(0, w, h));
    EXPECT_EQ(w, 7u);
    EXPECT_EQ(h, 7u);
}

TEST_F(CardSetFiles, DescriptionIsTheTextAfterTheLastSlashOrTheFileName)
{
    struct Case {
        const char* description; // null: no DESC chunk
        const char* expected;
    } cases[] = {{"Foo/Bar Deck", "Bar Deck"}, {"Plain", "Plain"}, {nullptr, "plain.cards"}};
    for (const Case& c : cases) {
        // Each turn writes the same file again, so only the description differs between the cases.
        // A null description leaves the DESC chunk out, which is when the file name has to stand
        // in.
        Save("plain.cards", Package({}, {}, {}, 0, c.description).Bytes());
        testsupport::WorkingDirectoryGuard guard;
        ASSERT_EQ(chdir(temp.Path().c_str()), 0);
        kovCardSetInfo info;
        // Read by its bare name from inside the folder, so the expected fallback does not depend
        // on where the temporary folder lies.
        ASSERT_TRUE(info.Read("plain.cards"));
        EXPECT_STREQ(info.GetDescription(), c.expected);
        EXPECT_EQ(info.GetCardCount(), 0u) << "a file without faces still serves backs or symbols";
    }
    // A description without its NUL ends at the end of its chunk.
    PackageWriter p;
    // The string passes its seven letters without a closing NUL, and the LEVL chunk follows
    // directly. A reader that looked for the NUL instead of using the chunk's length would run on
    // into that chunk.
    p.Add("DESC", "Unended");
    p.Add("LEVL", Number(1000));
    kovCardSetInfo info;
    ASSERT_TRUE(info.Read(Save("unended.cards", p.Bytes()).c_str()));
    EXPECT_STREQ(info.GetDescription(), "Unended");
}

// Each damaged file is refused with a reason that says what is wrong, and leaves an empty record.
TEST_F(CardSetFiles, DamagedFilesAreRefusedWithTheirReason)
{
    const std::string good = cardfixtures::FaceSet(4, 6);
    auto withLevel = [](int level) {
        PackageWriter p;
        p.Add("LEVL", Number(level));
        return p;
    };
    // Puts a sound face set in front of the damaged one. The fault then lies in set 1, which shows
    // that every set is checked and not just the first, and that the message counts from 0.
    auto withCard = [&](const std::string& body) {
        PackageWriter p = withLevel(1000);
        p.Add("CARD", good);
        p.Add("CARD", body);
        return p.Bytes();
    };
    struct Case {
        const char* name;
        std::string bytes;
        // A part of the message, enough to prove that the file failed for the intended cause. For
        // the picture outside the bitmap, 4 columns starting at column 2 end at 6 in a bitmap 5
        // wide. For the huge count, 2^30 positions of 8 bytes make 2^33, which wraps to 0 in 32
        // bits, so a size check done in 32 bits would let it through.
        const char* reason;
    } cases[] = {
        {"wrong magic", Package({}, {}, {}).Bytes(cardset::Tag("DXPT")), "not a card-set package"},
        {"no level", PackageWriter().Bytes(), "format level"},
        {"level 999", withLevel(999).Bytes(), "format level"},
        {"empty description",
         [] {
             PackageWriter p;
             p.Add("DESC", "");
             p.Add("LEVL", Number(1000));
             return p.Bytes();
         }(),
         "description is empty"},
        {"type cut short",
         [&] {
             PackageWriter p = withLevel(1000);
             p.Add("TYPE", "\x01");
             return p.Bytes();
         }(),
         "type cannot be read"},
        {"short header", withCard(Number(56) + Number(4)), "face set 1: its header is cut short"},
        {"55 faces", withCard(cardfixtures::FaceSet(4, 6, 55)), "fewer than 56"},
        {"zero width", withCard(cardfixtures::RawSet(56, 0, 6, {}, 4, 6)), "out of range"},
        {"huge height", withCard(cardfixtures::RawSet(56, 4, 40000, {}, 4, 6)), "out of range"},
        {"huge count", withCard(cardfixtures::RawSet(1 << 30, 4, 6, {}, 4, 6)),
         "do not fit the chunk"},
        {"negative count", withCard(cardfixtures::RawSet(-5, 4, 6, {}, 4, 6)), "fewer than 56"},
        {"picture outside the bitmap",
         withCard(cardfixtures::RawSet(56, 4, 6, std::vector<std::pair<int, int>>(56, {2, 0}), 5,
                                       6)),
         "picture 0 lies outside the bitmap"},
        {"bitmap missing",
         withCard(cardset::SetRecord(56, 4, 6, std::vector<std::pair<int, int>>(56, {0, 0}), "") +
                  std::string(60, 'x')),
         "bitmap is missing"},
        {"bitmap cut short", withCard(good.substr(0, good.size() - 40)), "bitmap is cut short"},
        {"chunk longer than the file",
         [&] {
             PackageWriter p = withLevel(1000);
             // The chunk states a length of 100000 but only 8 bytes follow, two of the header's
             // three numbers. The reader has to go by what is really there, and so reports the
             // header.
             p.AddRaw("CARD", 100000, Number(56) + Number(4));
             return p.Bytes();
         }(),
         "header is cut short"},
    };
    for (const Case& c : cases) {
        kovCardSetInfo info;
        EXPECT_FALSE(info.Read(Save("bad.cards", c.bytes).c_str())) << c.name;
        EXPECT_NE(info.GetError().find(c.reason), std::string::npos)
            << c.name << ": " << info.GetError();
        // Nothing read before the fault may remain: where a sound face set came first, the count
        // is still 0, and the path is null although Read was given one.
        EXPECT_EQ(info.GetPath(), nullptr) << c.name;
        EXPECT_EQ(info.GetCardCount(), 0u) << c.name;
    }
}

// A file the list accepts is one whose every set loads: whatever a loader refuses, the list
// refuses too, so that the player is never offered a set that cannot be shown.
TEST_F(CardSetFiles, TheListRefusesWhatALoaderRefuses)
{
    const std::string face = cardfixtures::FaceSet(4, 6);
    const std::string back = cardfixtures::PictureSet(4, 6, 4);
    // Builds a file with one face set and one back set, so that a case can damage one chunk and
    // keep the others sound.
    auto file = [](const std::string& type, const std::string& card, const std::string& body) {
        PackageWriter p;
        p.Add("LEVL", Number(1000));
        p.Add("TYPE", type);
        p.Add("CARD", card);
        p.Add("BACK", body);
        return p.Bytes();
    };
    std::string noMagic = back;
    // The bitmap starts after the 12-byte header and four positions of 8 bytes, at offset 44. Only
    // its first letter changes; sizes and positions stay valid.
    noMagic[12 + 4 * 8] = 'X'; // the bitmap's "BM"
    struct Case {
        const char* name;
        // The short TYPE body is built with an explicit length of 2, as a plain literal would end
        // at its zero byte.
        std::string bytes;
        bool good;
    } cases[] = {
        {"good", file(Number(0), face, back), true},
        {"type cut short", file(std::string("\x01\x00", 2), face, back), false},
        {"face header cut short", file(Number(0), Number(56) + Number(4), back), false},
        {"face outside the bitmap",
         file(Number(0),
              cardfixtures::RawSet(56, 4, 6, std::vector<std::pair<int, int>>(56, {2, 0}), 5, 6),
              back),
         false},
        {"back bitmap without its mark", file(Number(0), face, noMagic), false},
        {"back bitmap damaged",
         file(Number(0), face, back.substr(0, 12 + 4 * 8) + std::string(80, '\0')), false},
    };
    for (const Case& c : cases) {
        const std::string path = Save("set.cards", c.bytes);
        kovCardSet faces;
        kovCardBacks backs;
        // Backs are tried only once the faces have loaded; a failure of either makes the file a
        // bad one.
        const bool loaded = faces.Load(path.c_str(), 0) && backs.Load(path.c_str(), 0);
        ASSERT_EQ(loaded, c.good) << c.name;
        kovCardSetInfo info;
        // The same file goes through both paths, and Read must agree with the loaders in both
        // directions. A check added to a loader alone, or to Read alone, breaks this rule.
        EXPECT_EQ(info.Read(path.c_str()), c.good) << c.name << ": " << info.GetError();
    }
}

// The list: the resource folder's .cards files, then its .dat files, then the player's own
// .cards files; a damaged file leaves no gap and a message that names it.
class CardSetListTest : public CardSetFiles {
protected:
    void SetUp() override
    {
        const char* home = std::getenv("XDG_DATA_HOME");
        // Copied at once, because the pointer from getenv may no longer hold the old value after
        // setenv. The flag beside it is needed to tell a variable that was unset from one that was
        // empty.
        savedHome = home ? home : "";
        hadHome = home != nullptr;
        // The player's folder is looked up below this variable. Pointing it into the temporary
        // folder keeps sets installed on the machine out of the counts.
        setenv("XDG_DATA_HOME", (temp / "data").c_str(), 1);
        resources = temp / "resources";
        userFolder = temp / "data/Quorvel";
        ASSERT_EQ(system(("mkdir -p '" + resources + "' '" + userFolder + "'").c_str()), 0);
        // The scan finds the resource sets in the current directory, which is why their entries
        // carry bare names such as a.cards.
        ASSERT_EQ(chdir(resources.c_str()), 0);
    }
    void TearDown() override
    {
        // An unset variable has to be removed again, as setting it to an empty text would leave a
        // different environment for later tests.
        if (hadHome)
            setenv("XDG_DATA_HOME", savedHome.c_str(), 1);
        else
            unsetenv("XDG_DATA_HOME");
    }
    void Put(const std::string& folder, const std::string& name, const std::string& bytes)
    {
        // An ASSERT in a helper leaves only the helper; the test that called it goes on, with the
        // failure recorded.
        ASSERT_TRUE(PackageWriter::SaveBytes(folder + "/" + name, bytes));
    }
    static std::string Good(const char* description)
    {
        // One set of each kind, so that the file can serve as faces, backs and symbols alike when
        // the options choose.
        return Package({{4, 6}}, {{4, 6}}, {{4, 6}}, 0, description).Bytes();
    }

    // As a member it is built before SetUp changes the directory, and it is destroyed before the
    // base class's temporary folder. Moving it into SetUp as a local would end it too early.
    testsupport::WorkingDirectoryGuard guard;
    std::string resources;
    std::string userFolder;
    std::string savedHome;
    bool hadHome = false;
};

TEST_F(CardSetListTest, ListsResourceThenDatThenPlayerSetsAndLeavesDamagedOnesOut)
{
    // Written in reverse order of name, so that a.cards coming first below shows the order of the
    // list and not that of writing.
    Put(resources, "b.cards", Good("Bravo"));
    Put(resources, "a.cards", Good("Alpha"));
    PackageWriter broken;
    broken.Add("LEVL", Number(1000));
    broken.Add("CARD", cardfixtures::FaceSet(4, 6, 55));
    Put(resources, "broken.cards", broken.Bytes());
    Put(resources, "junk.dat", "not a package at all");
    Put(resources, "old.dat", Good("Old"));
    Put(userFolder, "mine.cards", Good("Mine"));

    kovCardSetList list;
    list.Scan();
    // Six files are written and two are damaged. An ASSERT, since the entries are used without a
    // null check in the next lines.
    ASSERT_EQ(list.GetCount(), 4u);
    EXPECT_STREQ(list.GetInfo(0)->GetPath(), "a.cards");
    EXPECT_STREQ(list.GetInfo(1)->GetPath(), "b.cards");
    EXPECT_STREQ(list.GetInfo(2)->GetPath(), "old.dat");
    EXPECT_EQ(std::string(list.GetInfo(3)->GetPath()), userFolder + "/mine.cards");
    EXPECT_STREQ(list.GetInfo(3)->GetDescription(), "Mine");
    EXPECT_EQ(list.GetInfo(4), nullptr);
    EXPECT_EQ(list.GetInfo(-1), nullptr);
    // One message for each file left out, in the order of the scan: the .cards file before the
    // .dat file.
    ASSERT_EQ(list.GetMessages().size(), 2u);
    EXPECT_NE(list.GetMessages()[0].find("\"broken.cards\" is left out: face set 0"),
              std::string::npos)
        << list.GetMessages()[0];
    EXPECT_NE(list.GetMessages()[1].find("\"junk.dat\" is left out"), std::string::npos);

    // A rescan starts again from what the folders hold now.
    ASSERT_EQ(unlink("b.cards"), 0);
    // With b.cards gone, old.dat moves up from entry 2 to entry 1. An index kept from before a
    // scan may thus mean another set afterwards.
    list.Scan();
    EXPECT_EQ(list.GetCount(), 3u);
    EXPECT_STREQ(list.GetInfo(1)->GetPath(), "old.dat");
}

TEST_F(CardSetListTest, WithoutSetsInTheResourceFolderTheListStaysAsItWas)
{
    Put(resources, "a.cards", Good("Alpha"));
    kovCardSetList list;
    list.Scan();
    ASSERT_EQ(list.GetCount(), 1u);
    ASSERT_EQ(unlink("a.cards"), 0);
    Put(userFolder, "mine.cards", Good("Mine"));
    // The player's set alone does not replace the list: the old entry stays and mine.cards is not
    // added. The entry kept here names a file that no longer exists, so a listed path can still
    // fail to load.
    list.Scan();
    ASSERT_EQ(list.GetCount(), 1u);
    EXPECT_STREQ(list.GetInfo(0)->GetPath(), "a.cards");
}

TEST_F(CardSetListTest, OptionsChooseSetsByPathAndByDescription)
{
    Put(resources, "a.cards", Good("Alpha"));
    Put(resources, "quorvel.cards", Good("Quorvel"));
    kovOptions options;
    options.ScanCardSets();
    // The order is a.cards at 0 and quorvel.cards at 1; the index checks below rest on it.
    ASSERT_EQ(options.GetCardSetCount(), 2);
    // The default names select the default set.
    EXPECT_STREQ(options.GetCardSet()->GetPath(), "quorvel.cards");
    EXPECT_STREQ(options.GetCardBacks()->GetPath(), "quorvel.cards");
    EXPECT_STREQ(options.GetCardSymbols()->GetPath(), "quorvel.cards");

    options.SetCardSetName("A.CARDS"); // letter case is ignored
    EXPECT_EQ(options.cardSetIndex, 0);
    // The name is stored even though nothing matches it, while the index keeps its value of 1.
    // Name and index may therefore disagree after this call.
    options.SetCardBacksName("missing.cards"); // no such entry: the chosen entry stays
    EXPECT_EQ(options.cardBacksIndex, 1);
    EXPECT_STREQ(options.backs, "missing.cards");

    // Looks for the description, again ignoring letter case, then stores the path of the entry
    // found. Name and index agree again.
    options.SelectCardBacks("alpha");
    EXPECT_STREQ(options.backs, "a.cards");
    EXPECT_EQ(options.cardBacksIndex, 0);
    options.SelectCardSet("Quorvel");
    EXPECT_STREQ(options.cardset, "quorvel.cards");
    EXPECT_EQ(options.GetCardSet(), options.GetCardSetEntry(1));
    // Unlike the setter by path, an unknown description changes nothing, not even the stored name.
    options.SelectCardSet("Nobody");
    EXPECT_STREQ(options.cardset, "quorvel.cards");
    EXPECT_EQ(options.GetCardSetEntry(2), nullptr);
}

} // namespace
