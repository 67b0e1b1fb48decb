#include "console/settings/RoutingTables.h"

#include "console/setup/AudioSetupArtwork.h"
#include "ui/toolkit/pictures/Icons.h"
#include "ui/toolkit/theme/ColourTheme.h"

namespace Routing
{
    namespace
    {
        constexpr const char* mixLabels[numMixes] { "Headphones 1 Mix", "Headphones 2 Mix", "Headphones 3 Mix", "Headphones 4 Mix",
                                                    "Monitor Mix", "Record Mix", "Bluetooth Mix", "USB 1 Main Mix",
                                                    "USB 1 Comms Mix", "USB 2 Main Mix", "Ringlo 1 Mix", "Ringlo 2 Mix",
                                                    "Ringlo 3 Mix" };

        constexpr const char* sourceLabels[] { "Combo 1", "Combo 2", "Combo 3", "Combo 4", "Stereo 1 and 2",
                                               "Stereo 2 and 3", "Stereo 3 and 4", "USB 1 Main", "USB 1 Comms", "USB 2 Main",
                                               "Bluetooth", "Soundpads", "VL Game", "VL Music", "VL Virtual A",
                                               "VL Virtual B", "Ringlo 1", "Ringlo 2", "Ringlo 3" };

        static_assert (std::size (sourceLabels) == numSources);

        /** Places a small badge in the bottom-right corner of an icon, over it. */
        std::unique_ptr<juce::Drawable> withBadge (std::unique_ptr<juce::Drawable> icon, std::unique_ptr<juce::Drawable> badge)
        {
            if (icon == nullptr || badge == nullptr)
                return icon;

            const auto area = icon->getDrawableBounds();
            const auto badgeArea = badge->getDrawableBounds();
            const auto scale = area.getHeight() * 0.5f / juce::jmax (1.0f, badgeArea.getHeight());
            const auto target = juce::Rectangle<float> (badgeArea.getWidth() * scale, badgeArea.getHeight() * scale)
                                    .withPosition (area.getRight() - badgeArea.getWidth() * scale * 0.6f,
                                                   area.getBottom() - badgeArea.getHeight() * scale);

            auto composite = std::make_unique<juce::DrawableComposite>();
            badge->setTransformToFit (target, juce::RectanglePlacement::centred);
            composite->addAndMakeVisible (icon.release());
            composite->addAndMakeVisible (badge.release());
            composite->resetBoundingBoxToContentArea();
            return composite;
        }
    }

    juce::String mixLabel (int mix)
    {
        return mix >= 0 && mix < numMixes ? mixLabels[mix] : "";
    }

    juce::String mixDescription (int mix, int mode)
    {
        auto text = [] (const char* destination) {
            return juce::translate ("All channels will be included in the " + juce::String (destination) + " output.");
        };

        if (mode == 0)
        {
            if (mix >= 0 && mix <= 3)
                return text ("Headphone");

            switch (mix)
            {
                case 4: return text ("Monitor");
                case 5: return text ("Recording");
                case 6: return text ("Bluetooth");
                case 7: return text ("USB Main (Stereo)");
                case 8: return text ("USB Chat");
                case 9: return text ("USB Secondary");
                case 10:
                case 11:
                case 12: return text ("SIP");
                default: return {};
            }
        }

        if (mode == 1)
        {
            switch (mix)
            {
                case 6: return juce::translate ("Bluetooth input will not be included in the Bluetooth output.");
                case 7: return juce::translate ("USB Main input will not be included in the USB Main (Stereo) output.");
                case 8: return juce::translate ("USB Chat input will not be included in the USB Chat output.");
                case 9: return juce::translate ("USB Secondary input will not be included in the USB Secondary output.");
                case 10:
                case 11:
                case 12: return juce::translate ("The SIP input audio will not be included in the SIP output.");
                default: return {};
            }
        }

        return {};
    }

    juce::String sourceLabel (int source)
    {
        const auto label = source >= 0 && source < numSources ? juce::translate (sourceLabels[source]) : juce::String();
        return label + " ";
    }

    std::unique_ptr<juce::Drawable> sourceIcon (int source, int mode, bool combo3IsHeadset)
    {
        // A negative mode comes only from a confused console: there is no picture for it.
        if (source < 0 || source >= numSources || mode < 0)
            return nullptr;

        if (mode == 3)
            return AudioSetupArtwork::inputTypeIcon (3);

        if (source <= 6)
        {
            if (mode > 3)
                return nullptr;

            if (source == 2 && combo3IsHeadset)
                return AudioSetupArtwork::headset();

            auto icon = AudioSetupArtwork::inputTypeIcon (mode);

            if (source <= 3)
                return withBadge (std::move (icon), AudioSetupArtwork::badge (source + 1));

            return withBadge (std::move (icon), loadIcon ("setup/pair-badge-" + juce::String (source - 3) + ".svg"));
        }

        auto icon = AudioSetupArtwork::sourceIcon (source);

        if (icon != nullptr && source == 11)
            icon->replaceColour (getColour (0), getColour (1));

        return icon;
    }

    std::unique_ptr<juce::Drawable> mixIcon (int mix)
    {
        if (mix < 0 || mix >= numMixes)
            return std::make_unique<juce::DrawableComposite>();

        return loadIcon ("settings/mix-" + juce::String (mix + 1) + ".svg");
    }

    std::unique_ptr<juce::Drawable> linkIcon (LinkState state)
    {
        switch (state)
        {
            case LinkState::disabled: return loadIcon ("settings/link-disabled.svg");
            case LinkState::linked: return loadIcon ("settings/link-linked.svg");
            case LinkState::unlinked:
            default: return loadIcon ("settings/link-unlinked.svg");
        }
    }

    std::unique_ptr<juce::Drawable> warningIcon()
    {
        return AudioSetupArtwork::warningSign();
    }
}
