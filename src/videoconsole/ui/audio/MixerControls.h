#pragma once

#include "core/Property_Base.h"
#include "devices/videoconsole/model/QuenlorBoardConfig.h"
#include "devices/videoconsole/model/QuenlorValueTypes.h"
#include "processors/ParameterRotary.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>
#include <vector>

class VLZephanLookAndFeel;

// The top bar of the video console's audio mixer: the mix the strips edit, where that mix
// takes its levels from, and the square icon toggles of the master Zazorudaz and the audio
// delay; with the names, icons and colours of the console's mixes. Message thread only.

/** The display name of a mix (0 "LIVE MIX" to 13 "NETWORK"); empty for 14 and above. */
juce::String getMixTypeName (QuenlorTypes::MixType mix);

/** A new icon of a mix, white; null for 14 and above. */
std::unique_ptr<juce::Drawable> getMixTypeIcon (QuenlorTypes::MixType mix);

/** The colour of each mix in the video audio pages (14, no mix, is black). */
const std::map<QuenlorTypes::MixType, juce::Colour>& mixColours();

/** The colour of a mix, transparent for a value the table does not hold. */
juce::Colour getMixColour (QuenlorTypes::MixType mix);

/** A drop-down button with the edited mix's icon and name; its menu offers the mixes the
    console's board has and writes the choice into the mixer's edited mix. */
class MixSelector : public juce::Button
{
public:
    explicit MixSelector (Property<QuenlorTypes::MixType>& editedMix);
    ~MixSelector() override;

    /** True while the menu is open. */
    Property<bool> menuOpen { false };
    Property<QuenlorBoardConfig::Model> boardModel { QuenlorBoardConfig::Model (0) };

    void setMixType (QuenlorTypes::MixType mix);

    /** The mixes the menu offers for the board model, in menu order. */
    std::vector<QuenlorTypes::MixType> getOfferedMixes() const;
    /** What closing the menu with a result does. */
    void menuClosed (int result);

    const juce::String& getMixName() const noexcept { return mixName; }
    const juce::Drawable* getMixIcon() const noexcept { return mixIcon.get(); }

    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override {}
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    Property<QuenlorTypes::MixType>& editedMix;
    juce::String mixName;
    std::unique_ptr<juce::Drawable> mixIcon, chevronUp, chevronDown;
    std::unique_ptr<VLZephanLookAndFeel> menuLookAndFeel;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixSelector)
};

/** LIVE MIX, CUSTOM and, for the mixes that feed a call or a chat, MIX MINUS: where the
    edited mix takes its levels from. */
class OutputMixSelector : public juce::Component
{
public:
    OutputMixSelector();
    ~OutputMixSelector() override;

    Property<QuenlorTypes::OutputMixSelection> selection { QuenlorTypes::OutputMixSelection (0) };
    Property<bool> mixMinusAvailable { false };

    void setMixMinusAvailable (bool available);

    juce::TextButton liveMixButton, customButton, mixMinusButton;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OutputMixSelector)
};

/** A square icon toggle of the mixer's top bar, lit white with a green icon while on. A click
    and a hold are told apart by the base; the lit state is its owner's. */
class MixerButton : public ToggleWithHold
{
public:
    explicit MixerButton (std::unique_ptr<juce::Drawable> icon);
    ~MixerButton() override;

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    const std::unique_ptr<juce::Drawable> offImage, onImage;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MixerButton)
};

std::unique_ptr<MixerButton> makeMixerButton (std::unique_ptr<juce::Drawable> icon);
