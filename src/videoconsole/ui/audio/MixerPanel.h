#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "devices/videoconsole/model/QuenlorValueTypes.h"
#include "engine/session/VideoConsoleHandle.h"
#include "videoconsole/ui/audio/MixerControls.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

class FillComponent;
class MeterComponent;
class NewStripButton;
class QuenlorInfo;
class Strip;
class VLZephanAudioProcessingOverlay;
class VLZephanDialogues;

/** The video console's mixing desk: along the top the edited mix, where that mix takes its
    levels from, the master Zazorudaz and audio delay toggles, the delay and the master meter
    of the edited mix; below, one strip per source the console has in its mixer, in the
    console's order, which can be dragged to re-order them, and the button that adds one. The
    processing window opens over it. It is bound once to the window's current-console model
    and shows it while `active` is set and the device UID names a console, metering that
    console every 33 ms. Message thread only. */
class MixerPanel : public juce::Component,
                   public juce::Timer,
                   public juce::ComponentListener
{
public:
    using MixSelector = ::MixSelector;
    using OutputMixSelector = ::OutputMixSelector;
    using Button = ::MixerButton;

    static constexpr int stripWidth = 120;
    static constexpr int maxStrips = 9;
    static constexpr int meterIntervalMs = 33;

    MixerPanel (const VideoConsoleHandle&, VLZephanDialogues& dialogues);
    ~MixerPanel() override;

    Property<bool> active { false };
    Property<QuenlorTypes::MixType> editedMix { QuenlorTypes::MixType (0) };
    /** True while the edited mix takes its levels from elsewhere: the strips are covered. */
    Property<bool> stripsLocked { false };

    std::unique_ptr<MixSelector> mixSelector;
    std::unique_ptr<OutputMixSelector> outputMixSelector;
    std::unique_ptr<Button> zazorudazButton, delayButton;
    juce::Label delayLabel;
    std::unique_ptr<MeterComponent> masterMeter;
    juce::Label leftLabel, rightLabel;
    std::unique_ptr<NewStripButton> newStripButton;
    std::array<std::unique_ptr<Strip>, 33> strips;
    juce::Component stripContainer;
    juce::ComponentBoundsConstrainer stripConstrainer;
    std::unique_ptr<FillComponent> stripsCover;
    std::unique_ptr<VLZephanAudioProcessingOverlay> processingOverlay;

    bool isDragging() const noexcept { return dragging; }

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void timerCallback() override;
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;

private:
    void bindToModel();
    void activeChanged (bool on);
    /** Shows the console the key names now (or none), moving the meter mix off the one
        metered before. */
    void consoleShown();
    void mixChanged (QuenlorTypes::MixType mix);
    void outputSelectionChanged (QuenlorTypes::OutputMixSelection selection);
    void zazorudazOnChanged (bool on);
    void stripDragChanged (int strip, bool started);
    void updateEnablement();
    void updateStripsLocked();
    void updateDelayControls();
    void updateStrips();

    /** The current-console model while active on a console, else null. */
    QuenlorInfo* boundModel() const;

    VideoConsoleHandle console;
    /** The window's current-console model. */
    QuenlorInfo& current;
    /** The console whose meter mix the panel set, or none. */
    DeviceUID meteredDevice;
    bool dragging = false;
    int dragReferenceX = -1;

    sigslot::scoped_connection deviceChangedConnection;
    std::vector<sigslot::scoped_connection> modelConnections, panelConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixerPanel)
};
