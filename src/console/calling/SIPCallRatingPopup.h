#pragma once

#include "ui/toolkit/widgets/PlaceholderPage.h"

/** The rating of a finished call; it shows itself. A stand-in until the window is built: it
    closes on its close signal. */
class SIPCallRatingPopup : public PlaceholderPage
{
public:
    SIPCallRatingPopup() : PlaceholderPage ("SIPCallRatingPopup")
    {
        setVisible (false);
        closeConnection = closeSignal.connect ([this] (bool) { setVisible (false); });
    }

    /** Closes the window (the value is not read). */
    sigslot::signal_st<bool> closeSignal;

private:
    sigslot::scoped_connection closeConnection;
};
