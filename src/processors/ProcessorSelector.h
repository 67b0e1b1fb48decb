#pragma once

#include "processors/ChannelProcessorType.h"
#include "core/Property_Base.h"
#include "model/SyncProperty.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The strip on top of the processor page: the shown processor's name between two arrows that
    step the host's selected processor, wrapping at both ends. The variants decide when the
    arrows show: never while the page works on the hosted device's record. Message thread only. */
class AphexProcessorSelectorBase : public juce::Component
{
public:
    /** One arrow: a triangle filling the button, darker while held down. */
    class IncrementButton final : public juce::Button
    {
    public:
        explicit IncrementButton (bool pointsRight);

        void resized() override;
        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        const bool pointsRight;
        juce::Path arrow;
    };

    explicit AphexProcessorSelectorBase (Property<ChannelProcessorType>& selectedProcessor);
    ~AphexProcessorSelectorBase() override;

    /** The shown name of a processor; empty outside 0 to 6. */
    static juce::String processorName (int processor);

    /** Shows the name of the processor (a value outside 0 to 6 keeps the old name). */
    void updateName (ChannelProcessorType processor);

    void paint (juce::Graphics&) override;
    void resized() override;

    Property<ChannelProcessorType>& selectedProcessor;
    IncrementButton previousButton { false };
    IncrementButton nextButton { true };
    juce::Label nameLabel;

protected:
    void showArrows (bool shown);

private:
    sigslot::scoped_connection selectedConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AphexProcessorSelectorBase)
};

/** The main and compact consoles: no arrows while the hosted device with processing of its own
    is the current channel's input. Refreshes on the two flags and on every channel change. */
class AphexProcessorSelectorVL final : public AphexProcessorSelectorBase,
                                       private SyncPropertyBase<int>::Listener
{
public:
    AphexProcessorSelectorVL (Property<ChannelProcessorType>& selectedProcessor, SyncTree* tree,
                              Property<bool>& hostedDeviceHasProcessing, Property<bool>& hostedInputSelected);
    ~AphexProcessorSelectorVL() override;

    Property<bool>& hostedDeviceHasProcessing;
    Property<bool>& hostedInputSelected;
    /** The console's selected channel ("systemChannelSelected"); -1: none. */
    SyncProperty<int> currentChannelIndex;

private:
    void syncPropertyChanged (SyncPropertyBase<int>* property) override;
    void refreshArrows();

    sigslot::scoped_connection processingConnection, inputConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AphexProcessorSelectorVL)
};

/** The streamer console: no arrows while the configured channel's source is the hosted USB
    input. Both show until the source type first changes. */
class AphexProcessorSelectorPK final : public AphexProcessorSelectorBase
{
public:
    AphexProcessorSelectorPK (Property<ChannelProcessorType>& selectedProcessor, Property<int>& sourceType);

    Property<int>& sourceType;

private:
    sigslot::scoped_connection sourceConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AphexProcessorSelectorPK)
};
