#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "ui/toolkit/widgets/PlaceholderPage.h"

class ApplicationSettings;
class Session;

/** The scene builder window's content: the live preview, the pads and the editor of the
    selected item. A stand-in until it is built: it shows its name and follows no device. */
class VLZephanSceneBuilderComponent : public PlaceholderPage
{
public:
    VLZephanSceneBuilderComponent (Session&, Property<DeviceUID>& /*windowUID*/, ApplicationSettings&,
                                   Property<bool>& /*windowOpen*/, Property<juce::String>& /*busyText*/)
        : PlaceholderPage ("VLZephanSceneBuilderComponent")
    {
    }
};
