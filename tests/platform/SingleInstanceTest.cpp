// One running copy per user: the lock beside the preferences, and the hand-over of files from a
// later start to the copy that runs.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

#include "platform/SingleInstance.h"
#include "support/TempFolder.h"

using platform::SingleInstance;
using Files = std::vector<std::string>;

TEST(SingleInstance, ALaterStartHandsItsFilesToTheFirst)
{
    testsupport::TempFolder folder;
    testsupport::WorkingDirectoryGuard guard;
    ASSERT_EQ(chdir(folder.Path().c_str()), 0);
    const std::string here = testsupport::CurrentFolder();

    SingleInstance first(folder / "config");
    ASSERT_EQ(first.Claim({}), SingleInstance::Role::First);
    ASSERT_GE(first.Descriptor(), 0);
    EXPECT_TRUE(first.Receive().empty());

    // Relative names are made absolute by the sender: the first copy runs elsewhere.
    SingleInstance second(folder / "config");
    EXPECT_EQ(second.Claim({"saved.quorvel", "/abs/deck.kovcards"}),
              SingleInstance::Role::HandedOver);
    SingleInstance third(folder / "config");
    EXPECT_EQ(third.Claim({}), SingleInstance::Role::HandedOver);
    EXPECT_EQ(first.Receive(), (std::vector<Files>{
                                   {here + "/saved.quorvel", "/abs/deck.kovcards"}, {}}));
    EXPECT_TRUE(first.Receive().empty());

    // Copies over other preferences (another user, another test) never meet.
    SingleInstance elsewhere(folder / "other");
    EXPECT_EQ(elsewhere.Claim({}), SingleInstance::Role::First);
}

TEST(SingleInstance, TheLockGoesWithTheCopyThatHeldIt)
{
    testsupport::TempFolder folder;
    {
        SingleInstance first(folder / "config");
        ASSERT_EQ(first.Claim({}), SingleInstance::Role::First);
    }
    SingleInstance next(folder / "config");
    EXPECT_EQ(next.Claim({}), SingleInstance::Role::First);
}

TEST(SingleInstance, ACopyThatHoldsTheLockButDoesNotListenIsUnreachable)
{
    testsupport::TempFolder folder;
    ASSERT_EQ(mkdir((folder / "config").c_str(), 0700), 0);
    const int held = open((folder / "config/instance.lock").c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(flock(held, LOCK_EX | LOCK_NB), 0);
    SingleInstance later(folder / "config");
    EXPECT_EQ(later.Claim({"x.quorvel"}, 200), SingleInstance::Role::Unreachable);
    close(held);
}

TEST(SingleInstance, AHandOverThatIsCutOrTooLargeIsDropped)
{
    testsupport::TempFolder folder;
    SingleInstance first(folder / "config");
    ASSERT_EQ(first.Claim({}), SingleInstance::Role::First);
    // A well-behaved copy sends, for reference, through the same socket.
    SingleInstance good(folder / "config");
    ASSERT_EQ(good.Claim({"/a"}), SingleInstance::Role::HandedOver);
    // One that sends more than a hand-over may hold.
    SingleInstance large(folder / "config");
    ASSERT_EQ(large.Claim({"/" + std::string(SingleInstance::kMaxMessage, 'x')}),
              SingleInstance::Role::HandedOver);
    EXPECT_EQ(first.Receive(), (std::vector<Files>{{"/a"}}));
}
