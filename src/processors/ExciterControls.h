#pragma once

#include "processors/ProcessorPanel.h"

/** The APHEX Aural Exciter and Big Bottom side by side: "BIG BOTTOM" (tune, drive) on the
    left, "AURAL EXCITER" (tune, harmonics) on the right. A column's knobs are disabled, not
    faded, while its processor is off. Each knob writes one field of its block. */
class ExciterControlsBase : public ProcessorPanel
{
public:
    ExciterControlsBase (ChannelState& channelProcessing, ChannelState& hostedDeviceProcessing);
    ~ExciterControlsBase() override;

    void connectToChannel() override;
    void showAuralExciter (const AuralExciterParams& params);
    void showBigBottom (const BigBottomParams& params);
    void resized() override;

    juce::Label bigBottomTitle, auralExciterTitle;
    FrequencyRotary bigBottomTuneKnob;
    ParameterRotary driveKnob;
    FrequencyRotary auralExciterTuneKnob;
    ParameterRotary harmonicsKnob;

private:
    sigslot::scoped_connection auralExciterConnection, bigBottomConnection;
    std::vector<sigslot::scoped_connection> knobConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExciterControlsBase)
};

using ExciterControlsVL = ConsoleProcessorPanel<ExciterControlsBase>;
using ExciterControlsPK = StreamerProcessorPanel<ExciterControlsBase>;

//==============================================================================
/** The exciter's response drawn from its parameters alone (no audio): the Big Bottom's lift on
    the left, flat in the middle, the Aural Exciter's lift on the right. While the Aural Exciter
    is off it draws no curve and says "Deactivated". */
class ExciterGraphNonAudioBase : public ProcessorPanel
{
public:
    ExciterGraphNonAudioBase (ChannelState& channelProcessing, ChannelState& hostedDeviceProcessing);
    ~ExciterGraphNonAudioBase() override;

    void connectToChannel() override;
    /** Recomputes the curve from the second record (true) or the first, and repaints. */
    void rebuildCurve (bool useSecondRecord);

    void paint (juce::Graphics&) override;
    void resized() override;

    bool isActive() const noexcept { return active; }
    const juce::Path& getCurve() const noexcept { return curve; }

    juce::Label deactivatedLabel;

private:
    void rebuild();

    bool active = false;
    juce::Path curve;
    sigslot::scoped_connection auralExciterConnection, bigBottomConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExciterGraphNonAudioBase)
};

using ExciterGraphNonAudioVL = ConsoleProcessorPanel<ExciterGraphNonAudioBase>;
using ExciterGraphNonAudioPK = StreamerProcessorPanel<ExciterGraphNonAudioBase>;
