#include "videoconsole/ui/network/NetworkArtwork.h"

#include "resources/VelmaroResources.h"

namespace NetworkArtwork
{
    const char* signal (int elements)
    {
        static constexpr const char* names[] = { "network/signal-1.svg", "network/signal-2.svg", "network/signal-3.svg",
                                                 "network/signal-4.svg" };
        return names[juce::jlimit (1, 4, elements) - 1];
    }

    std::unique_ptr<juce::Drawable> recoloured (const char* name, juce::Colour colour)
    {
        auto d = VelmaroResources::createDrawable (name);

        if (d != nullptr)
            d->replaceColour (juce::Colours::black, colour);

        return d;
    }

    void drawCentred (juce::Graphics& g, const juce::Drawable* d, juce::Rectangle<float> box)
    {
        if (d != nullptr && ! box.isEmpty())
            d->drawWithin (g, box, juce::RectanglePlacement::centred, 1.0f);
    }

    void showRefusal (juce::Component& associated, const juce::String& message)
    {
        juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                          .withIconType (juce::MessageBoxIconType::NoIcon)
                                          .withMessage (message)
                                          .withButton (juce::translate ("Dismiss"))
                                          .withAssociatedComponent (&associated),
                                      nullptr);
    }
}
