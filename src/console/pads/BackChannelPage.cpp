#include "console/pads/BackChannelPage.h"

#include "console/pads/ShownPad.h"
#include "resources/VelmaroResources.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourShades.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/Announcements.h"

#include <array>

namespace
{
    struct BackChannelLook
    {
        const char* caption;
        const char* icon;
        int iconWidth, iconHeight;
        const char* name;
        bool translated;
    };

    /** By kind; kind 7 is not used. */
    const BackChannelLook& backChannelLook (int kind)
    {
        static const std::array<BackChannelLook, 11> looks { {
            { "1", nullptr, 0, 0, "", true },
            { "2", nullptr, 0, 0, "Channel 2 ", true },
            { "3", nullptr, 0, 0, "Channel 3 ", true },
            { "4", nullptr, 0, 0, "Channel 4 ", true },
            { nullptr, "pads/mixer/usb1-chat.svg", 27, 58, "USB 1 Chat ", true },
            { nullptr, "pads/mixer/usb2-main.svg", 31, 48, "USB 2 Main ", true },
            { nullptr, "pads/mixer/bluetooth.svg", 27, 39, "Bluetooth ", true },
            { nullptr, nullptr, 0, 0, "", false },
            { nullptr, "pads/mixer/ringlo-1.svg", 50, 50, "Ringlo 1", false },
            { nullptr, "pads/mixer/ringlo-2.svg", 50, 50, "Ringlo 2", false },
            { nullptr, "pads/mixer/ringlo-3.svg", 50, 50, "Ringlo 3", false },
        } };

        return looks[(size_t) juce::jlimit (0, 10, kind)];
    }

    constexpr std::array<int, BackChannelPage::numSources> sourceKinds { 4, 5, 6, 8, 9, 10 };
}

BackChannelPage::BackChanButton::BackChanButton (int buttonKind) : juce::Button ({}), kind (buttonKind)
{
    const auto& look = backChannelLook (kind);

    if (look.icon != nullptr)
        icon = VelmaroResources::createDrawable (look.icon);

    if (look.caption != nullptr)
    {
        caption.setText (look.caption, juce::dontSendNotification);
        caption.setFont (getFontWithPointHeight (58.0f, true));
        caption.setJustificationType (juce::Justification::centred);
        caption.setColour (juce::Label::textColourId, getColour (64));
        caption.setInterceptsMouseClicks (false, false);
        caption.setWantsKeyboardFocus (false);
        caption.setAccessible (false);
        addAndMakeVisible (caption);
    }

    name = look.translated ? juce::translate (look.name) : juce::String (look.name);

    if (kind == 0)
        setDescription (juce::translate ("Channel 1: always on"));

    setOn (false);
}

void BackChannelPage::BackChanButton::setOn (bool isOn)
{
    on = isOn;
    fill = getColour (on ? 113 : 119);

    if (caption.isVisible())
        caption.setColour (juce::Label::textColourId, getColour (on ? 65 : 64));

    // The artwork is one colour: black on the lit plate, white on the dark one.
    if (icon != nullptr)
    {
        if (on)
            icon->replaceColour (getColour (1), getColour (0));
        else
            icon->replaceColour (getColour (0), getColour (1));
    }

    repaint();

    if (kind == 0)
        return;

    const auto separator = name.endsWithChar (' ') ? "" : " ";
    setDescription (name + separator + (on ? juce::translate ("is on. Click to turn off.") : juce::translate ("is off. Click to turn on.")));

    if (isShowing())
        Announcements::post (*this, getDescription());
}

void BackChannelPage::BackChanButton::resized()
{
    const auto w = getWidth(), h = getHeight();

    if (kind <= 3)
    {
        caption.setBounds (getLocalBounds());
        return;
    }

    const auto& look = backChannelLook (kind);
    iconBounds = { w / 2 - look.iconWidth / 2, h / 2 - look.iconHeight / 2, look.iconWidth, look.iconHeight };
}

void BackChannelPage::BackChanButton::paintButton (juce::Graphics& g, bool, bool)
{
    const auto bounds = getLocalBounds().toFloat();
    g.setGradientFill (juce::ColourGradient::vertical (fill, bounds.getY(), lightenedColour (fill), bounds.getBottom()));
    g.fillRoundedRectangle (bounds, 6.5f);

    if (icon != nullptr)
        icon->drawWithin (g, iconBounds.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

//==============================================================================
BackChannelPage::BackChannelPage (VlSyncTypes::SoundPads& padArray, Property<int>& selectedPadIndex) : pads (padArray)
{
    // Shown as written, untranslated.
    descriptionLabel.setText ("When pressed, a mix is created separate from the main mix to allow\n communication between the channels selected below.",
                              juce::dontSendNotification);
    descriptionLabel.setFont (getFontWithPointHeight (14.0f, false));
    descriptionLabel.setJustificationType (juce::Justification::centred);
    descriptionLabel.setColour (juce::Label::textColourId, getColour (64));
    descriptionLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (descriptionLabel);

    // Black artwork, shown white.
    microphoneIcon = VelmaroResources::createDrawable ("pads/mixer/microphone.svg");
    pageIcon = VelmaroResources::createDrawable ("pads/mixer/page-link.svg");

    if (microphoneIcon != nullptr)
        microphoneIcon->replaceColour (getColour (0), getColour (1));

    if (pageIcon != nullptr)
        pageIcon->replaceColour (getColour (0).withAlpha ((juce::uint8) 204), getColour (1));

    for (size_t i = 0; i < sourceButtons.size(); ++i)
    {
        sourceButtons[i] = std::make_unique<BackChanButton> (sourceKinds[i]);
        sourceButtons[i]->addListener (this);
        addAndMakeVisible (*sourceButtons[i]);
    }

    padConnection = selectedPadIndex.changed.connect ([this] (int index) { showPad (index); });
    showPad (selectedPadIndex.get());
    resized();
}

BackChannelPage::~BackChannelPage()
{
    padConnection.disconnect();
    releasePad();
}

void BackChannelPage::createChannelButtons (int count)
{
    for (int kind = 0; kind < count; ++kind)
    {
        auto button = std::make_unique<BackChanButton> (kind);

        if (kind == 0)
            button->setOn (true);
        else
            button->addListener (this);

        addAndMakeVisible (*button);
        channelButtons.push_back (std::move (button));
    }

    // The pad was bound before these buttons existed.
    if (currentPad != nullptr)
        for (auto& button : channelButtons)
            if (auto* flag = flagOf (*button))
                button->setOn (flag->getValue());
}

SyncProperty<bool>* BackChannelPage::flagOf (const BackChanButton& button) const
{
    if (currentPad == nullptr)
        return nullptr;

    auto& pad = *currentPad;

    switch (button.getKind())
    {
        case 1: return &pad.padMixerBackChannelMic2;
        case 2: return &pad.padMixerBackChannelMic3;
        case 3: return &pad.padMixerBackChannelMic4;
        case 4: return &pad.padMixerBackChannelUsb1Comms;
        case 5: return &pad.padMixerBackChannelUsb2Main;
        case 6: return &pad.padMixerBackChannelBluetooth;
        case 8: return &pad.padMixerBackChannelRinglo1;
        case 9: return &pad.padMixerBackChannelRinglo2;
        case 10: return &pad.padMixerBackChannelRinglo3;
        default: return nullptr;
    }
}

namespace
{
    /** Every back-channel flag of a pad: the page listens to all of them. */
    std::array<SyncProperty<bool>*, 9> backChannelFlagsOf (VlSyncTypes::Pad& pad)
    {
        return { &pad.padMixerBackChannelMic2, &pad.padMixerBackChannelMic3, &pad.padMixerBackChannelMic4,
                 &pad.padMixerBackChannelUsb1Comms, &pad.padMixerBackChannelUsb2Main, &pad.padMixerBackChannelBluetooth,
                 &pad.padMixerBackChannelRinglo1, &pad.padMixerBackChannelRinglo2, &pad.padMixerBackChannelRinglo3 };
    }
}

void BackChannelPage::releasePad()
{
    if (currentPad != nullptr)
        for (auto* flag : backChannelFlagsOf (*currentPad))
            flag->removeListener (this);

    currentPad.reset();
}

void BackChannelPage::showPad (int padIndex)
{
    if (! moveToPad (pads, padIndex, currentPad, [this] { releasePad(); }))
        return;

    for (auto* flag : backChannelFlagsOf (*currentPad))
    {
        flag->addListener (this);
        syncPropertyChanged (flag);
    }
}

void BackChannelPage::syncPropertyChanged (SyncPropertyBase<bool>* property)
{
    if (currentPad == nullptr)
        return;

    for (auto& button : channelButtons)
        if (flagOf (*button) == property)
            button->setOn (property->getValue());

    for (auto& button : sourceButtons)
        if (flagOf (*button) == property)
            button->setOn (property->getValue());
}

void BackChannelPage::buttonClicked (juce::Button* clicked)
{
    if (currentPad == nullptr)
        return;

    if (auto* button = dynamic_cast<BackChanButton*> (clicked))
        if (auto* flag = flagOf (*button))
            flag->toggle();
}

void BackChannelPage::resized()
{
    const auto w = getWidth(), h = getHeight();
    auto rest = juce::Rectangle<int> (0, 0, w, h);
    descriptionLabel.setBounds (rest.removeFromTop (76));

    rest.removeFromTop (5);
    const auto iconRow = rest.removeFromTop (40);
    const auto hx = (w - 66) / 2;
    const auto blockWidth = w - 2 * hx;
    const auto d = (iconRow.getHeight() - 34) / 2;
    microphoneBounds = { hx, iconRow.getY() + d, std::min (23, blockWidth), iconRow.getHeight() - 2 * d };
    pageIconBounds = { hx + 23, iconRow.getY(), blockWidth - 23, iconRow.getHeight() };

    rest.removeFromTop (14);
    const auto channels = rest.removeFromTop (85);
    const auto cx = (w - 459) / 2;
    channelArea = { cx, channels.getY(), w - 2 * cx, channels.getHeight() };

    rest.removeFromTop (17);
    auto sources = rest.removeFromTop (85);
    const auto m = (w - 63) / 6;
    sources.setLeft ((w - 6 * (m + 9) + 9) / 2);

    for (auto& button : sourceButtons)
    {
        button->setBounds (sources.removeFromLeft (m));
        sources.removeFromLeft (9);
    }
}

void BackChannelPage::layoutChannelButtons()
{
    if (channelArea.isEmpty() || channelButtons.empty())
        return;

    const auto share = channelArea.getWidth() / (int) channelButtons.size();
    auto x = channelArea.getX();
    auto left = channelArea.getWidth();

    for (auto& button : channelButtons)
    {
        const auto t = std::min (share, left);
        button->setBounds (x + (t - 108) / 2, channelArea.getY() + (channelArea.getHeight() - 85) / 2, 108, 85);
        x += t;
        left -= t;
    }
}

void BackChannelPage::paint (juce::Graphics& g)
{
    if (microphoneIcon != nullptr)
        microphoneIcon->drawWithin (g, microphoneBounds.toFloat(), juce::RectanglePlacement::centred, 1.0f);

    if (pageIcon != nullptr)
        pageIcon->drawWithin (g, pageIconBounds.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

//==============================================================================
BackChannelPageVLT2::BackChannelPageVLT2 (VlSyncTypes::SoundPads& p, Property<int>& selected) : BackChannelPage (p, selected)
{
    createChannelButtons (4);
}

void BackChannelPageVLT2::resized()
{
    BackChannelPage::resized();
    layoutChannelButtons();
}

BackChannelPageBrisa::BackChannelPageBrisa (VlSyncTypes::SoundPads& p, Property<int>& selected) : BackChannelPage (p, selected)
{
    createChannelButtons (2);
}

void BackChannelPageBrisa::resized()
{
    BackChannelPage::resized();
    layoutChannelButtons();
}
