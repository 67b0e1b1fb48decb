#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "ui/toolkit/widgets/PlaceholderPage.h"

class Session;

/** The record and stream controls of a video window's header, following the window's
    console. A stand-in until it is built: it shows its name at its size and follows nothing. */
class RecStreamViewPanel : public PlaceholderPage
{
public:
    static constexpr int panelWidth = 232, panelHeight = 66;

    RecStreamViewPanel (Session&, Property<DeviceUID>& /*deviceUid*/) : PlaceholderPage ("RecStreamViewPanel")
    {
        setSize (panelWidth, panelHeight);
    }
};
