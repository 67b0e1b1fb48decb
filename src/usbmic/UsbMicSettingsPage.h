#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "engine/session/MicrophoneHandle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <initializer_list>
#include <optional>
#include <vector>

class ColouredDrawableButton;
class InputLevelControl;
struct EndpointVolumeState;
struct MicrophoneRecord;

/** What the USB microphone pages share: the device key the settings container sets, one
    centred row of 56 px square controls with a caption under each, a height of 112, the
    colours, and the conversion between a capture endpoint's level in dB and the percentage an
    InputLevelControl shows.

    A page binds on every change of its key: the base runs unbindDevice for the last device,
    then bindDevice for the new one. Showing a level never writes it: a page sets a level control from the
    record through showEndpointLevel, whose guard keeps the control's change from reaching
    sendEndpointLevel, so only the user's own moves change the computer's capture volume.
    Message thread. */
class UsbMicSettingsPage : public juce::Component,
                           public juce::Button::Listener,
                           public juce::Timer
{
public:
    explicit UsbMicSettingsPage (MicrophoneHandle records);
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
    /** The derived page calls these: follow the key once its handlers exist (end of its
        constructor), let go of the device before its members go (start of its destructor). */
    void followDeviceKey();
    void releaseDevice();

    /** As the key changes, before bindDevice: stop the timer and drop the record connections. */
    virtual void unbindDevice();
    /** After the key changed: close open call-outs, bind when the kind is the page's, then
        take the page's height. */
    virtual void bindDevice (DeviceUID key) = 0;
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

    /** The record of the shown device (the session's default record when it has none). */
    MicrophoneRecord& record();
    /** Whether the session holds the shown device: only then does a click write anything. */
    bool holdsDevice();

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
    std::vector<sigslot::scoped_connection> deviceConnections;

private:
    std::vector<Row> rows;
    bool showingLevel = false;
    sigslot::scoped_connection keyChanged;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (UsbMicSettingsPage)
};

/** The percentage (0 to 100, truncated) an endpoint level in dB takes on the endpoint's range;
    none while its volume is unavailable or its range is empty. */
std::optional<juce::uint8> endpointLevelPercent (const EndpointVolumeState& endpoint, float levelDb);
/** The whole dB (rounded half away from zero) a percentage takes on the endpoint's range;
    none while its volume is unavailable or its range is empty. Percentages above 100 count as
    100. */
std::optional<float> endpointLevelDecibels (const EndpointVolumeState& endpoint, juce::uint8 percent);
