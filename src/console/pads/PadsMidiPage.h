#pragma once

#include "console/pads/TriggerModeButton.h"
#include "core/Property_Base.h"
#include "model/SoundPads.h"
#include "model/SyncProperty.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

/** The editor of a MIDI pad: the message type (control change or note), its number, channel
    and on and off values, when it is sent, whether the pad latches, and the choice between
    the console's default message and this one.

    The page follows the selected pad; with no pad selected it keeps showing the last one and
    its buttons do nothing. A button writes only a change, and the controls show a value only
    once the pad reports it. The four number fields edit values of the page's own, which are
    written to the pad as they change. Message thread only. */
class PadsMidiPage : public juce::Component,
                     private juce::Button::Listener,
                     private SyncPropertyBase<VlSyncTypes::Pad::TriggerMode>::Listener,
                     private SyncPropertyBase<VlSyncTypes::Pad::TriggerSend>::Listener,
                     private SyncPropertyBase<VlSyncTypes::Pad::TriggerType>::Listener,
                     private SyncPropertyBase<bool>::Listener,
                     private SyncPropertyBase<int>::Listener
{
public:
    /** "Default" (false) or "Custom" (true), drawn as the trigger mode buttons are. */
    class CustomMidiButton : public TriggerModeButton
    {
    public:
        explicit CustomMidiButton (bool custom);
    };

    /** A button with a small title over a large value, outlined while it takes input. */
    class TitledButton : public juce::Button
    {
    public:
        void setActive (bool);
        bool isActive() const noexcept { return active; }
        const juce::Label& getTitle() const noexcept { return title; }
        const juce::Label& getValue() const noexcept { return value; }

        void resized() override;
        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    protected:
        /** The title takes 1 / titleShare of the height inside the inset. */
        TitledButton (const juce::String& titleText, float valuePoints, int inset, int titleShare);

        juce::Label title, value;

    private:
        const int inset, titleShare;
        bool active = false;
    };

    /** "Type": "CC" or "Note". */
    class TypeButton : public TitledButton
    {
    public:
        TypeButton();
        void setType (int type);
    };

    /** "Send": when the message goes, in the words of the trigger mode. */
    class SendButton : public TitledButton
    {
    public:
        SendButton();
        void setSend (int send, int triggerMode);

        /** The text of a send value in a trigger mode; empty outside 0 to 2. */
        static juce::String sendText (int send, int triggerMode);
    };

    /** A number field over a value it does not own: dragged up or down (one step per 4
        pixels after 5 of dead zone), one step per wheel notch, or typed after a double-click
        (decimal digits only). Every entry is held to [minimum, maximum]. */
    class MidiValueComp : public juce::Component,
                          private juce::Label::Listener
    {
    public:
        static constexpr int dragDeadZone = 5, pixelsPerStep = 4;

        MidiValueComp (const juce::String& titleText, Property<int>& value, int minimum, int maximum, bool titleFollowsType);
        ~MidiValueComp() override;

        void setActive (bool);
        bool isActive() const noexcept { return active; }
        /** Shows the number held to the field's range. */
        void setValueText (int);
        /** "Note" for a note, "Control" for a control change; only a field that follows the type. */
        void setTitleForType (int type);

        const juce::Label& getTitle() const noexcept { return titleLabel; }
        juce::Label& getValueLabel() noexcept { return valueLabel; }

        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
        void paint (juce::Graphics&) override;
        void resized() override;

    private:
        void labelTextChanged (juce::Label*) override;
        void updateDescription();
        void change (int newValue);

        Property<int>& value;
        const int minimum, maximum;
        const bool titleFollowsType;
        int dragStartValue = 0;
        bool active = false;
        juce::Label titleLabel, valueLabel;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiValueComp)
    };

    PadsMidiPage (VlSyncTypes::SoundPads& pads, Property<int>& selectedPadIndex);
    ~PadsMidiPage() override;

    /** Binds the pad of that index and shows it; -1 (or an index the array lacks) unbinds and
        leaves the controls as they are. */
    void setPad (int padIndex);

    const std::shared_ptr<VlSyncTypes::Pad>& getPad() const noexcept { return currentPad; }
    TriggerModeButton& getMomentaryButton() noexcept { return momentaryButton; }
    TriggerModeButton& getLatchingButton() noexcept { return latchingButton; }
    CustomMidiButton& getDefaultButton() noexcept { return defaultButton; }
    CustomMidiButton& getCustomButton() noexcept { return customButton; }
    SendButton& getSendButton() noexcept { return sendButton; }
    TypeButton& getTypeButton() noexcept { return typeButton; }
    MidiValueComp& getControlComp() noexcept { return controlComp; }
    MidiValueComp& getChannelComp() noexcept { return channelComp; }
    MidiValueComp& getOnComp() noexcept { return onComp; }
    MidiValueComp& getOffComp() noexcept { return offComp; }
    const juce::Label& getValuesLabel() const noexcept { return valuesLabel; }

    /** The values the four fields edit. */
    Property<int> controlValue { 0 }, channelValue { 1 }, onValue { 0 }, offValue { 0 };

    void resized() override;

private:
    /** One number field, the value it edits and the pad property that value goes to. */
    struct NumberField
    {
        MidiValueComp& comp;
        Property<int>& value;
        SyncProperty<int> VlSyncTypes::Pad::*property;
    };

    void buttonClicked (juce::Button*) override;
    void syncPropertyChanged (SyncPropertyBase<VlSyncTypes::Pad::TriggerMode>*) override;
    void syncPropertyChanged (SyncPropertyBase<VlSyncTypes::Pad::TriggerSend>*) override;
    void syncPropertyChanged (SyncPropertyBase<VlSyncTypes::Pad::TriggerType>*) override;
    void syncPropertyChanged (SyncPropertyBase<bool>*) override;
    void syncPropertyChanged (SyncPropertyBase<int>*) override;
    void releasePad();
    void showSend();
    void showNumber (const NumberField&);

    std::shared_ptr<VlSyncTypes::Pad> currentPad;
    VlSyncTypes::SoundPads& pads;
    Property<int>& selectedPadIndex;

    TriggerModeButton momentaryButton { VlSyncTypes::Pad::triggerModeMomentary }, latchingButton { VlSyncTypes::Pad::triggerModeLatching };
    CustomMidiButton defaultButton { false }, customButton { true };
    SendButton sendButton;
    TypeButton typeButton;
    MidiValueComp controlComp, channelComp, onComp, offComp;
    juce::Label valuesLabel;

    const std::array<NumberField, 4> numberFields;
    std::array<sigslot::scoped_connection, 4> forwarding;
    // True while the page shows a value the pad reported: that value is not written back.
    bool showingPadValue = false;
    sigslot::scoped_connection selectedPadConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PadsMidiPage)
};
