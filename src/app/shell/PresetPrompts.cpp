#include "app/shell/PresetPrompts.h"

#include "model/tables/ConsoleProductIds.h"
#include "resources/VelmaroResources.h"
#include "transport/hid/HidDevices.h"
#include "ui/toolkit/theme/ColourTheme.h"

PresetSavePrompt::PresetSavePrompt (HidDevices& hidDevices, Property<DeviceUID>& selectedDevice, sigslot::signal_st<bool>& requested,
                                    sigslot::signal_st<>& advancedOffConfirmed, sigslot::signal_st<>& savePresetRequested,
                                    sigslot::signal_st<bool>& channelConfigShowSignal)
    : VLDialogPopup (3, nullptr)
{
    auto& dialog = *component;
    auto warning = VelmaroResources::createDrawable ("processing/warning.svg");

    if (warning != nullptr)
        warning->replaceColour (juce::Colour (0xffd12a2a), getColour (118));

    dialog.setContentComponent (std::move (warning));
    dialog.setNumButtons (3);
    dialog.setButtonTexts ("Clear", "Save Preset", "Cancel");
    dialog.setButtonStyles (getColour (118), getColour (112), getColour (112));
    dialog.setTitle ("Disabling Advanced will reset all parameters. Save a preset to recall them at a later time?");

    // Each answer gives the channel window back; the dialog then closes itself.
    dialog.setFirstButtonCallback ([&advancedOffConfirmed, &channelConfigShowSignal] {
        advancedOffConfirmed();
        channelConfigShowSignal (true);
    });
    dialog.setSecondButtonCallback ([&savePresetRequested, &advancedOffConfirmed, &channelConfigShowSignal] {
        savePresetRequested();
        advancedOffConfirmed();
        channelConfigShowSignal (true);
    });
    dialog.setThirdButtonCallback ([&channelConfigShowSignal] { channelConfigShowSignal (true); });

    connections.emplace_back (requested.connect ([this, &hidDevices, &selectedDevice, &channelConfigShowSignal] (bool shown) {
        channelConfigShowSignal (false);

        const auto info = hidDevices.getDeviceInfo (selectedDevice.get().id);
        const auto mainOrCompact = info.has_value()
                                && (ConsoleProductIds::isMainConsole (info->productId)
                                    || ConsoleProductIds::isCompactConsole (info->productId));
        visibilityRequest (mainOrCompact && shown);

        if (mainOrCompact && shown)
            toFront (true);
    }));
}

PresetDeletePrompt::PresetDeletePrompt (sigslot::signal_st<bool>& requested, sigslot::signal_st<>& deleteConfirmed,
                                        sigslot::signal_st<bool>& channelConfigShowSignal)
    : VLDialogPopup (0, nullptr)
{
    auto confirmDelete = [&deleteConfirmed, &channelConfigShowSignal] {
        deleteConfirmed();
        channelConfigShowSignal (true);
    };

    auto& dialog = *component;
    dialog.setContentComponent (VelmaroResources::createDrawable ("processing/trash.svg"));
    dialog.setNumButtons (2);
    dialog.setFirstButtonText ("Delete");
    dialog.setSecondButtonText ("Cancel");
    dialog.setFirstButtonStyle (getColour (116));
    dialog.setSecondButtonStyle (getColour (2));
    dialog.setTitle ("Are you sure you want to\ndelete this preset?");
    dialog.setMessage ("(this cannot be undone)");
    dialog.setFirstButtonCallback (confirmDelete);
    dialog.setSecondButtonCallback ([&channelConfigShowSignal] { channelConfigShowSignal (true); });

    connections.emplace_back (requested.connect ([this, confirmDelete, &channelConfigShowSignal] (bool shown) {
        channelConfigShowSignal (false);
        visibilityRequest (shown);
        component->setFirstButtonCallback (confirmDelete);

        if (shown)
            toFront (true);
    }));
}
