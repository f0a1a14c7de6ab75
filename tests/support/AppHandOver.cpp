/*
 * Plays both sides of a hand-over in one process. ClaimProgram takes the running program's part,
 * HandOver acts as a later start on a second thread, and CommandLineIn works out the files such a
 * start would name.
 */
#include "support/AppHandOver.h"

#include <array>
#include <chrono>
#include <filesystem>
#include <future>

#include <QApplication>

#include "app/kovRunApplication.h"
#include "app/kovSingleInstance.h"
#include "platform/Folders.h"

namespace testsupport {

bool ClaimProgram()
{
    char program[] = "larkspire";
    char* argv[] = {program, nullptr};
    if (kovSingleInstance::Claim(1, argv) != kovSingleInstance::Outcome::Run)
        return false;
    kovSingleInstance::Ready();
    return true;
}

platform::SingleInstance::Role HandOver(const std::vector<std::string>& files)
{
    platform::SingleInstance later(platform::ConfigFolder() + "/Larkspire");
    // The claim waits for an answer that comes from this thread's event loop, so it runs on a
    // thread of its own; waiting for it here without turning the loop would hold the answer back.
    std::future<platform::SingleInstance::Role> role =
        std::async(std::launch::async, [&] { return later.Claim(files, 5000); });
    while (role.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    return role.get();
}

std::vector<std::string> CommandLineIn(const std::string& folder, const std::string& argument)
{
    const std::filesystem::path started = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    std::array<char*, 3> argv{const_cast<char*>("larkspire"), const_cast<char*>(argument.c_str()),
                              nullptr};
    const std::vector<std::string> files = CommandLineFiles(2, argv.data());
    // The working folder belongs to the whole process, so it is put back once the names have been
    // resolved.
    std::filesystem::current_path(started);
    return files;
}

} // namespace testsupport
