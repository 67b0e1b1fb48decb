#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "engine/session/CurrentMicrophone.h"
#include "engine/session/MicrophoneHandle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <initializer_list>
#include <optional>
#include <vector>

class ColouredDrawableButton;
class InputLevelControl;

/** What the USB microphone pages share: the device key the settings container sets, one
    centred row of 56 px square controls with a caption under each, a height of 112, the
    colours, and the conversion between a capture endpoint's level in dB and the percentage an
    InputLevelControl shows.

    A page shows the microphone its key names through one current record (`device`), which
    it binds to once; each time that record moves (the key changed, or its microphone came or
    went) the page drops what belonged to the last device and shows the new one, when its
    kind is the page's. A click writes through device.held() only, so a key the session does
    not hold is written nothing. Showing a level never writes it: a page sets a level control
    from the record through showEndpointLevel, whose guard keeps the control's change from
    reaching sendEndpointLevel, so only the user's own moves change the computer's capture
    volume.
    Message thread. */
class UsbMicSettingsPage : public juce::Component,
                           public juce::Button::Listener,
                           public juce::Timer
{
public:
    /** `kind` is the device kind the page shows. */
    UsbMicSettingsPage (MicrophoneHandle records, juce::int32 kind);
    ~UsbMicSettingsPage() override;

    /** The device shown; the no-device key follows none. */
    Property<DeviceUID> deviceUid;

    struct Row
    {
        juce::Component* control = nullptr;
        juce::Label* caption = nullptr;
    };

    const std::vector<Row>& getRows() const noexcept { return rows; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void lookAndFeelChanged() override;

    static constexpr int pageHeight = 112;
    static constexpr int controlSize = 56;
    static constexpr int controlPitch = 78;
    static constexpr int controlTop = 19;
    static constexpr int captionTop = 77;
    static constexpr int captionHeight = 40;
    static constexpr int timerPeriodMs = 25;

protected:
    /** The derived page calls these: follow the device once its handlers exist (end of its
        constructor), let go of it before its members go (start of its destructor). */
    void followDevice();
    void releaseDevice();

    /** Each time the device shown moves, once the record is the new device's (the base has
        stopped the timer): close what belonged to the last device, show the new one when
        showsDevice(), then take the page's height. */
    virtual void deviceChanged() = 0;
    /** Whether the key names a device of the page's kind: only then does the page show it. */
    bool showsDevice() const noexcept { return deviceUid.get().kind == kind; }

    /** A slot for a value of the current record: shows it only while showsDevice(). */
    template <typename Show>
    auto whileShown (Show show)
    {
        return onlyWhile ([this] { return showsDevice(); }, show);
    }

    /** The derived page's control colours, after the captions'. */
    virtual void colourControls() {}

    /** Captions get the 11-point regular font, centred at the top, hidden from screen readers;
        the control takes the caption's text as its description. */
    void addRow (juce::Component& control, juce::Label& caption, const juce::String& text);

    /** The page listens to these buttons' clicks. */
    void listenTo (std::initializer_list<juce::Button*> buttons);
    /** The colours of the page's square buttons: face and toggled face 14, outline 22,
        background 14. */
    static void colourSquareButtons (std::initializer_list<ColouredDrawableButton*> buttons);

    /** Shows the endpoint's level in dB on the control, as a percentage of its range, without
        writing anything back. Nothing while the endpoint's volume is unavailable or its range
        empty. */
    void showEndpointLevel (InputLevelControl& control, EndpointVolumeState& endpoint, float levelDb);
    /** The user's percentage written to the endpoint as whole dB; nothing while a level is
        being shown, while the volume is unavailable or while its range is empty. */
    void sendEndpointLevel (EndpointVolumeState& endpoint, juce::uint8 percent);
    bool isShowingLevel() const noexcept { return showingLevel; }

    /** Runs f with the level guard up (for a change of the page's own making that moves level
        controls, such as linking two of them or showing a device's report on a control whose
        changes the page otherwise writes). */
    template <typename Fn>
    void whileShowingLevel (Fn&& f)
    {
        const juce::ScopedValueSetter<bool> guard (showingLevel, true);
        f();
    }

    /** The step of a three-way setting (a high-pass filter, a channel mode): 0, 1, 2, then 0
        again; a value above 2 also steps to 0. */
    static int nextSetting (int value) noexcept { return value + 1 > 2 || value < 0 ? 0 : value + 1; }

    /** Sets the page's height, keeping its width (the container gives the width). */
    void takePageHeight();

    MicrophoneHandle records;
    /** The microphone deviceUid names; every binding of the page is to it. */
    CurrentMicrophone device { records, deviceUid };
    /** The page's slots on `device`, made once in its constructor. */
    std::vector<sigslot::scoped_connection> deviceConnections;

private:
    const juce::int32 kind;
    std::vector<Row> rows;
    bool showingLevel = false;
    sigslot::scoped_connection movedConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UsbMicSettingsPage)
};

/** The percentage (0 to 100, truncated) an endpoint level in dB takes on the endpoint's range;
    none while its volume is unavailable or its range is empty. */
std::optional<juce::uint8> endpointLevelPercent (const EndpointVolumeState& endpoint, float levelDb);
/** The whole dB (rounded half away from zero) a percentage takes on the endpoint's range;
    none while its volume is unavailable or its range is empty. Percentages above 100 count as
    100. */
std::optional<float> endpointLevelDecibels (const EndpointVolumeState& endpoint, juce::uint8 percent);
