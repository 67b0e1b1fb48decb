#pragma once

#include "engine/session/CurrentMicrophone.h"
#include "engine/session/MicrophoneHandle.h"
#include "processors/AphexDSPPanel.h"
#include "processors/InputProcessingPanel.h"
#include "processors/ParameterRotary.h"

#include <array>
#include <memory>

/** The basic processing panel of a USB microphone's audio setup: in basic mode three knobs
    (depth, sparkle, punch), in advanced mode five round toggles, one per processor (a long
    press switches the processor, a short press asks for its page). Below them the processing
    switch, and at the bottom the Advanced button; leaving advanced mode asks first.

    The panel keeps no device state: it holds the audio setup's current microphone, which
    follows `device` and which the processor pages bind to as well; it binds to it once and
    shows and edits it while `shown` is true. The question for leaving advanced mode belongs
    to the microphone it was asked about: it closes, unanswered, when the microphone moves. Knob edits reach the record only through `pushControlValues`, which the
    host calls on its timer. Only the Plektra and the two microphones with a voice processor
    (kinds 3, 30, 31) bind; any other key leaves the controls as they were. A device that the
    session does not hold (the no-device key included) gets no writes. Message thread only. */
class DepthSparklePunchPanel : public juce::Component,
                               private juce::Button::Listener
{
public:
    /** The knob: 0 to 100 in whole steps, a white arc around a shaded disc with an icon. */
    using Rotary = AphexDSPPanel::Rotary;

    /** The mode button: "Advanced" with a lamp that is green while advanced mode is on. Its
        click never changes its state; the panel shows the record's mode in it. */
    class AdvancedButton : public juce::ToggleButton
    {
    public:
        AdvancedButton();
        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    };

    explicit DepthSparklePunchPanel (MicrophoneHandle);
    ~DepthSparklePunchPanel() override;

    /** Set by the host: true while the panel is on screen. */
    Property<bool> shown { false };
    /** The device shown; shared with the processor pages. */
    Property<DeviceUID> device;
    /** True while the box for leaving advanced mode is open. */
    Property<bool> confirmationOpen { false };
    /** The page the host shows; shared with the processor pages. */
    Property<InputProcessingPanel::PanelID> selectedPanel { InputProcessingPanel::basicView };

    /** The microphone `device` names: the audio setup's one current record. */
    CurrentMicrophone& getMicrophone() noexcept { return microphone; }

    /** Copies the three knob values, truncated, into the record where they differ. */
    void pushControlValues();

    /** The mode last applied from the record. */
    bool isAdvancedShown() const noexcept { return advancedShown; }

    AdvancedButton& getAdvancedButton() noexcept { return *advancedButton; }
    Rotary& getDepthRotary() noexcept { return *depthRotary; }
    Rotary& getSparkleRotary() noexcept { return *sparkleRotary; }
    Rotary& getPunchRotary() noexcept { return *punchRotary; }
    /** Compressor, noise gate, high-pass, exciter, Big Bottom. */
    ToggleWithHold& getProcessorToggle (size_t index) noexcept { return *processorToggles.at (index); }
    ToggleWithHold& getProcessingToggle() noexcept { return *processingToggle; }
    juce::Label& getProcessingLabel() noexcept { return processingLabel; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void buttonClicked (juce::Button*) override;
    /** Whether the panel shows its microphone now: while shown, for kinds 3, 30 and 31 only. */
    bool showsDevice() const noexcept;
    /** Shows every value of the microphone; runs only while showsDevice(). */
    void showDevice();
    /** A processor block's on flag, shown on its toggle. */
    void postToggleState (size_t index, bool on);
    void showHighPass (HighPassFiltrable value);
    void setAdvancedMode (bool on);
    void setProcessingEnabled (bool on);
    void askToLeaveAdvancedMode();
    /** The processor switch of toggle i, on the record of the current key. */
    void switchProcessor (size_t index);

    MicrophoneHandle records;
    CurrentMicrophone microphone { records, device };
    std::unique_ptr<AdvancedButton> advancedButton;
    std::unique_ptr<Rotary> depthRotary, sparkleRotary, punchRotary;
    std::array<std::unique_ptr<ToggleWithHold>, 5> processorToggles;
    std::unique_ptr<ToggleWithHold> processingToggle;
    juce::Label processingLabel;
    bool advancedShown = false;

    /** The open question for leaving advanced mode, if any. */
    juce::Component::SafePointer<juce::AlertWindow> question;

    sigslot::scoped_connection shownConnection, movedConnection;
    std::vector<sigslot::scoped_connection> microphoneConnections, toggleConnections;

    juce::WeakReference<DepthSparklePunchPanel>::Master masterReference;
    friend class juce::WeakReference<DepthSparklePunchPanel>;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DepthSparklePunchPanel)
};
