#pragma once

#include "core/Property_Base.h"
#include "model/ConsoleTypes.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <utility>
#include <vector>

class ColouredDrawableButton;

// The small controls of the video console's source page: the combo inputs' type list, the
// gain display with its minus and plus buttons, and the outlined buttons that join two mono
// sources into their stereo pair or split it. Each holds only its own observables; the page
// connects them to the console's model. Message thread only.

/** The untranslated name of a combo input type (0 "Line-in" to 11 "Wireless"); empty for
    any other value. Types 2 to 10 are the microphone types. */
juce::String getInputComboTypeName (int type);

/** A drop-down list of the combo inputs' types. Writing `type` selects it without calling
    back; a choice in the list sets `type`. */
class InputComboTypeSelector : public juce::Component,
                               public juce::ComboBox::Listener
{
public:
    InputComboTypeSelector();
    ~InputComboTypeSelector() override;

    Property<InputComboType> type { InputComboType (0) };
    /** The list offers the types 0 to maxType. */
    Property<int> maxType { 10 };

    /** Fills the list with the types 0 to lastType that have a name, then selects `type`. */
    void populate (int lastType);

    juce::ComboBox& getBox() noexcept { return box; }

    void resized() override;
    void comboBoxChanged (juce::ComboBox*) override;

private:
    juce::ComboBox box;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InputComboTypeSelector)
};

/** "GAIN": the value of `gain` + `offset` in dB in a black box, between a minus and a plus
    button that step `gain` by one within `range` (holding one repeats it). */
class InputLevelPanel : public juce::Component,
                        public juce::Button::Listener
{
public:
    /** keepOpen is raised while the buttons are enabled or disabled: that may move the
        keyboard focus, which must not close the window the panel sits in. */
    explicit InputLevelPanel (Property<bool>& keepOpen);
    ~InputLevelPanel() override;

    Property<int> gain { 0 };
    Property<int> offset { 0 };
    /** Minimum and maximum of `gain`. */
    Property<std::pair<int, int>> range { { 0, 0 } };

    ColouredDrawableButton& getMinusButton() noexcept { return *minusButton; }
    ColouredDrawableButton& getPlusButton() noexcept { return *plusButton; }

    /** The text shown in the box. */
    juce::String getDisplayedText() const { return juce::String (gain.get() + offset.get()); }

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

private:
    void refresh();

    Property<bool>& keepOpen;
    std::unique_ptr<ColouredDrawableButton> minusButton, plusButton;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InputLevelPanel)
};

/** The outlined button with a chain icon and a caption followed by `suffix`; drawn in its
    colour, grey while disabled, darker while pressed. */
class VLZephanLinkButtonBase : public juce::Button
{
public:
    ~VLZephanLinkButtonBase() override;

    /** Appended to the caption (" 1-2", " HDMI"). */
    Property<juce::String> suffix;

    /** The colour everything is drawn in for the present state. */
    juce::Colour getCurrentColour (bool down) const;
    /** The translated caption with the suffix. */
    juce::String getText() const;
    const juce::Drawable* getIcon() const noexcept { return icon.get(); }

    void enablementChanged() override;
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    static constexpr juce::uint32 disabledColour = 0x80808080;

protected:
    VLZephanLinkButtonBase (const char* caption, juce::Colour baseColour, const char* iconResource);

private:
    bool isEffectivelyEnabled() const;
    void loadIcon();

    const juce::String caption;
    const juce::Colour baseColour;
    const juce::String iconResource;
    std::unique_ptr<juce::Drawable> icon;
    sigslot::scoped_connection suffixConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VLZephanLinkButtonBase)
};

/** "LINK": joins a mono source to its stereo pair. */
class VLZephanLinkButton final : public VLZephanLinkButtonBase
{
public:
    static constexpr juce::uint32 colour = 0xff3e8bff;
    VLZephanLinkButton();
};

/** "UNLINK": splits a stereo pair into its mono sources. */
class VLZephanUnlinkButton final : public VLZephanLinkButtonBase
{
public:
    static constexpr juce::uint32 colour = 0xffff4747;
    VLZephanUnlinkButton();
};
