// One running copy per user: the lock beside the preferences, and the hand-over of files from a
// later start to the copy that runs.
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <memory>
#include <thread>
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

namespace {

// A taker that keeps every hand-over in received (or, when keep is false, none).
std::function<bool(Files&)> Keep(std::vector<Files>& received, bool keep = true)
{
    return [&received, keep](Files& files) {
        received.push_back(files);
        return keep;
    };
}

// What a later start's Claim returns while the first copy takes hand-overs on its loop.
SingleInstance::Role ClaimWhileServed(SingleInstance& first, SingleInstance& later,
                                      const Files& files, std::vector<Files>& received,
                                      bool keep = true, int waitMilliseconds = 5000)
{
    std::future<SingleInstance::Role> role =
        std::async(std::launch::async, [&] { return later.Claim(files, waitMilliseconds); });
    while (role.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
        first.Receive(Keep(received, keep));
    return role.get();
}

} // namespace

TEST(SingleInstance, ALaterStartHandsItsFilesToTheFirst)
{
    testsupport::TempFolder folder;
    testsupport::WorkingDirectoryGuard guard;
    ASSERT_EQ(chdir(folder.Path().c_str()), 0);
    const std::string here = testsupport::CurrentFolder();

    SingleInstance first(folder / "config");
    ASSERT_EQ(first.Claim({}), SingleInstance::Role::First);
    ASSERT_GE(first.Descriptor(), 0);
    std::vector<Files> received;
    EXPECT_EQ(first.Receive(Keep(received)), 0u);

    // Relative names are made absolute by the sender: the first copy runs elsewhere.
    SingleInstance second(folder / "config");
    EXPECT_EQ(ClaimWhileServed(first, second, {"saved.quorvel", "/abs/deck.kovcards"}, received),
              SingleInstance::Role::HandedOver);
    SingleInstance third(folder / "config");
    EXPECT_EQ(ClaimWhileServed(first, third, {}, received), SingleInstance::Role::HandedOver);
    EXPECT_EQ(received, (std::vector<Files>{{here + "/saved.quorvel", "/abs/deck.kovcards"}, {}}));
    EXPECT_EQ(first.Receive(Keep(received)), 0u);

    // Copies over other preferences (another user, another test) never meet.
    SingleInstance elsewhere(folder / "other");
    EXPECT_EQ(elsewhere.Claim({}), SingleInstance::Role::First);
}

TEST(SingleInstance, ACopyThatEndsWithoutTakingTheFilesGivesWayToTheNext)
{
    testsupport::TempFolder folder;
    auto first = std::make_unique<SingleInstance>(folder / "config");
    ASSERT_EQ(first->Claim({}), SingleInstance::Role::First);
    // The first copy is ending: it takes no hand-over, and its lock goes a little later.
    std::thread ending([&first] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        first.reset();
    });
    SingleInstance next(folder / "config");
    EXPECT_EQ(next.Claim({"/x.quorvel"}), SingleInstance::Role::First);
    ending.join();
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

TEST(SingleInstance, ManyFilesGoInSeveralHandOversAndOnesNotKeptAreNotAnsweredAsTaken)
{
    testsupport::TempFolder folder;
    SingleInstance first(folder / "config");
    ASSERT_EQ(first.Claim({}), SingleInstance::Role::First);
    std::vector<Files> received;
    // More names than one hand-over holds go in several, every name whole, in their order.
    Files many;
    size_t bytes = 0;
    for (int i = 0; bytes <= 2 * SingleInstance::kMaxMessage; ++i) {
        many.push_back("/games/" + std::string(200, 'a' + i % 26) + std::to_string(i) + ".quorvel");
        bytes += many.back().size() + 1;
    }
    SingleInstance large(folder / "config");
    EXPECT_EQ(ClaimWhileServed(first, large, many, received), SingleInstance::Role::HandedOver);
    ASSERT_GE(received.size(), 3u);
    Files arrived;
    for (const Files& part : received)
        arrived.insert(arrived.end(), part.begin(), part.end());
    EXPECT_EQ(arrived, many);
    received.clear();
    // A copy that cannot keep the files (it is ending) leaves the sender waiting, not ended.
    SingleInstance refused(folder / "config");
    EXPECT_EQ(ClaimWhileServed(first, refused, {"/kept.quorvel"}, received, false, 300),
              SingleInstance::Role::Unreachable);
    ASSERT_FALSE(received.empty());
    EXPECT_EQ(received.front(), (Files{"/kept.quorvel"}));
    // A well-behaved copy is still heard (once the refused copy's last try is drained).
    first.Receive(Keep(received, false));
    received.clear();
    SingleInstance good(folder / "config");
    EXPECT_EQ(ClaimWhileServed(first, good, {"/a"}, received), SingleInstance::Role::HandedOver);
    EXPECT_EQ(received, (std::vector<Files>{{"/a"}}));
}
