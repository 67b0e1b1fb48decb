#include "processors/HighPassControls.h"

#include "model/ConsoleIds.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"

namespace
{
    /** The ties of the table: a field of the record and the control's own value. */
    template <typename T>
    void tie (Property<T>& field, Property<T>& control)
    {
        // The control is the first side, so a change from either end stores the field once.
        control.set (field.get());
        bindProperties (control, field);
    }
}

HighPassControlsBase::HighPassControlsBase (ChannelState& channel, ChannelState& hosted, Property<bool>& fixedHighPass)
    : ProcessorPanel (channel, hosted),
      hostedDeviceHasFixedHighPass (fixedHighPass),
      frequencyKnob (processorKnobName ("FREQUENCY"), 20.0f, 200.0f, "Hz"),
      slopeKnob (processorKnobName ("SLOPE"), 6.0f, 24.0f, "dB/Oct")
{
    boundKnobs = { { &frequencyKnob, groupField<&ChannelState::hpf, &HighPassPropertyGroup::frequency> }, { &slopeKnob, groupField<&ChannelState::hpf, &HighPassPropertyGroup::slope> } };
    addKnob (frequencyKnob);
    addKnob (slopeKnob);

    const std::pair<DeviceConfigPropertyButton*, juce::Label*> switches[] = { { &highPass60Button, &highPass60Label },
                                                                              { &highPass75Button, &highPass75Label },
                                                                              { &highPass150Button, &highPass150Label } };
    const char* texts[] = { "60Hz", "75Hz", "150Hz" };

    for (auto* button : { &highPass60Button, &highPass75Button, &highPass150Button })
    {
        button->setActiveColour (getColour (251));
        addAndMakeVisible (*button);
    }

    int i = 0;
    for (auto [button, label] : switches)
    {
        label->setOpaque (false);
        label->setEditable (false);
        label->setFont (getFontWithPointHeight (18.0f, false));
        label->setText (texts[i++], juce::dontSendNotification);
        label->setColour (juce::Label::textColourId, getColour (65));
        label->setJustificationType (juce::Justification::centredLeft);
        label->setAccessible (false);
        addAndMakeVisible (*label);
        button->setDescription (label->getText());
    }
}

HighPassControlsBase::~HighPassControlsBase()
{
    enabledConnection.disconnect();
    disconnectFromChannel();
}

void HighPassControlsBase::connectToChannel()
{
    enabledConnection.disconnect();
    disconnectFromChannel();

    auto& record = recordInUse();
    enabledConnection = record.hpf.on.changed.connect ([this] (bool on) { updateEnabled (on); });

    highPass75Button.selected.set (record.hpf.spareFlag1.get());
    highPass150Button.selected.set (record.hpf.spareFlag2.get());

    bindKnobsTo (record);
    tie (record.hpf.on, highPass60Button.selected);
    tie (record.hpf.spareFlag1, highPass75Button.selected);
    tie (record.hpf.spareFlag2, highPass150Button.selected);

    updateEnabled (record.hpf.on.get());
}

void HighPassControlsBase::disconnectFromChannel()
{
    unbindKnobs();

    for (auto* record : { &hostedDeviceProcessing, &channelProcessing })
    {
        unbindProperties (highPass60Button.selected, record->hpf.on);
        unbindProperties (highPass75Button.selected, record->hpf.spareFlag1);
        unbindProperties (highPass150Button.selected, record->hpf.spareFlag2);
    }
}

void HighPassControlsBase::updateEnabled (bool on)
{
    // The 60 Hz switch stays as it is: for a device with only that filter it is the on switch.
    for (auto* c : std::initializer_list<juce::Component*> { &highPass75Button, &highPass150Button, &frequencyKnob, &slopeKnob })
        showProcessorOn (*c, on);

    highPass75Label.setAlpha (on ? 1.0f : 0.4f);
    highPass150Label.setAlpha (on ? 1.0f : 0.4f);
}

void HighPassControlsBase::refreshEnabled()
{
    const bool hosted = &recordInUse() == &hostedDeviceProcessing;
    const bool fixed = hostedDeviceHasFixedHighPass.get();

    highPass60Button.setVisible (hosted && fixed);
    highPass60Label.setVisible (hosted && fixed);

    for (auto* c : std::initializer_list<juce::Component*> { &highPass75Button, &highPass150Button, &highPass75Label, &highPass150Label })
        c->setVisible (hosted && ! fixed);

    frequencyKnob.setVisible (! hosted);
    slopeKnob.setVisible (! hosted);
}

void HighPassControlsBase::resized()
{
    const int w = getWidth(), h = getHeight();
    const int top = juce::jmin (h, 18);
    const int rowHeight = juce::jmin (h - top, 58);
    const int left = juce::jmin (w, (int) (w * 0.5));
    const int right = w - left;

    frequencyKnob.setBounds (0, top, left, rowHeight);
    slopeKnob.setBounds (left, top, right, rowHeight);

    const int y = 2 * (top + (h - top) / 2) / 3 + 20 - rowHeight / 2;

    const int l = left - juce::jmin (left, 15);
    const int bl = juce::jmin (l, (int) (l * 0.4));
    highPass60Button.setBounds (20, y, bl, rowHeight);
    highPass75Button.setBounds (20, y, bl, rowHeight);
    highPass60Label.setBounds (20 + bl, y, l - bl, rowHeight);
    highPass75Label.setBounds (20 + bl, y, l - bl, rowHeight);

    const int r = right - juce::jmin (right, 15);
    const int br = juce::jmin (r, (int) (r * 0.4));
    highPass150Button.setBounds (left, y, br, rowHeight);
    highPass150Label.setBounds (left + br, y, r - br, rowHeight);
}

//==============================================================================
HighPassControlsVL::HighPassControlsVL (SyncTree* tree, Property<bool>& hostedInputSelected, ChannelState& channel,
                                        ChannelState& hosted, Property<bool>& hostedDeviceHasProcessing,
                                        Property<bool>& fixedHighPass)
    : HighPassControlsBase (channel, hosted, fixedHighPass),
      currentChannelIndex (tree, { ConsoleIds::SYSTEM }, ConsoleIds::systemChannelSelected, 0),
      rule (hostedDeviceHasProcessing, hostedInputSelected)
{
    currentChannelIndex.addListener (this);
    start (rule);
    rule.whenChanged ([this] { reattach(); });
    refreshEnabled();
}

HighPassControlsVL::~HighPassControlsVL()
{
    currentChannelIndex.removeListener (this);
}

void HighPassControlsVL::syncPropertyChanged (SyncPropertyBase<int>* property)
{
    if (property == &currentChannelIndex && currentChannelIndex.getValue() >= 0)
        reattach();
}

void HighPassControlsVL::reattach()
{
    connectToChannel();
    refreshEnabled();
}

HighPassControlsPK::HighPassControlsPK (Property<int>& sourceType, ChannelState& channel, ChannelState& hosted,
                                        Property<bool>& fixedHighPass)
    : HighPassControlsBase (channel, hosted, fixedHighPass),
      rule (sourceType)
{
    start (rule);
    rule.whenChanged ([this] {
        connectToChannel();
        refreshEnabled();
    });
    refreshEnabled();
}
