#pragma once

#include "model/EffectsParameters.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class DeviceConfigButton;

/** The six voice effects of an effect pad as the chooser and the effect pad page show them:
    a round button per effect, in the order reverb, echo, megaphone, robot, disguise, pitch
    shift, which is also the order of the selected-effect values 0 to 5. */
namespace PadEffectSwitches
{
    inline constexpr int count = 6;
    /** The selected-effect value of no effect: the chooser is hidden. */
    inline constexpr int none = 6;
    inline constexpr int robot = 3, disguise = 4, pitchShift = 5;

    /** "Reverb", "Echo", "Megaphone", "Robot", "Disguise", "Pitch" (untranslated). */
    const char* captionOf (int effectIndex);

    /** The effect's on/off flag in a pad's set. */
    SyncProperty<bool>& onOffOf (VlSyncEffects::EffectsParameters<0>&, int effectIndex);

    /** Robot, voice disguise and pitch shift exclude one another. */
    inline bool isExclusive (int effectIndex) noexcept { return effectIndex >= robot && effectIndex <= pitchShift; }

    /** Gives the button the effect's icon at its drawing size, its translated caption as
        description, and the lit and dark colours (theme colour 105 and the one given). */
    void setUp (DeviceConfigButton&, int effectIndex, int inactiveColour);

    /** Gives the button the icon of the input number (0 to 3 for inputs 1 to 4) at its drawing
        size, the lit and dark colours (105 and 2), and "Input n effects" as description. */
    void setUpInput (DeviceConfigButton&, int input);
}
