// The run function: what the process entry calls once the application object exists. It sets
// the error file, the program's name and resource folder and loads the player's options (asking
// a first player's name), then runs the event loop with the application delegate and saves the
// options when the loop ends.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "catalogue/kovDisplayList.h"

// -1 for bad arguments, 1 when no player was loaded (the name dialog was cancelled), -3 for an
// engine exception, -2 for any other failure, else the event loop's result. The arguments
// after the program path that are not options are opened as files once the program is up.
int RunApplication(int argc, char** argv);
// The name and the resource folder of the program path, then the options; the load's result.
bool InitApplication(const char* programPath);
// Saves the options. Nothing in the program calls it (the run function saves them itself); it
// stays as the shut-down entry that goes with InitApplication.
void ShutdownApplication();
// Saves the options only when the run function has started; like ShutdownApplication, an
// entry nothing in the program calls.
void ShutdownIfStarted();
// Installs the application's side of the catalogue's and the engine's ports: the interface
// object, the name dialog, the busy window, the display list and the start screen.
void InstallApplicationPorts();
// Reports (on standard error, once each) every port the layers declare that has no
// implementation installed; the number of them. The run function calls it once the program is
// up.
size_t ReportSilentPorts();
// The files named on the command line (arguments after the first that do not start with "-"),
// each as the path to open (platform::CommandLinePath: absolute against the working folder,
// a "file://" address as the file it names).
std::vector<std::string> CommandLineFiles(int argc, char** argv);
// Checks once that the data folder can be written; when it cannot, the player is told once and
// play goes on without saving. True when it can.
bool CheckDataFolder();

// Makes SIGTERM and SIGHUP (a logout without a session manager, kill, a closed terminal) end
// the program the way Quit does, but without a question: the game in progress is closed and its
// autosave written (one that cannot be written is logged), the options are saved, and the event
// loop ends. The handler only notes the signal in a pipe; the main loop does the rest once no
// dialog or spin of the loop is open, dismissing the dialogs that are. A SIGHUP that was
// ignored when the program started (nohup) stays ignored. Call once the application object
// exists.
void InstallEndSignals();
// What the pipe's reader runs for each signal noted (tests may call it directly).
void EndOnSignal(int signal);

// The displays of the screen, for the stored window frames.
class kovScreenList : public kovDisplayListPort {
public:
    int Displays(std::vector<platform::RectF>* displays) override;
};
