#pragma once

#include "ui/toolkit/widgets/PlaceholderPage.h"

/** The open-source notices of the audio consoles (list 1) or the video console (list 2).
    A stand-in until the window is built: it shows its name and the list chosen. */
class LicencesTreeDevicePop : public PlaceholderPopup
{
public:
    LicencesTreeDevicePop() : PlaceholderPopup ("LicencesTreeDevicePop") {}

    /** Shows list 1 or list 2. */
    void selectDocument (bool secondList) { shownList = secondList ? 2 : 1; }

    int getShownList() const noexcept { return shownList; }

private:
    int shownList = 1;
};
