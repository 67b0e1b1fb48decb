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

    std::unique_ptr<juce::Drawable> microphoneType (int type)
    {
        static const char* const names[] { "line-in", "instrument", "dynamic", "condenser", "talvo", "sorvan",
                                           "venlor", "kv1", "kv1a", "dl44", "vx3c" };

        if (type < 0 || type > 10)
            return nullptr;

        return load ("microphones/mic-" + juce::String (names[type]));
    }

    std::unique_ptr<juce::Drawable> transmitter (int model)
    {
        // The product pictures of the transmitters; the EM-89 has none of its own there.
        static const char* const devicePictures[] { "wlumo2-tx", "wsarn-tx", "wpeska-tx", "quillet", "wlumo-tx", "zorvlink2-tx" };

        // No transmitter, model 7 and models this application does not know all get the
        // generic drawing.
        if (model < 0 || model > 6)
            return load ("microphones/tx-generic");

        if (model == 6)
            return load ("microphones/tx-em89-lumo");

        if (auto drawable = VelmaroResources::createDrawable ("pictures/devices/" + juce::String (devicePictures[model]) + ".svg"))
            return drawable;

        jassertfalse;
        return load ("microphones/tx-generic");
    }

    std::unique_ptr<juce::Drawable> signalIcon (int elements)
    {
        if (elements < 1 || elements > 4)
            return nullptr;

        return load ("signal-" + juce::String (elements));
    }

    std::unique_ptr<juce::Drawable> muteIcon() { return load ("mute"); }
    std::unique_ptr<juce::Drawable> usbSymbol() { return load ("usb-symbol"); }
    std::unique_ptr<juce::Drawable> bluetoothSymbol() { return load ("bluetooth-symbol"); }
    std::unique_ptr<juce::Drawable> talvoUsb() { return load ("talvo-usb"); }
    std::unique_ptr<juce::Drawable> gear() { return load ("gear"); }
    std::unique_ptr<juce::Drawable> cross() { return load ("cross"); }
    std::unique_ptr<juce::Drawable> colourWheel() { return load ("colour-wheel"); }
    std::unique_ptr<juce::Drawable> chainLink() { return load ("chain-link"); }
    std::unique_ptr<juce::Drawable> warningSign() { return load ("warning"); }
}
