// kovReportDialog: the base of the dialogs that report on one game (statistics, victory): the
// game's names, its code and its results store, and the run of the dialog's window resource
// through the modal service.
#pragma once

#include <cstdint>

class QDialog;
class kovStatistics;

class kovReportDialog {
public:
    kovReportDialog();
    virtual ~kovReportDialog();

    kovReportDialog(const kovReportDialog&) = delete;
    kovReportDialog& operator=(const kovReportDialog&) = delete;

    void SetGame(const char* name, const char* baseName);
    void SetMode(int32_t code) { mode = code; }
    void SetStatistics(kovStatistics* store) { statistics = store; }

    const char* GetName() const { return name; }
    const char* GetBaseName() const { return baseName; }
    int32_t GetMode() const { return mode; }

protected:
    // Loads the resource over the play window and runs it modally; false when it cannot be
    // loaded. OnInitDialog runs after the load, before the run.
    bool Run(const char* resource);
    virtual void OnInitDialog();
    // Ends the run without the dialog's own exit.
    void CloseReport();

    QDialog* dialog = nullptr;
    kovStatistics* statistics = nullptr; // not owned
    char name[64] = {};
    char baseName[64] = {};
    int32_t mode = 0;
};
