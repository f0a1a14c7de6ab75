// The Graphics page: the card set, the card-size mode, shading with its colour, and the three
// kinds of animation.
#pragma once

#include <cstdint>

#include "app/kovPreferencesPage.h"
#include "library/ui/clControl.h"
#include "library/ui/clPopupList.h"

class kovGraphicsPage : public kovPreferencePage {
public:
    kovGraphicsPage();
    bool CheckModified() override;
    bool Apply() override;
    void ChooseColour();

    clPopupList cards, cardSize;
    clCheckBox shading, animate, animateDeals, animateUndo;
    int64_t minSize, maxSize;
    uint32_t shadeColour = 0x808080;

protected:
    void Bind(QWidget* window) override;
    void Load() override;

private:
    void TakeCardSize();
};
