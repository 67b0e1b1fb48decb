#pragma once

#include "engine/session/CurrentMicrophone.h"
#include "processors/ParameterRotary.h"
#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "model/ProcessingParams.h"
#include "model/WirelessTypes.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

/** The power section of a microphone processor page: a round button that switches
    `powerState` and a lamp that shows it. */
class PowerSwitch : public juce::Component
{
public:
    PowerSwitch();
    ~PowerSwitch() override;

    Property<bool> powerState { false };

    juce::DrawableButton& getButton() noexcept { return button; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    std::unique_ptr<juce::Drawable> ringImage;
    juce::DrawableButton button { "", juce::DrawableButton::ImageFitted };
    std::unique_ptr<juce::Drawable> onImage, offImage;
    sigslot::scoped_connection repaintConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PowerSwitch)
};

/** The base of a USB microphone's processor pages, drawn as a small hardware faceplate: the
    power section on the left, a title strip with arrows that step through the pages, and a
    grid of knobs two to a row.

    The page binds once to the window's current microphone, which follows the device key it
    shares with the basic panel, and shows it while `shown` is true: when it turns true, and
    each time the microphone moves while it is. A knob edit reaches the record only when the
    host calls `pushControlValues`; a record change moves the knobs without notifying, so
    nothing echoes. Writes go only through the microphone's held(): a page without a
    microphone writes nothing. Message thread only. */
class InputProcessingPanel : public juce::Component
{
public:
    /** The page the audio setup shows: a processor page, or the basic view. */
    enum PanelID : int
    {
        compressorPage = 0,
        noiseGatePage = 1,
        highPassPage = 2,
        exciterPage = 3,
        basicView = 4
    };

    /** The title strip: the upper-cased title between two arrows that select pages. */
    class Navigation : public juce::Component
    {
    public:
        Navigation (Property<PanelID>& selectedPanel, const juce::String& title, PanelID next, PanelID previous);
        ~Navigation() override;

        Property<PanelID>& selectedPanel;
        const juce::String title;
        const PanelID next, previous;
        juce::DrawableButton previousButton { "", juce::DrawableButton::ImageFitted };
        juce::DrawableButton nextButton { "", juce::DrawableButton::ImageFitted };

        void paint (juce::Graphics&) override;
        void resized() override;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Navigation)
    };

    ~InputProcessingPanel() override;

    /** Set by the host: true while this page is on screen. */
    Property<bool> shown { false };

    /** The area that holds the knob grid. */
    const juce::Rectangle<int> controlsBox { 363, 14, 339, 287 };

    /** Copies the knob values into the record; the host calls it on its timer. */
    virtual void pushControlValues() {}
    /** Writes the processor's on/off state into the record. */
    virtual void setPowered (bool on) = 0;
    /** Shows the microphone's values; runs only while showsDevice(). */
    virtual void showDevice() = 0;

    PowerSwitch& getPowerSwitch() noexcept { return *powerSwitch; }
    Navigation& getNavigation() noexcept { return *navigation; }
    const std::vector<std::unique_ptr<ParameterRotary>>& getRotaries() const noexcept { return rotaries; }
    ParameterRotary& getRotary (size_t index) const { return *rotaries.at (index); }

    /** Adds a plain knob (see addRotary). */
    ParameterRotary& addParameterRotary (const juce::String& name, float minimum, float maximum, const juce::String& suffix);

    void paint (juce::Graphics&) override;
    void resized() override;

protected:
    /** title is translated here. */
    InputProcessingPanel (CurrentMicrophone& microphone, Property<DeviceUID>& device, Property<PanelID>& selectedPanel,
                          const juce::String& title, PanelID next, PanelID previous, int controlsTopOffset);

    /** Adds a knob of that kind to the grid: the shared thumb picture, the accent arc on a black
        ring and face, a black name and a grey value; visible. The name is translated. */
    template <typename Kind, typename... Extra>
    Kind& addRotary (const juce::String& name, float minimum, float maximum, const juce::String& suffix, Extra... extra)
    {
        auto knob = std::make_unique<Kind> (juce::translate (name), minimum, maximum, suffix, extra...);
        auto& added = *knob;
        rotaries.push_back (std::move (knob));
        styleRotary (added);
        return added;
    }

    /** Whether the page shows its microphone now: while shown, for a device key. */
    bool showsDevice() const noexcept { return shown.get() && device.get().isDevice(); }
    /** A slot for a value of the microphone: shows it only while showsDevice(). */
    template <typename Show>
    auto whileShown (Show show)
    {
        return onlyWhile ([this] { return showsDevice(); }, show);
    }

    CurrentMicrophone& microphone;
    Property<DeviceUID>& device;
    /** The derived page's slots on the microphone, made once; it clears them first when it goes. */
    std::vector<sigslot::scoped_connection> microphoneConnections;
    std::unique_ptr<PowerSwitch> powerSwitch;
    std::vector<std::unique_ptr<ParameterRotary>> rotaries;
    std::unique_ptr<Navigation> navigation;
    const int controlsTopOffset;

private:
    void styleRotary (ParameterRotary&);

    std::unique_ptr<juce::Drawable> logoImage, barImage, topFittingImage, bottomFittingImage;
    sigslot::scoped_connection movedConnection, shownConnection, powerConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InputProcessingPanel)
};

//==============================================================================
/** Processor page 0: the compressor's second layout (threshold, ratio, attack, release,
    make-up gain). A record in another layout is never changed by the knobs, since its own
    comparison sees no difference. */
class InputCompressorPanel : public InputProcessingPanel
{
public:
    InputCompressorPanel (CurrentMicrophone&, Property<DeviceUID>& device, Property<PanelID>& selectedPanel);
    ~InputCompressorPanel() override;

    void pushControlValues() override;
    void setPowered (bool on) override;
    void showDevice() override;

private:
    void applyParameters (const CompressorParams&);
};

/** Processor page 1: the noise gate; the Range knob shows the stored (negative) range negated. */
class InputNoiseGatePanel : public InputProcessingPanel
{
public:
    InputNoiseGatePanel (CurrentMicrophone&, Property<DeviceUID>& device, Property<PanelID>& selectedPanel);
    ~InputNoiseGatePanel() override;

    void pushControlValues() override;
    void setPowered (bool on) override;
    void showDevice() override;

private:
    void applyParameters (const NoiseGateParams&);
};

/** Processor page 2: the high-pass filter's two cut-offs (the Talvo USB has only the lower,
    at 60 Hz). The power switch shows whether one is chosen; switching it on chooses the lower. */
class InputHighPassPanel : public InputProcessingPanel,
                           private juce::Button::Listener
{
public:
    InputHighPassPanel (CurrentMicrophone&, Property<DeviceUID>& device, Property<PanelID>& selectedPanel);
    ~InputHighPassPanel() override;

    void setPowered (bool on) override;
    void showDevice() override;
    void resized() override;

    ToggleWithHold lowCutToggle { nullptr, 0 };
    juce::Label lowCutLabel;
    ToggleWithHold highCutToggle { nullptr, 0 };
    juce::Label highCutLabel;

private:
    void buttonClicked (juce::Button*) override;
    void applyHighPass (HighPassFiltrable value);

    bool updating = false;
};
