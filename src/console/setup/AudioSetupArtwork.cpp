#include "console/setup/AudioSetupArtwork.h"

#include "resources/VelmaroResources.h"

namespace AudioSetupArtwork
{
    namespace
    {
        std::unique_ptr<juce::Drawable> load (const juce::String& name)
        {
            if (auto drawable = VelmaroResources::createDrawable ("setup/" + name + ".svg"))
                return drawable;

            jassertfalse;
            return std::make_unique<juce::DrawableComposite>();
        }
    }

    std::unique_ptr<juce::Drawable> inputCard (int input)
    {
        if (input < 0 || input > 3)
            return nullptr;

        return load ("input-" + juce::String (input + 1));
    }

    std::unique_ptr<juce::Drawable> badge (int number)
    {
        if (number < 1 || number > 4)
            return nullptr;

        return load ("badge-" + juce::String (number));
    }

    std::unique_ptr<juce::Drawable> inputTypeIcon (int inputType)
    {
        static const char* const names[] { "type-microphone", "type-instrument", "type-line", "type-wireless" };

        if (inputType < 0 || inputType > 3)
            return nullptr;

        return load (names[inputType]);
    }

    std::unique_ptr<juce::Drawable> sourceIcon (int sourceType)
    {
        static const char* const names[] { "usb-1", "chat", "usb-2", "bluetooth", "sound-pads", "game",
                                           "music", "letter-a", "letter-b", "call-1", "call-2", "call-3" };

        if (sourceType < 7 || sourceType > 18)
            return nullptr;

        return load (names[sourceType - 7]);
    }

    std::unique_ptr<juce::Drawable> headset() { return load ("headset"); }

    std::unique_ptr<juce::Drawable> whiteHeadset()
    {
        auto drawable = headset();
        drawable->replaceColour (juce::Colours::black, juce::Colours::white);
        return drawable;
    }

    std::unique_ptr<juce::Drawable> instrumentPlug() { return load ("instrument-plug"); }
    std::unique_ptr<juce::Drawable> gear() { return load ("gear"); }
    std::unique_ptr<juce::Drawable> cross() { return load ("cross"); }
    std::unique_ptr<juce::Drawable> colourWheel() { return load ("colour-wheel"); }
    std::unique_ptr<juce::Drawable> chainLink() { return load ("chain-link"); }
    std::unique_ptr<juce::Drawable> warningSign() { return load ("warning"); }
}
