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
// audio delay. Each works on the window's current-console model (which refers to the console
// the window's device property names), only while its `active` flag is set. Message thread
// only.

/** The master Zazorudaz: the shared editor bound two-way to the current console's record,
    with the title, the ACTIVE switch and SET TO DEFAULT. The link is made when it goes active
    and cut when it goes inactive or is destroyed; the current record carries it from console
    to console. */
class ZazorudazPanel : public juce::Component
{
public:
    ZazorudazPanel (const VideoConsoleHandle&);
    ~ZazorudazPanel() override;

    Property<bool> active { false };

    /** Writes the defaults into the record: off, -20 dB, 2:1, 1 ms, 20 ms, 2 dB. */
    void setToDefaults();

    juce::Label titleLabel;
    juce::TextButton setToDefaultButton;
    ToggleWithHold activeToggle { nullptr, 0 };
    juce::Label activeLabel;
    AphexZazorudazPanel aphexZazorudazPanel;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void activeChanged (bool on);

    VideoConsoleHandle console;
    /** The window's current-console model. */
    QuenlorInfo& current;
    std::unique_ptr<juce::Drawable> logo;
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
    void unitChanged (QuenlorTypes::AudioDelayUnit unit);
    /** The current-console model while active on a console (what the controls write), else null. */
    QuenlorInfo* getModel() const;

    VideoConsoleHandle console;
    /** The window's current-console model. */
    QuenlorInfo& current;
    Property<bool>& keepOpen;
    std::unique_ptr<juce::Drawable> delayIcon;
    std::vector<sigslot::scoped_connection> modelConnections;
    std::vector<sigslot::scoped_connection> ownConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DelayPanel)
};
