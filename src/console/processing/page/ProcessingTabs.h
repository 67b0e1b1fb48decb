#pragma once

#include "core/Property_Base.h"
#include "model/ConsoleTypes.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** The view of the console channel processing page: its processing knobs or list, its
    effects, its presets, or the calling host control of a calling channel. */
enum SrcProcMode : int
{
    srcProcProcessing = 0,
    srcProcEffects = 1,
    srcProcPresets = 2,
    srcProcRinglo = 3
};

/** The gradient colours of the page's hand-drawn buttons: theme colour 121 darkened by 0.2
    over theme colour 122, both darkened by 0.4 more while held down. */
juce::ColourGradient processingButtonGradient (juce::Rectangle<float> area, bool down, bool darkenTop = true);

/** A tab of the processing page: a hand-drawn outline whose `style` picks the rounded corners
    (0 both top, 1 top-left, 2 top-right, 3 both bottom, 4 bottom-left, 5 bottom-right; any
    other value draws none) and a label with its text. */
class BasicTabBase : public juce::Button
{
public:
    explicit BasicTabBase (const juce::String& tabText);
    ~BasicTabBase() override;

    virtual void updateState() = 0;

    int style = 1;
    bool selected = false;

    juce::Label& getLabel() noexcept { return label; }
    juce::Path makeOutline() const;

    void resized() override;
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

protected:
    juce::Label label;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BasicTabBase)
};

/** A tab that follows the page's mode: selected while the mode is its kind. */
class BasicTab : public BasicTabBase
{
public:
    BasicTab (int kind, Property<SrcProcMode>& viewMode);
    ~BasicTab() override;

    /** "Processing", "Effects", "Presets", "Ringlo" for kinds 0 to 3; empty otherwise. */
    static juce::String textFor (int kind);

    void updateState() override;

    const int kind;

protected:
    void applySelection (bool isSelected);

    Property<SrcProcMode>& viewMode;
    sigslot::scoped_connection modeConnection;
};

/** The processing tab: alone over the whole top strip for sources 7 to 15 (11 excepted), never
    drawn selected then; its corners follow its neighbour (a calling tab on its left for 16 to
    18, an effects tab on its right otherwise). */
class ProcessingTab : public BasicTab
{
public:
    ProcessingTab (Property<SrcProcMode>& viewMode, Property<InputSourceType>& inputSourceType);
    ~ProcessingTab() override;

    void updateState() override;

private:
    Property<InputSourceType>& inputSourceType;
    sigslot::scoped_connection sourceConnection;
};

/** The presets tab: "Presets", or a back arrow while the presets are shown. */
class PresetsTab : public BasicTab
{
public:
    explicit PresetsTab (Property<SrcProcMode>& viewMode);
    ~PresetsTab() override;

    void updateState() override;
    void resized() override;
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    juce::Rectangle<int> getIconArea() const noexcept { return iconArea; }

private:
    std::unique_ptr<juce::Drawable> backArrow;
    juce::Rectangle<int> iconArea;
};

class RingloTab : public BasicTab
{
public:
    explicit RingloTab (Property<SrcProcMode>& viewMode);
};

/** A link at the bottom of the page (both bottom corners rounded). */
class GoToTab : public BasicTabBase
{
public:
    explicit GoToTab (const juce::String& linkText);
    void updateState() override {}
};

//==============================================================================
/** The plus button that saves the channel's processing as a new preset. */
class AddPresetButton : public juce::Button
{
public:
    AddPresetButton();
    ~AddPresetButton() override;

    juce::Rectangle<int> getIconArea() const noexcept { return iconArea; }

    void resized() override;
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    std::unique_ptr<juce::Drawable> plus;
    juce::Rectangle<int> iconArea;
    juce::Path outline;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AddPresetButton)
};

//==============================================================================
/** The switch that bypasses a channel's processing: `active` is true while processing runs;
    a click inverts it. The owner binds `active` to a record. */
class ProcessingBypassButton : public juce::Component,
                               protected juce::Button::Listener
{
public:
    ProcessingBypassButton();
    ~ProcessingBypassButton() override;

    Property<bool> active { false };

    juce::Button& getSwitch() noexcept;
    juce::Label& getLabel() noexcept { return label; }

    void resized() override;

protected:
    void buttonClicked (juce::Button*) override;

private:
    void onActiveChanged (bool value);

    juce::Label label;
    std::unique_ptr<class DeviceConfigButton> onOff;
    sigslot::scoped_connection activeConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProcessingBypassButton)
};

/** The console form: a press on it tells the channel dialog. */
class ProcessingBypassButtonVL : public ProcessingBypassButton
{
public:
    explicit ProcessingBypassButtonVL (sigslot::signal_st<>& pressed);
    ~ProcessingBypassButtonVL() override;

    void mouseDown (const juce::MouseEvent&) override;

private:
    sigslot::signal_st<>& pressed;
};

//==============================================================================
/** The basic/advanced switch: "Advanced" with a lamp showing the flag. Its clicks go to the
    owner, which decides what they change. */
class AdvancedToggleButton : public juce::Button
{
public:
    explicit AdvancedToggleButton (Property<bool>& flag);
    ~AdvancedToggleButton() override;

    juce::Rectangle<int> getTextArea() const noexcept { return textArea; }
    juce::Rectangle<int> getIndicatorArea() const noexcept { return indicatorArea; }
    juce::Colour getIndicatorColour() const noexcept { return indicatorColour; }

    void resized() override;
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

protected:
    bool roundBottomLeft = true;

private:
    void onAdvancedStateChanged (bool on);

    static constexpr float textPointHeight = 15.0f;

    juce::Rectangle<int> textArea, indicatorArea;
    juce::Path outline;
    juce::Colour indicatorColour;
    sigslot::scoped_connection flagConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AdvancedToggleButton)
};

/** The console form, whose bottom-left corner stays square beside the presets tab. */
class AdvancedToggleButtonVL : public AdvancedToggleButton
{
public:
    explicit AdvancedToggleButtonVL (Property<bool>& flag);
};

//==============================================================================
/** The name tag shown beside a hovered processor row, optionally with a small word mark
    above the text. The owner sets its colours and places it. */
class BubbleTag : public juce::BubbleComponent
{
public:
    BubbleTag (const juce::String& text, bool showsMark);
    ~BubbleTag() override;

    const juce::String& getText() const noexcept { return text; }
    bool hasMark() const noexcept { return showsMark; }
    juce::Rectangle<int> getMarkArea() const noexcept { return markArea; }
    juce::Rectangle<int> getTextImageArea() const noexcept { return textImageArea; }

    void getContentSize (int& width, int& height) override;
    void paintContent (juce::Graphics&, int width, int height) override;
    void resized() override;

private:
    const juce::String text;
    const bool showsMark;
    juce::Label label;
    std::unique_ptr<juce::Drawable> mark;
    juce::Rectangle<int> markArea;
    juce::Image textImage;
    juce::Rectangle<int> textImageArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BubbleTag)
};
