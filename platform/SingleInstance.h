// One running program per user. Two copies over the same preferences would each rewrite them
// from their own memory, and whichever quit last would drop what the other had recorded.
//
// The first copy holds an exclusive lock on "instance.lock" beside the preferences file and
// listens on a local socket named after that lock. A later copy that finds the lock held hands
// the files it was given to the first over the socket, and ends.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace platform {

class SingleInstance {
public:
    enum class Role {
        First,       // this copy holds the lock (or no lock can be made: it runs on its own)
        HandedOver,  // another copy runs and took the files: this one ends
        Unreachable, // another copy holds the lock but does not answer: this one ends
    };

    // The lock file inside folder (the preferences' folder); created when missing.
    explicit SingleInstance(std::string folder);
    ~SingleInstance();
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // Takes the lock, or hands the files (made absolute against the working folder) to the
    // copy that holds it, in hand-overs of at most kMaxMessage bytes each. They count as handed over only once that copy says it took them; a
    // copy that is starting (not listening yet) or ending (taking nothing more) is waited for,
    // trying the lock again, for at most the wait.
    Role Claim(const std::vector<std::string>& files, int waitMilliseconds = 5000);
    // The first copy's listening socket, to watch for readable (-1 when none).
    int Descriptor() const { return listener; }
    // Hands each hand-over waiting on the socket to take (its files in the order sent) and
    // tells the sender it was taken only once take has kept them (returned true): a sender that
    // is not answered tries again, and starts in this copy's place once it has ended. Never
    // blocks for long: a sender that does not finish within a second, or sends more than
    // kMaxMessage, is dropped unanswered. The number of hand-overs taken.
    size_t Receive(const std::function<bool(std::vector<std::string>& files)>& take);

    // At most this many bytes of file names are taken from one hand-over; a sender with more
    // sends several.
    static constexpr size_t kMaxMessage = 64 * 1024;

private:
    // Hands one message of names over; First when the lock came free meanwhile.
    Role HandOver(const std::string& message, int waitMilliseconds);

    std::string lockPath;
    std::string socketName; // abstract socket name, without its leading NUL
    int lockDescriptor = -1;
    int listener = -1;
};

} // namespace platform
