#pragma once

#include "core/DeviceUID.h"
#include "ui/toolkit/dialogs/VLDialog.h"
#include "ui/toolkit/widgets/PlaceholderPage.h"

#include <memory>
#include <utility>

class HidDevices;
class Session;
class SyncTree;
template <typename T>
class SyncProperty;

namespace juce
{
    class AudioFormatManager;
}

namespace VlSyncTypes
{
    class SoundPads;
}

/** The NIMBO pad page of a console. A stand-in until the page is built: it shows its name and
    holds the clear dialog, which the console page root closes when the page mode changes. */
class CustomizePadsPage : public PlaceholderPage
{
public:
    CustomizePadsPage (juce::String name, VlSyncTypes::SoundPads& /*pads*/, Property<int>& /*selectedPadIndex*/,
                       juce::AudioFormatManager& /*formatManager*/, Session& /*session*/, Property<DeviceUID>& /*deviceKey*/,
                       HidDevices& /*hidDevices*/, Property<int>& /*selectedEffect*/, SyncTree& /*syncTree*/,
                       Property<bool>& pageAccessible, sigslot::signal_st<bool>& /*overlayShown*/, SyncProperty<int>& /*selectedBank*/)
        : PlaceholderPage (std::move (name)),
          clearDialog (std::make_unique<VLDialogPopup> (1, &pageAccessible))
    {
        addChildComponent (*clearDialog);
    }

    /** Asks before a pad is cleared. */
    std::unique_ptr<VLDialogPopup> clearDialog;
};

/** The variants take the base's arguments after the name. */
class CustomizePadsPageVLT2 : public CustomizePadsPage
{
public:
    template <typename... Args>
    explicit CustomizePadsPageVLT2 (Args&&... args) : CustomizePadsPage ("CustomizePadsPageVLT2", std::forward<Args> (args)...)
    {
    }
};

class CustomizePadsPageBrisa : public CustomizePadsPage
{
public:
    template <typename... Args>
    explicit CustomizePadsPageBrisa (Args&&... args) : CustomizePadsPage ("CustomizePadsPageBrisa", std::forward<Args> (args)...)
    {
    }
};

class CustomizePadsPagePlektra : public CustomizePadsPage
{
public:
    template <typename... Args>
    explicit CustomizePadsPagePlektra (Args&&... args) : CustomizePadsPage ("CustomizePadsPagePlektra", std::forward<Args> (args)...)
    {
    }
};

/** The streamer's pad page for firmware up to 1.1.4. */
class CustomizePadsPagePlektra_Legacy : public CustomizePadsPage
{
public:
    template <typename... Args>
    explicit CustomizePadsPagePlektra_Legacy (Args&&... args)
        : CustomizePadsPage ("CustomizePadsPagePlektra_Legacy", std::forward<Args> (args)...)
    {
    }
};
