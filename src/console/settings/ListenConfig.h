#pragma once

#include "model/SystemAndOutputProperties.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The listen page of the device configuration: where the console's solo listen takes the
    channel, before the fader or after it. Two large buttons left and right, the diagram of the
    chosen path above them and a green tile between them; the console's "outputPrefader" is
    the only state. Message thread only. */
class ListenConfig : public juce::Component,
                     private SyncPropertyBase<bool>::Listener
{
public:
    /** One choice: its caption and explanation, full white while selected, faded otherwise. */
    class PrePostButton : public juce::Button
    {
    public:
        /** 1: pre-fader, 2: after the fader. */
        explicit PrePostButton (int type);

        void setSelected (bool selected);
        bool isSelectedChoice() const noexcept { return selected; }

        void resized() override;
        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        const int type;
        juce::Label caption;
        juce::String explanation;
        juce::Rectangle<int> explanationArea;
        juce::Colour explanationColour;

    private:
        bool selected = false;
    };

    explicit ListenConfig (DeviceStateProperties& deviceState);
    ~ListenConfig() override;

    /** True while the pre-fader diagram is shown. */
    bool showsPrefaderDiagram() const noexcept { return prefaderShown; }

    void paint (juce::Graphics&) override;
    void resized() override;

    PrePostButton preFaderButton { 1 }, afterFaderButton { 2 };
    juce::Rectangle<int> diagramArea, tileArea;

private:
    void syncPropertyChanged (SyncPropertyBase<bool>*) override;
    void showChoice();

    DeviceStateProperties& deviceState;
    std::unique_ptr<juce::Drawable> diagram, tileIcon;
    bool prefaderShown = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ListenConfig)
};
