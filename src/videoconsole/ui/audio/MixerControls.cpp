#include "videoconsole/ui/audio/MixerControls.h"

#include "resources/VelmaroResources.h"
#include "ui/toolkit/lookandfeel/CorvaneStyles.h"
#include "videoconsole/ui/kit/VLZephanLookAndFeel.h"
#include "videoconsole/ui/kit/VideoFonts.h"

#include <algorithm>
#include <array>

namespace MixerControlsParts
{
    struct MixEntry
    {
        const char* name;
        const char* icon;
        bool drawnBlack;
    };

    const std::array<MixEntry, 14>& mixEntries()
    {
        static const std::array<MixEntry, 14> entries { {
            { "LIVE MIX", "videoaudio/mix-live.svg", true },
            { "HEADPHONE 1", "videoaudio/mix-headphones.svg", false },
            { "HEADPHONE 2", "videoaudio/mix-headphones.svg", false },
            { "MONITOR", "videoaudio/mix-monitor.svg", false },
            { "RECORDING", "videoaudio/mix-recording.svg", false },
            { "BLUETOOTH", "videoaudio/mix-bluetooth.svg", true },
            { "USB 1", "videoaudio/mix-usb.svg", false },
            { "USB 1 CHAT", "videoaudio/mix-chat.svg", false },
            { "USB 2", "videoaudio/mix-usb.svg", false },
            { "USB 4", "videoaudio/mix-usb.svg", false },
            { "USB 5", "videoaudio/mix-usb.svg", false },
            { "HDMI A", "videoaudio/mix-hdmi.svg", true },
            { "HDMI B", "videoaudio/mix-hdmi.svg", true },
            { "NETWORK", "videoaudio/mix-network.svg", false },
        } };

        return entries;
    }

    std::unique_ptr<juce::Drawable> whiteFromBlack (const char* resource)
    {
        auto d = VelmaroResources::createDrawable (resource);

        if (d != nullptr)
            d->replaceColour (juce::Colours::black, juce::Colours::white);

        return d;
    }
}

juce::String getMixTypeName (QuenlorTypes::MixType mix)
{
    const auto& entries = MixerControlsParts::mixEntries();
    return juce::isPositiveAndBelow ((int) mix, (int) entries.size()) ? juce::String (entries[(size_t) mix].name) : juce::String();
}

std::unique_ptr<juce::Drawable> getMixTypeIcon (QuenlorTypes::MixType mix)
{
    const auto& entries = MixerControlsParts::mixEntries();

    if (! juce::isPositiveAndBelow ((int) mix, (int) entries.size()))
        return nullptr;

    const auto& e = entries[(size_t) mix];
    return e.drawnBlack ? MixerControlsParts::whiteFromBlack (e.icon) : VelmaroResources::createDrawable (e.icon);
}

const std::map<QuenlorTypes::MixType, juce::Colour>& mixColours()
{
    using M = QuenlorTypes::MixType;
    static const std::map<M, juce::Colour> colours {
        { M (0), juce::Colour (0xffec78ffu) },
        { M (1), juce::Colour (0xff1fef81u) },
        { M (2), juce::Colour (0xffffdf37u) },
        { M (3), juce::Colour (0xfffb4c41u) },
        { M (4), juce::Colour (0xffff0055u) },
        { M (5), juce::Colour (0xff1fd6efu) },
        { M (6), juce::Colour (0xff2f6fd0u) },
        { M (7), juce::Colour (0xff2f6fd0u) },
        { M (8), juce::Colour (0xff2f6fd0u) },
        { M (9), juce::Colour (0xff1fd6efu) },
        { M (10), juce::Colour (0xff1fd6efu) },
        { M (11), juce::Colour (0xff1fef81u) },
        { M (12), juce::Colour (0xff1fef81u) },
        { M (13), juce::Colour (0xff1fef81u) },
        { M (14), juce::Colour (0xff000000u) },
    };

    return colours;
}

juce::Colour getMixColour (QuenlorTypes::MixType mix)
{
    const auto& colours = mixColours();
    const auto found = colours.find (mix);
    return found != colours.end() ? found->second : juce::Colours::transparentBlack;
}

//==============================================================================
MixSelector::MixSelector (Property<QuenlorTypes::MixType>& mix)
    : juce::Button ({}),
      editedMix (mix),
      chevronUp (MixerControlsParts::whiteFromBlack ("videoaudio/chevron-up.svg")),
      chevronDown (MixerControlsParts::whiteFromBlack ("videoaudio/chevron-down.svg")),
      menuLookAndFeel (std::make_unique<VLZephanLookAndFeel>())
{
    connections.emplace_back (editedMix.changed.connect ([this] (QuenlorTypes::MixType m) { setMixType (m); }));
    setMixType (editedMix.get());

    connections.emplace_back (menuOpen.changed.connect ([this] (bool open) {
        if (! open)
            juce::PopupMenu::dismissAllActiveMenus();

        repaint();
    }));
}

MixSelector::~MixSelector() = default;

void MixSelector::setMixType (QuenlorTypes::MixType mix)
{
    mixIcon = getMixTypeIcon (mix);
    mixName = getMixTypeName (mix);
    repaint();
}

std::vector<QuenlorTypes::MixType> MixSelector::getOfferedMixes() const
{
    static constexpr std::array<int, 14> menuOrder { 0, 1, 2, 3, 11, 12, 4, 5, 6, 7, 8, 9, 10, 13 };
    const auto board = getVideoSourceIdTable (boardModel.get());
    const auto& ids = board.videoInputIds;
    std::vector<QuenlorTypes::MixType> offered;

    for (auto m : menuOrder)
    {
        if (m == 3 && ! board.hasMonitorOutput)
            continue;

        if (m == 12 && board.hdmiOutputCount < 2)
            continue;

        if (m == 10 && std::find (ids.begin(), ids.end(), 7) == ids.end())
            continue;

        offered.push_back (QuenlorTypes::MixType (m));
    }

    return offered;
}

void MixSelector::menuClosed (int result)
{
    if (result != 0)
        editedMix.set (QuenlorTypes::MixType (result - 1));

    menuOpen.set (false);
}

void MixSelector::mouseDown (const juce::MouseEvent&)
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (menuLookAndFeel.get());

    for (auto m : getOfferedMixes())
        menu.addItem ((int) m + 1, getMixTypeName (m), true, false, getMixTypeIcon (m));

    menuOpen.set (true);
    juce::Component::SafePointer<MixSelector> self (this);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this).withMinimumWidth (getWidth()), [self] (int result) {
        if (self != nullptr)
            self->menuClosed (result);
    });
}

void MixSelector::paintButton (juce::Graphics& g, bool, bool)
{
    const auto w = (float) getWidth(), h = (float) getHeight();

    g.setColour (juce::Colour (0xff171717u));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 3.0f);

    g.setColour (juce::Colours::white);
    g.setFont (makeVideoFont (18.0f));
    g.drawText (mixName, juce::Rectangle<float> (0.0f, 0.0f, w, h), juce::Justification::centred, true);

    if (mixIcon != nullptr)
    {
        const auto left = juce::jmin (w, 17.0f);
        const juce::Rectangle<float> box (left + 5.0f, 5.0f, juce::jmax (0.0f, juce::jmin (w - left, 30.0f) - 10.0f), juce::jmax (0.0f, h - 10.0f));
        mixIcon->drawWithin (g, box, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize, 1.0f);
    }

    const auto* chevron = menuOpen.get() ? chevronUp.get() : chevronDown.get();

    if (chevron != nullptr)
    {
        const auto right = w - 13.0f;
        const auto x = right >= 12.0f ? right - 12.0f : juce::jmax (0.0f, right - 12.0f) / 2.0f;
        chevron->drawWithin (g, { x, (h - 7.0f) / 2.0f, 12.0f, 7.0f }, juce::RectanglePlacement::centred, 1.0f);
    }
}

//==============================================================================
OutputMixSelector::OutputMixSelector()
{
    const std::array<std::pair<juce::TextButton*, const char*>, 3> buttons { { { &liveMixButton, "LIVE MIX" }, { &customButton, "CUSTOM" }, { &mixMinusButton, "MIX MINUS" } } };

    for (auto [button, text] : buttons)
    {
        const auto shown = juce::translate (text).toUpperCase();
        button->setName (shown);
        button->setButtonText (shown);
        button->getProperties().set (CorvaneStyles::fontSizeKey, 16.0);
        button->setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
        button->setColour (juce::TextButton::buttonOnColourId, juce::Colours::transparentBlack);
    }

    liveMixButton.onClick = [this] { selection.set (QuenlorTypes::OutputMixSelection (0)); };
    customButton.onClick = [this] { selection.set (QuenlorTypes::OutputMixSelection (2)); };
    mixMinusButton.onClick = [this] { selection.set (QuenlorTypes::OutputMixSelection (1)); };

    addAndMakeVisible (liveMixButton);
    addAndMakeVisible (customButton);
    addChildComponent (mixMinusButton);

    connections.emplace_back (selection.changed.connect ([this] (QuenlorTypes::OutputMixSelection) { repaint(); }));
    connections.emplace_back (mixMinusAvailable.changed.connect ([this] (bool b) { setMixMinusAvailable (b); }));
    setMixMinusAvailable (false);
}

OutputMixSelector::~OutputMixSelector() = default;

void OutputMixSelector::setMixMinusAvailable (bool available)
{
    mixMinusButton.setVisible (available);
    setSize (available ? 318 : 214, 35);
    resized();
}

void OutputMixSelector::resized()
{
    auto area = getLocalBounds().withTrimmedLeft (3).withTrimmedTop (3).withHeight (juce::jmax (0, getHeight() - 6));
    area.setWidth (juce::jmax (0, getWidth() - 6));

    liveMixButton.setBounds (area.removeFromLeft (juce::jmin (area.getWidth(), 104)));
    customButton.setBounds (area.removeFromLeft (juce::jmin (area.getWidth(), 104)));

    if (mixMinusButton.isVisible())
        mixMinusButton.setBounds (area.removeFromLeft (juce::jmin (area.getWidth(), 104)));
}

void OutputMixSelector::paint (juce::Graphics& g)
{
    const auto w = (float) getWidth(), h = (float) getHeight();
    g.setColour (juce::Colour (0xffb7b7b7u));
    g.drawRoundedRectangle (0.5f, 0.5f, juce::jmax (0.0f, w - 1.0f), juce::jmax (0.0f, h - 1.0f), 3.0f, 1.0f);

    const auto s = (int) selection.get();
    const auto* selected = s == 0 ? &liveMixButton : s == 1 ? &mixMinusButton
                                               : s == 2     ? &customButton
                                                            : nullptr;

    if (selected != nullptr)
    {
        g.setColour (juce::Colour (0xff375266u));
        g.fillRoundedRectangle (selected->getBounds().toFloat(), 1.0f);
    }
}

//==============================================================================
MixerButton::MixerButton (std::unique_ptr<juce::Drawable> icon)
    : ToggleWithHold (nullptr, 0),
      offImage (std::move (icon)),
      onImage (offImage != nullptr ? offImage->createCopy() : nullptr)
{
    if (onImage != nullptr)
        onImage->replaceColour (juce::Colours::white, juce::Colour (0xff1fef81u));
}

MixerButton::~MixerButton() = default;

void MixerButton::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    const auto w = getWidth(), h = getHeight();
    const auto on = getToggleState();

    g.setColour (on ? juce::Colours::white : juce::Colour (0xff383838u));
    g.fillRect (0, 0, w, h);
    g.setColour (juce::Colour (0xff555555u));
    g.fillRect (2, 2, juce::jmax (0, w - 4), juce::jmax (0, h - 4));

    auto inner = juce::Colour (0xff383838u);

    if (shouldDrawButtonAsDown)
        inner = juce::Colour ((juce::uint8) (inner.getRed() / 1.4f), (juce::uint8) (inner.getGreen() / 1.4f), (juce::uint8) (inner.getBlue() / 1.4f),
                              inner.getAlpha());

    g.setColour (inner);
    g.fillRect (3, 3, juce::jmax (0, w - 6), juce::jmax (0, h - 6));

    if (const auto* shownImage = on ? onImage.get() : offImage.get())
        shownImage->drawWithin (g, juce::Rectangle<int> ((w - 6 - 22) / 2 + 3, (h - 6 - 22) / 2 + 3, 22, 22).toFloat(),
                                juce::RectanglePlacement::centred, 1.0f);
}

std::unique_ptr<MixerButton> makeMixerButton (std::unique_ptr<juce::Drawable> icon)
{
    return std::make_unique<MixerButton> (std::move (icon));
}
