#include "console/pads/PadEffectSwitches.h"

#include "console/processors/EffectFace.h"
#include "resources/VelmaroResources.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/DeviceConfigButton.h"

#include <array>

namespace
{
    struct EffectSwitchLook
    {
        const char* caption;
        const char* icon;
        float width, height;
    };

    // The megaphone's icon is the megaphone editor's own illustration.
    constexpr std::array<EffectSwitchLook, PadEffectSwitches::count> effectSwitchLooks { {
        { "Reverb", "pads/effect-reverb.svg", 33.0f, 26.0f },
        { "Echo", "pads/effect-echo.svg", 31.0f, 23.0f },
        { "Megaphone", nullptr, 24.0f, 21.0f },
        { "Robot", "pads/effect-robot.svg", 27.0f, 29.0f },
        { "Disguise", "pads/effect-disguise.svg", 33.0f, 22.0f },
        { "Pitch", "pads/effect-pitch.svg", 31.0f, 21.0f },
    } };

    constexpr std::array<EffectSwitchLook, 4> inputSwitchLooks { {
        { nullptr, "pads/input-1.svg", 26.0f, 19.0f },
        { nullptr, "pads/input-2.svg", 30.0f, 20.0f },
        { nullptr, "pads/input-3.svg", 30.0f, 20.0f },
        { nullptr, "pads/input-4.svg", 30.0f, 19.0f },
    } };

    const EffectSwitchLook& effectSwitchLook (int effectIndex)
    {
        return effectSwitchLooks[(size_t) juce::jlimit (0, PadEffectSwitches::count - 1, effectIndex)];
    }
}

namespace PadEffectSwitches
{
    const char* captionOf (int effectIndex) { return effectSwitchLook (effectIndex).caption; }

    SyncProperty<bool>& onOffOf (VlSyncEffects::EffectsParameters<0>& set, int effectIndex)
    {
        switch (effectIndex)
        {
            case 0: return set.reverb.on;
            case 1: return set.echo.on;
            case 2: return set.distortion.distortionOn;
            case robot: return set.robot.robotOn;
            case disguise: return set.voiceDisguise.voiceDisguiseOn;
            default: jassert (effectIndex == pitchShift); return set.pitchShift.pitchShiftOn;
        }
    }

    void setUp (DeviceConfigButton& button, int effectIndex, int inactiveColour)
    {
        const auto& look = effectSwitchLook (effectIndex);
        button.setActiveColour (getColour (105));
        button.setInactiveColour (getColour (inactiveColour));
        button.setIcon (look.icon != nullptr ? VelmaroResources::createDrawable (look.icon) : EffectArtwork::load ("megaphone"), look.width,
                        look.height);
        button.setDescription (juce::translate (look.caption));
    }

    void setUpInput (DeviceConfigButton& button, int input)
    {
        const auto& look = inputSwitchLooks[(size_t) juce::jlimit (0, 3, input)];
        button.setActiveColour (getColour (105));
        button.setInactiveColour (getColour (2));
        button.setIcon (VelmaroResources::createDrawable (look.icon), look.width, look.height);
        button.setDescription (juce::translate ("Input") + " " + juce::String (input + 1) + " " + juce::translate ("effects"));
    }
}
