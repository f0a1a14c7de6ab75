// The Audio page: sounds on or off, and each event's sound file, with preview, browse and reset.
#pragma once

#include <cstdint>

#include "app/kovPreferencesPage.h"
#include "library/ui/clControl.h"
#include "library/ui/clPopupList.h"
#include "library/ui/clStaticText.h"
#include "table/kovAudio.h"

// The fields from selected onward are the page's working state; the stored sounds stay untouched
// until Apply.
class kovAudioPage : public kovPreferencePage {
public:
    static constexpr uint32_t kEventCount = kovAudio::kSoundCount;
    kovAudioPage() : kovPreferencePage(kovPreferencesTab::Audio) {}
    bool CheckModified() override;
    bool Apply() override;
    void ShowSelected();
    void SelectEvent();
    void Preview();
    void Browse();
    void Reset(uint32_t event);
    void ResetAll();

    clCheckBox sound;
    clPopupList type;
    clCheckBox enable;
    clStaticText file;
    clButton preview, browse, reset;
    // Event number shown in the controls; methods check it against kEventCount before using it as
    // an index.
    uint32_t selected = 0;
    // Set when an event's copy was edited since Load or the last Apply.
    bool changed[kEventCount] = {};
    bool enabled[kEventCount] = {};
    // Paths are kept for disabled events too.
    char files[kEventCount][1024] = {};

protected:
    void Bind(QWidget* window) override;
    void Load() override;

private:
    void EnableControls(bool on);
};
