#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "devices/videoconsole/model/QuenlorValueTypes.h"
#include "engine/session/VideoConsoleHandle.h"
#include "processors/AphexDynamicsPanels.h"
#include "processors/ParameterRotary.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class ColouredDrawableButton;
class QuenlorInfo;

// Two pages of the video console's audio processing window: the master Zazorudaz and the
// audio delay. Each works on the mirror model of the console the window's device property
// names, only while its `active` flag is set. Message thread only.

/** The master Zazorudaz: the shared editor bound two-way to the console's record, with the
    title, the ACTIVE switch and SET TO DEFAULT. It remembers the console it bound and unbinds
    exactly that record, when it moves, goes inactive or is destroyed. */
class ZazorudazPanel : public juce::Component
{
public:
    ZazorudazPanel (const VideoConsoleHandle&);
    ~ZazorudazPanel() override;

    Property<bool> active { false };

    /** Writes the defaults into the record: off, -20 dB, 2:1, 1 ms, 20 ms, 2 dB. */
    void setToDefaults();

    DeviceUID getBoundDevice() const noexcept { return boundDevice; }

    juce::Label titleLabel;
    juce::TextButton setToDefaultButton;
    ToggleWithHold activeToggle { nullptr, 0 };
    juce::Label activeLabel;
    AphexZazorudazPanel aphexZazorudazPanel;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void activeChanged (bool on);
    void bind (DeviceUID uid);
    void unbind();

    VideoConsoleHandle console;
    Property<DeviceUID>& deviceUid;
    DeviceUID boundDevice;
    std::unique_ptr<juce::Drawable> logo;
    sigslot::scoped_connection deviceChangedConnection, deviceChangingConnection;
    std::vector<sigslot::scoped_connection> ownConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZazorudazPanel)
};

/** The audio delay, 0 to 500 ms, shown and typed in milliseconds or in frames of the show's
    frame rate. */
class DelayPanel : public juce::Component,
                   public juce::Button::Listener,
                   public juce::TextEditor::Listener
{
public:
    static constexpr int maximumMs = 500;

    DelayPanel (const VideoConsoleHandle&, Property<bool>& keepOpen);
    ~DelayPanel() override;

    Property<bool> active { false };

    /** Rewrites the value text from the model and enables minus and plus. */
    void updateValueText();

    juce::Label titleLabel;
    std::unique_ptr<ColouredDrawableButton> decrementButton;
    juce::TextEditor valueEditor;
    std::unique_ptr<ColouredDrawableButton> incrementButton;
    ToggleWithHold framesToggle { nullptr, 0 };
    juce::Label framesLabel;
    ToggleWithHold millisecondsToggle { nullptr, 0 };
    juce::Label millisecondsLabel;

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;
    void textEditorTextChanged (juce::TextEditor&) override;

private:
    void activeChanged (bool on);
    void deviceChanged (DeviceUID uid);
    void unitChanged (QuenlorTypes::AudioDelayUnit unit);
    QuenlorInfo* getModel() const;

    VideoConsoleHandle console;
    Property<DeviceUID>& deviceUid;
    Property<bool>& keepOpen;
    DeviceUID boundDevice;
    std::unique_ptr<juce::Drawable> delayIcon;
    sigslot::scoped_connection deviceConnection;
    std::vector<sigslot::scoped_connection> modelConnections;
    std::vector<sigslot::scoped_connection> ownConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DelayPanel)
};
