#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "devices/videoconsole/model/QuenlorValueTypes.h"
#include "engine/session/VideoConsoleHandle.h"
#include "videoconsole/ui/settings/QuenlorOutputsPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

class AlertWindowLookAndFeel;
class LookAndFeelWithGradients;
class QuenlorInfo;
class ToggleWithHold;

/** Multitrack audio for the console's recordings and for its USB audio interface: for the
    target chosen at the top, off, before the faders or after them, and with "Pre-fader" the
    processing bypass. The choices are locked while the console records or is live; switching
    USB multitrack on or off interrupts USB 1 and is confirmed. Bound to the window's current
    console. */
class QuenlorOutputsPanel::MultitrackPanel : public juce::Component, private juce::Button::Listener
{
public:
    using MultitrackType = QuenlorTypes::MultitrackType;

    /** The target being edited. */
    enum class Mode : int
    {
        Recording = 0,
        Usb = 1
    };

    /** Both outlive the page. */
    MultitrackPanel (const VideoConsoleHandle&);
    ~MultitrackPanel() override;

    /** Local to the page; starts at Recording. */
    Property<Mode> mode { Mode::Recording };

    juce::TextButton& getTargetButton (Mode m) noexcept { return m == Mode::Usb ? usbButton : recordingButton; }
    /** "Off", "Pre-fader", "Post-fader" by the type they choose (0 to 2). */
    juce::TextButton& getTypeButton (int type) noexcept { return *typeButtons[(size_t) juce::jlimit (0, 2, type)]; }
    ToggleWithHold& getBypassToggle (Mode m) noexcept { return *bypassToggles[(size_t) m]; }
    juce::Label& getBypassLabel() noexcept { return bypassLabel; }

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void bindToModel();
    void modeChanged (Mode m);
    void refresh();
    void updateEnablement();
    void buttonClicked (juce::Button*) override;
    void chooseType (MultitrackType d);
    void flipBypass (Mode m);
    Property<MultitrackType>& typeOf (QuenlorInfo& info, Mode m);

    VideoConsoleHandle console;
    /** The window's current-console model. */
    QuenlorInfo& current;
    juce::TextButton recordingButton, usbButton;
    std::array<std::unique_ptr<juce::TextButton>, 3> typeButtons;
    std::unique_ptr<juce::Drawable> warningIcon;
    std::array<std::unique_ptr<ToggleWithHold>, 2> bypassToggles;
    juce::Label bypassLabel;
    std::unique_ptr<LookAndFeelWithGradients> buttonLookAndFeel;
    std::unique_ptr<AlertWindowLookAndFeel> alertLookAndFeel;
    /** The edited target's type, as last read: chooses the explanation. */
    MultitrackType shownType { MultitrackType (0) };
    std::vector<sigslot::scoped_connection> modelConnections;
    sigslot::scoped_connection modeConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MultitrackPanel)
};
