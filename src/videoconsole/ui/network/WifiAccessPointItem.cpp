#include "videoconsole/ui/network/WifiAccessPointItem.h"

#include "resources/VelmaroResources.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "videoconsole/ui/network/NetworkArtwork.h"

WifiAccessPointItem::WifiAccessPointItem (const WifiAccessPoint& ap)
    : juce::Button ({}),
      ssid (ap.ssid),
      connected (ap.connected),
      secured (ap.secured),
      signal (ap.signal),
      level (signalLevelFor (ap.signal))
{
    if (secured)
        lockIcon = VelmaroResources::createDrawable (NetworkArtwork::lock);

    if (level.elements > 0)
        signalIcon = VelmaroResources::createDrawable (NetworkArtwork::signal (level.elements));
}

WifiAccessPointItem::~WifiAccessPointItem() = default;

WifiAccessPointItem::SignalLevel WifiAccessPointItem::signalLevelFor (float s) noexcept
{
    if (s == 0.0f)
        return { 0, 0.75f };

    if (s < 0.25f)
        return { 1, 0.75f };

    if (s < 0.5f)
        return { 2, 0.5f };

    if (s < 0.75f)
        return { 3, 0.25f };

    return { 4, 0.0f };
}

bool WifiAccessPointItem::compareAccessPoints (const WifiAccessPoint& a, const WifiAccessPoint& b)
{
    if (a.connected != b.connected)
        return a.connected;

    if (a.signal != b.signal)
        return a.signal > b.signal;

    return a.ssid.compare (b.ssid) < 0;
}

juce::Rectangle<float> WifiAccessPointItem::signalBox (juce::Rectangle<float> row, float inset) noexcept
{
    const auto band = juce::Rectangle<float> (row.getRight() - 9.0f - 19.0f, row.getCentreY() - 7.0f, 19.0f, 14.0f);
    const auto lowered = inset * 14.0f;
    return band.withTrimmedTop (lowered);
}

void WifiAccessPointItem::paintButton (juce::Graphics& g, bool, bool)
{
    const auto bounds = getLocalBounds().toFloat();

    if (drawBackground)
    {
        g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xff2d2d2du), 0.0f, juce::Colour (0xff424242u), bounds.getHeight()));
        g.fillRoundedRectangle (bounds, 5.11f);
    }

    g.setColour (juce::Colours::white);
    g.setFont (getFontWithPointHeight (17.0f, false));
    g.drawText (ssid, bounds.withTrimmedLeft (20.0f), justification, true);

    if (signalIcon != nullptr)
        NetworkArtwork::drawCentred (g, signalIcon.get(), signalBox (bounds, level.inset));

    if (lockIcon != nullptr)
        NetworkArtwork::drawCentred (g, lockIcon.get(), { bounds.getRight() - 53.0f, bounds.getCentreY() - 9.0f, 17.0f, 18.0f });
}
