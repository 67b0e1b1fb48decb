#include "app/MainComponent.h"

#include "engine/CorvaneEngine.h"
#include "model/tables/ConsoleProductIds.h"
#include "resources/VelmaroResources.h"
#include "transport/hid/HidDevices.h"
#include "ui/toolkit/dialogs/VLDialog.h"
#include "ui/toolkit/theme/ColourTheme.h"

void MainComponent::setUpPresetPrompts()
{
    presetSavePrompt = std::make_unique<VLDialogPopup> (3, nullptr);
    presetDeleteDialog = std::make_unique<VLDialogPopup> (0, nullptr);

    {
        auto& dialog = *presetSavePrompt->component;
        auto warning = VelmaroResources::createDrawable ("processing/warning.svg");

        if (warning != nullptr)
            warning->replaceColour (juce::Colour (0xffd12a2a), getColour (118));

        dialog.setContentComponent (std::move (warning));
        dialog.setNumButtons (3);
        dialog.setButtonTexts ("Clear", "Save Preset", "Cancel");
        dialog.setButtonStyles (getColour (118), getColour (112), getColour (112));
        dialog.setTitle ("Disabling Advanced will reset all parameters. Save a preset to recall them at a later time?");

        // Each answer gives the channel window back; the dialog then closes itself.
        dialog.setFirstButtonCallback ([this] {
            advancedOffConfirmed();
            channelConfigShowSignal (true);
        });
        dialog.setSecondButtonCallback ([this] {
            savePresetRequested();
            advancedOffConfirmed();
            channelConfigShowSignal (true);
        });
        dialog.setThirdButtonCallback ([this] { channelConfigShowSignal (true); });
    }

    auto confirmDelete = [this] {
        presetDeleteConfirmed();
        channelConfigShowSignal (true);
    };

    {
        auto& dialog = *presetDeleteDialog->component;
        dialog.setContentComponent (VelmaroResources::createDrawable ("processing/trash.svg"));
        dialog.setNumButtons (2);
        dialog.setFirstButtonText ("Delete");
        dialog.setSecondButtonText ("Cancel");
        dialog.setFirstButtonStyle (getColour (116));
        dialog.setSecondButtonStyle (getColour (2));
        dialog.setTitle ("Are you sure you want to\ndelete this preset?");
        dialog.setMessage ("(this cannot be undone)");
        dialog.setFirstButtonCallback (confirmDelete);
        dialog.setSecondButtonCallback ([this] { channelConfigShowSignal (true); });
    }

    addChildComponent (*presetSavePrompt);
    addChildComponent (*presetDeleteDialog);
    resized();

    connections.emplace_back (advancedOffPrompt.connect ([this] (bool shown) {
        channelConfigShowSignal (false);

        // The streamer console asks with its own overlay: only the main and compact consoles
        // get this prompt.
        const auto info = engine.hidDevices->getDeviceInfo (engine.selectedDevice.get().id);
        const auto mainOrCompact = info.has_value()
                                && (ConsoleProductIds::isMainConsole (info->productId)
                                    || ConsoleProductIds::isCompactConsole (info->productId));
        presetSavePrompt->visibilityRequest (mainOrCompact && shown);

        if (mainOrCompact && shown)
            presetSavePrompt->toFront (true);
    }));
    connections.emplace_back (presetDeletePrompt.connect ([this, confirmDelete] (bool shown) {
        channelConfigShowSignal (false);
        presetDeleteDialog->visibilityRequest (shown);
        presetDeleteDialog->component->setFirstButtonCallback (confirmDelete);

        if (shown)
            presetDeleteDialog->toFront (true);
    }));
}
