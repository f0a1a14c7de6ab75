// The Background page: the default background or a solid, faded, stretched or tiled one, its
// colour or image, and the buttons that reset every game's background or copy the player's.
#pragma once

#include <cstdint>
#include <string>

#include "app/kovPreferencesPage.h"
#include "catalogue/kovOptions.h"
#include "library/ui/clControl.h"
#include "library/ui/clPopupList.h"

class kovBackgroundPage : public kovPreferencePage {
public:
    kovBackgroundPage();
    bool CheckModified() override;
    bool Apply() override;
    void ChooseColour();
    void BrowseImage();
    // Default button: a running game's own background on the page; with the game list, every
    // game back to its own background after the player agreed.
    void ResetButton();
    // Global button: the player's background on the page; with the game list, every game to the
    // player's background after the player agreed.
    void GlobalButton();
    bool LoadGameBackground(const char* gameName);

    clCheckBox useDefault, solid, faded, stretched, tiled;
    clPopupList image;
    clButton colourButton, browseButton, defaultButton, globalButton;
    kovBackground::Kind appliedKind = kovBackground::Default; // as last applied
    uint32_t colour = 0;
    const char* gameImage = nullptr;

protected:
    void Bind(QWidget* window) override;
    void Load() override;

private:
    void CheckKind(int64_t kind);
    void SelectImage(const char* name);
    std::string SelectedImage() const;
};
