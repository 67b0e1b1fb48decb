#pragma once

#include "console/settings/MixStrip.h"
#include "console/settings/RoutingTables.h"
#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "model/ConsoleTypes.h"
#include "model/SyncProperty.h"
#include "ui/toolkit/widgets/ColouredDrawableButton.h"
#include "ui/toolkit/widgets/CommonButtons.h"
#include "ui/toolkit/widgets/FillComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <optional>

class CurrentConsole;
struct HeldConsole;
class HidDevices;
class SyncTree;

/** The routing page of the device configuration: a grid of the console's output mixes (by
    model and firmware), and for the selected mix what it carries: the main mix, a mix-minus,
    or a custom mix of the nine channels, each with a send fader and a link button.

    The selected mix is the shell's; the page follows the console only while `pageActive`,
    which the container sets while the page is the visible page of a shown container.
    Message thread only. */
class RoutingConfig : public juce::Component,
                      private juce::Button::Listener
{
public:
    /** The mode buttons, the description of the selected mix's mode and the nine strips. */
    class MixesPanel : public juce::Component,
                       private SyncPropertyBase<MixMinusType>::Listener,
                       private juce::Button::Listener
    {
    public:
        MixesPanel (SyncTree& syncTree, ConsoleHandle consoles, Property<bool>& pageActive, Property<int>& selectedMix,
                    CurrentConsole& console, HidDevices& hidDevices);
        ~MixesPanel() override;

        void onPageActiveChanged (bool active);
        void onMixTypeChanged (int mix);
        void updateDescription();
        void updateModeButtons();
        void setUsbMicButtonText (int productId);

        /** The mode of the selected mix. */
        int getMode() const;
        /** The mix whose mode is listened to; -1 while none. */
        int getListenedMix() const noexcept { return listenedMix; }
        MixStrip& getStrip (int channel) { return *strips[(size_t) channel]; }
        TextButtonWithGradient& getMainMixButton() noexcept { return mainMixButton; }
        TextButtonWithGradient& getMixMinusButton() noexcept { return mixMinusButton; }
        TextButtonWithGradient& getCustomButton() noexcept { return customButton; }
        TextButtonWithGradient& getUsbMicButton() noexcept { return usbMicButton; }
        /** The warning drawn under the description; empty when none. */
        juce::String getWarningText() const;

        void paint (juce::Graphics&) override;
        void resized() override;

        static constexpr int contentWidth = 648;

    private:
        void syncPropertyChanged (SyncPropertyBase<MixMinusType>*) override;
        void buttonClicked (juce::Button*) override;
        void modeChanged();
        SyncProperty<MixMinusType>* modeOf (int mix);

        Property<int>& selectedMix;
        std::array<std::optional<SyncProperty<MixMinusType>>, Routing::numMixes> modes;
        SyncProperty<int> usbHostOnUsb2;
        TextButtonWithGradient mainMixButton, mixMinusButton, customButton, usbMicButton;
        std::unique_ptr<juce::Drawable> warningIcon;
        std::array<std::unique_ptr<MixStrip>, VlSyncTypes::numConsoleChannels> strips;
        const juce::String feedbackWarning, echoWarning;
        int listenedMix = -1;
        sigslot::scoped_connection mixConnection, pageActiveConnection;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixesPanel)
    };

    /** The strips show the selected console's source records, taken through `consoles` on
        each `moved` of the current console. */
    RoutingConfig (SyncTree& syncTree, ConsoleHandle consoles, CurrentConsole& console, HidDevices& hidDevices,
                   Property<int>& selectedMix);
    ~RoutingConfig() override;

    /** True while the page is the visible page of a shown container. */
    Property<bool> pageActive { false };

    void onDeviceChanged (const HeldConsole& held);
    void onMixTypeChanged (int mix);
    void refreshMixButtons();

    ColouredDrawableButton& getMixButton (int mix) { return *mixButtons[(size_t) mix]; }
    MixesPanel& getMixesPanel() noexcept { return *panel; }
    FillComponent& getSeparator() noexcept { return separator; }
    juce::uint16 getProductCode() const noexcept { return productCode; }
    bool areRingloMixesSupported() const noexcept { return ringloMixesSupported; }

    void resized() override;

private:
    void buttonClicked (juce::Button*) override;
    void setUpMixButton (int mix, ColouredDrawableButton& button);
    bool isMainConsole() const;

    HidDevices& hidDevices;
    Property<int>& selectedMix;
    std::array<std::unique_ptr<ColouredDrawableButton>, Routing::numMixes> mixButtons;
    FillComponent separator { juce::Colour (0xff303030), FillComponent::rectangle, 3.0f };
    std::unique_ptr<MixesPanel> panel;
    juce::uint16 productCode = 48;
    bool ringloMixesSupported = false;
    sigslot::scoped_connection mixConnection, deviceConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RoutingConfig)
};
