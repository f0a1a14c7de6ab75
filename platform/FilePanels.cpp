/*
 * Sends each request for a file panel to the panels installed in one shared slot, which starts
 * with ones that cancel everything. The free functions carry the chosen folder over to the next
 * run, and only when a choice was made. The recording panels turn every kind of run into one
 * record and answer it from a queue.
 */
#include "platform/FilePanels.h"

namespace platform {

namespace {
PortSlot<FilePanels>& Slot()
{
    // Built before slot, which is given it, and so destroyed after slot.
    static SilentFilePanels silent;
    static PortSlot<FilePanels> slot(silent);
    return slot;
}
} // namespace

FilePanels* SetFilePanels(FilePanels* panels) { return Slot().Install(panels); }
FilePanels& GetFilePanels() { return Slot().Get(); }

bool RunOpenPanel(std::string& path, FileTypes types)
{
    return GetFilePanels().RunOpenPanel(path, types);
}

bool RunFolderPanel(std::string& path, std::string& folder, const std::string& title)
{
    if (!GetFilePanels().RunFolderPanel(path, folder, title))
        return false;
    folder = path;
    return true;
}

bool RunSavePanel(SavePanel& panel, std::string& path)
{
    if (!GetFilePanels().RunSavePanel(panel, path))
        return false;
    // "/a/b.txt" leaves "/a"; "/b.txt" keeps the slash itself, as an empty folder would mean the
    // data folder.
    const std::string::size_type slash = path.rfind('/');
    if (slash != std::string::npos)
        panel.folder = path.substr(0, slash == 0 ? 1 : slash);
    return true;
}

bool RecordingFilePanels::RunOpenPanel(std::string& path, FileTypes types)
{
    Run run;
    run.types = types;
    return Answer(path, std::move(run));
}

bool RecordingFilePanels::RunSavePanel(const SavePanel& panel, std::string& path)
{
    return Answer(path, Run{true, panel, false});
}

bool RecordingFilePanels::RunFolderPanel(std::string& path, const std::string& folder,
                                         const std::string& title)
{
    Run run;
    run.folder = true;
    run.title = title;
    run.panel.folder = folder;
    return Answer(path, std::move(run));
}

bool RecordingFilePanels::Answer(std::string& path, Run run)
{
    std::optional<std::string> answer;
    if (!answers.empty()) {
        answer = std::move(answers.front());
        answers.pop_front();
        run.answered = true;
    }
    // Cancelled runs are recorded too; answered tells a queued cancel from an empty queue.
    runs.push_back(std::move(run));
    if (!answer)
        return false;
    path = *answer;
    return true;
}

} // namespace platform
