#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "ui/toolkit/widgets/PlaceholderPage.h"
#include "videoconsole/ui/settings/QuenlorVideoPanel.h"

class Session;

/** The console's frame rate, changed with confirmation.
    A stand-in until the page is built: it shows its name and follows no device. */
class QuenlorVideoPanel::FrameRatePanel : public PlaceholderPage
{
public:
    FrameRatePanel (Session&, Property<DeviceUID>& /*deviceUID*/)
        : PlaceholderPage ("QuenlorVideoPanel::FrameRatePanel")
    {
    }
};
