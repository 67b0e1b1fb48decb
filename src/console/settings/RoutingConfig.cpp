#include "console/settings/RoutingConfig.h"

#include "console/settings/ConfigTypes.h"
#include "engine/session/CurrentConsole.h"
#include "model/ConsoleIds.h"
#include "model/tables/ConsoleProductIds.h"
#include "transport/hid/HidDevices.h"
#include "transport/hid/HidModels.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"

namespace
{
    namespace ids = ConsoleIds;

    constexpr int contentWidth = RoutingConfig::MixesPanel::contentWidth;
    constexpr int buttonWidth = 120, buttonHeight = 62, buttonStep = 126;
    constexpr int routingStripWidth = 65, routingStripGap = 7, routingStripTop = 86, routingStripHeight = 225;
    constexpr int headerHeight = 59, textTop = 93, textHeight = 58, warningGap = 31;
    constexpr int warningIconWidth = 29, warningIconHeight = 26, warningTextWidth = 390;

    /** The product id of the USB headset that takes the second USB port's place in mix 9. */
    constexpr int usb2HeadsetProductId = 53;

    const juce::Colour selectedModeTop { 0xff0645bf };
    const juce::Colour selectedModeBottom { 0xff2c6ae2 };

    bool isUsbOutputOrCallMix (int mix) { return mix >= 6 && mix < Routing::numMixes; }
}

//==============================================================================
RoutingConfig::MixesPanel::MixesPanel (SyncTree& syncTree, ConsoleHandle consoles, Property<bool>& pageActive, Property<int>& mix,
                                       CurrentConsole& console, HidDevices& hidDevices)
    : selectedMix (mix),
      usbHostOnUsb2 (&syncTree, { ids::SYSTEM }, ids::usbHostOnUsb2, 0),
      mainMixButton (juce::translate ("Main Mix")),
      mixMinusButton (juce::translate ("Mix Minus")),
      customButton (juce::translate ("Custom")),
      usbMicButton (juce::translate ("USB Microphone Headphone Mix")),
      warningIcon (Routing::warningIcon()),
      feedbackWarning (juce::translate ("This setting can cause unwanted feedback if used incorrectly")),
      echoWarning (juce::translate ("This setting can cause unwanted echo if used incorrectly"))
{
    for (int i = 0; i < Routing::numMixes; ++i)
        modes[(size_t) i].emplace (&syncTree, i, SyncTreePath { ids::MIXMINUSES }, ids::outputMixMinus, mixMinusMainMix);

    for (auto* b : { &mainMixButton, &mixMinusButton, &customButton })
        b->addListener (this);

    for (auto* b : { &mainMixButton, &mixMinusButton, &customButton, &usbMicButton })
        addChildComponent (*b);

    for (int i = 0; i < VlSyncTypes::numConsoleChannels; ++i)
    {
        strips[(size_t) i] = std::make_unique<MixStrip> (syncTree, consoles, selectedMix, pageActive, i, console, hidDevices);
        addChildComponent (*strips[(size_t) i]);
    }

    pageActiveConnection = pageActive.changed.connect ([this] (bool a) { onPageActiveChanged (a); });
    updateModeButtons();
}

RoutingConfig::MixesPanel::~MixesPanel()
{
    pageActiveConnection.disconnect();
    onPageActiveChanged (false);

    for (auto* b : { &mainMixButton, &mixMinusButton, &customButton })
        b->removeListener (this);

    for (auto& s : strips)
        s.reset();
}

SyncProperty<MixMinusType>* RoutingConfig::MixesPanel::modeOf (int mix)
{
    return mix >= 0 && mix < Routing::numMixes ? &*modes[(size_t) mix] : nullptr;
}

int RoutingConfig::MixesPanel::getMode() const
{
    const auto mix = selectedMix.get();
    return mix >= 0 && mix < Routing::numMixes ? (int) modes[(size_t) mix]->getValue() : mixMinusMainMix;
}

void RoutingConfig::MixesPanel::onPageActiveChanged (bool active)
{
    if (active)
    {
        mixConnection = selectedMix.changed.connect ([this] (int m) { onMixTypeChanged (m); });
        onMixTypeChanged (selectedMix.get());
        return;
    }

    mixConnection.disconnect();

    for (auto& mode : modes)
        mode->removeListener (this);

    listenedMix = -1;
}

void RoutingConfig::MixesPanel::onMixTypeChanged (int mix)
{
    // Only the selected mix's mode is heard: a mix selected before has nothing more to say.
    if (auto* old = modeOf (listenedMix); old != nullptr && listenedMix != mix)
        old->removeListener (this);

    listenedMix = -1;

    if (auto* mode = modeOf (mix))
    {
        mode->addListener (this);
        listenedMix = mix;
        modeChanged();
    }

    updateDescription();
    updateModeButtons();
    resized();
}

void RoutingConfig::MixesPanel::syncPropertyChanged (SyncPropertyBase<MixMinusType>* property)
{
    if (property == modeOf (selectedMix.get()))
        modeChanged();
}

void RoutingConfig::MixesPanel::modeChanged()
{
    const auto mode = getMode();

    TextButtonWithGradient* marked = nullptr;

    switch (mode)
    {
        case mixMinusMainMix: marked = &mainMixButton; break;
        case mixMinusMixMinus: marked = &mixMinusButton; break;
        case mixMinusCustom:
        case mixMinusCustomAlternative: marked = &customButton; break;
        default: break;
    }

    if (marked != nullptr)
    {
        for (auto* b : { &mainMixButton, &mixMinusButton, &customButton })
        {
            b->topColour.set (b == marked ? selectedModeTop : getColour (0));
            b->bottomColour.set (b == marked ? selectedModeBottom : getColour (0));
        }
    }

    for (auto& strip : strips)
    {
        if (mode == mixMinusCustomAlternative && strip->getSource() == 9)
        {
            strip->setVisible (usbHostOnUsb2.getValue() != usb2HeadsetProductId);
            strip->linkEnabled = false;
        }
        else
        {
            strip->setVisible (mode == mixMinusCustom || mode == mixMinusCustomAlternative);
            strip->linkEnabled = true;
        }

        strip->updateLinkButton();
    }

    updateDescription();
    updateModeButtons();
    repaint();
}

void RoutingConfig::MixesPanel::buttonClicked (juce::Button* button)
{
    auto* mode = modeOf (selectedMix.get());

    if (mode == nullptr)
        return;

    if (button == &mainMixButton)
        mode->setValue (mixMinusMainMix);
    else if (button == &mixMinusButton)
        mode->setValue (mixMinusMixMinus);
    else if (button == &customButton)
        mode->setValue (mixMinusCustom);
}

void RoutingConfig::MixesPanel::updateModeButtons()
{
    const auto mix = selectedMix.get();
    const auto usbMicMode = getMode() == mixMinusCustomAlternative;

    if (! isUsbOutputOrCallMix (mix))
    {
        mainMixButton.setVisible (true);
        customButton.setVisible (true);
        mixMinusButton.setVisible (false);
        usbMicButton.setVisible (false);
    }
    else
    {
        mainMixButton.setVisible (! usbMicMode);
        mixMinusButton.setVisible (! usbMicMode);
        customButton.setVisible (! usbMicMode);
        usbMicButton.setVisible (usbMicMode);
    }

    resized();
}

juce::String RoutingConfig::MixesPanel::getWarningText() const
{
    const auto mix = selectedMix.get();

    if (getMode() != mixMinusMainMix)
        return {};

    if (mix == monitorMix)
        return feedbackWarning;

    return isUsbOutputOrCallMix (mix) ? echoWarning : juce::String();
}

void RoutingConfig::MixesPanel::updateDescription()
{
    auto text = Routing::mixDescription (selectedMix.get(), getMode());
    const auto warning = getWarningText();

    if (warning.isNotEmpty())
        text << " " << warning;

    setDescription (text);
}

void RoutingConfig::MixesPanel::setUsbMicButtonText (int productId)
{
    const auto maker = getHidVendorIds().maker;
    juce::String name;

    for (const auto& model : getAdmittedModels())
    {
        if (model.vendorId == maker && (model.productId == productId || model.altProductId == productId))
        {
            name = model.name;
            break;
        }
    }

    const auto subject = name.isNotEmpty() ? name : juce::translate ("USB Microphone");
    usbMicButton.setButtonText (subject + juce::translate (" Headphone Mix"));
}

void RoutingConfig::MixesPanel::resized()
{
    const auto mix = selectedMix.get();

    if (! isUsbOutputOrCallMix (mix))
    {
        mainMixButton.setBounds (8, 9, 302, 41);
        customButton.setBounds (317, 9, 302, 41);
    }
    else if (getMode() == mixMinusCustomAlternative)
    {
        usbMicButton.setBounds (8, 9, 632, 41);
        setUsbMicButtonText (usbHostOnUsb2.getValue());
    }
    else
    {
        mainMixButton.setBounds (8, 9, 196, 41);
        mixMinusButton.setBounds (211, 9, 196, 41);
        customButton.setBounds (414, 9, 196, 41);
        usbMicButton.setButtonText (juce::translate ("USB Microphone Headphone Mix"));
    }

    int x = 0;

    for (auto& strip : strips)
    {
        const auto width = juce::jlimit (0, routingStripWidth, getWidth() - x);
        strip->setBounds (x, routingStripTop, width, routingStripHeight);
        x += width + routingStripGap;
    }
}

void RoutingConfig::MixesPanel::paint (juce::Graphics& g)
{
    g.setColour (getColour (131));
    g.fillRoundedRectangle (0.0f, 0.0f, (float) juce::jmin (getWidth(), contentWidth), (float) juce::jmin (getHeight(), headerHeight), 10.0f);

    const auto mode = getMode();

    if (mode == mixMinusCustom)
        return;

    g.setColour (getColour (64));
    g.setFont (getFontWithPointHeight (18.0f, false));
    g.drawText (Routing::mixDescription (selectedMix.get(), mode), 0, textTop, getWidth(), textHeight, juce::Justification::centred, true);

    const auto warning = getWarningText();

    if (warning.isEmpty())
        return;

    const auto iconTop = textTop + textHeight + warningGap;
    const auto rest = getHeight() - iconTop;

    if (warningIcon != nullptr)
        warningIcon->drawWithin (g, juce::Rectangle<int> ((getWidth() - warningIconWidth) / 2, iconTop, warningIconWidth, warningIconHeight).toFloat(),
                                 juce::RectanglePlacement::centred, 1.0f);

    g.setColour (getColour (67));
    g.drawMultiLineText (warning, (getWidth() - warningTextWidth) / 2, iconTop + warningIconHeight + (rest - 52) / 2, warningTextWidth,
                         juce::Justification::centred);
}

//==============================================================================
RoutingConfig::RoutingConfig (SyncTree& syncTree, ConsoleHandle consoles, CurrentConsole& console, HidDevices& devices,
                              Property<int>& mix)
    : hidDevices (devices),
      selectedMix (mix)
{
    for (int i = 0; i < Routing::numMixes; ++i)
    {
        mixButtons[(size_t) i] = std::make_unique<ColouredDrawableButton> (ColouredDrawableButton::roundedRectangle);
        setUpMixButton (i, *mixButtons[(size_t) i]);
        mixButtons[(size_t) i]->setDescription (juce::translate (Routing::mixLabel (i)));
    }

    panel = std::make_unique<MixesPanel> (syncTree, consoles, pageActive, selectedMix, console, hidDevices);
    addAndMakeVisible (separator);
    addAndMakeVisible (*panel);

    mixConnection = selectedMix.changed.connect ([this] (int m) { onMixTypeChanged (m); });
    deviceConnection = console.moved.connect ([this, &console] { onDeviceChanged (console.heldConsole (hidDevices)); });
    onMixTypeChanged (selectedMix.get());
    onDeviceChanged (console.heldConsole (hidDevices));
    refreshMixButtons();
}

RoutingConfig::~RoutingConfig()
{
    mixConnection.disconnect();
    deviceConnection.disconnect();
    panel.reset();

    for (auto& b : mixButtons)
        b.reset();
}

void RoutingConfig::setUpMixButton (int mix, ColouredDrawableButton& button)
{
    button.edgeIndentFactor.set (0.15f);
    button.setOpaque (false);

    auto selectedImage = Routing::mixIcon (mix);
    selectedImage->replaceColour (getColour (1), juce::Colour (0xff696969));
    setButtonImagesWithColours (button, Routing::mixIcon (mix), std::move (selectedImage), juce::Colour(), juce::Colour(), juce::Colour());
    button.setColours (getColour (119), getColour (113), getColour (2), getColour (2));
    button.repaint();
    button.addListener (this);
    addAndMakeVisible (button);
}

bool RoutingConfig::isMainConsole() const
{
    return ConsoleProductIds::isMainConsole (productCode);
}

void RoutingConfig::buttonClicked (juce::Button* button)
{
    for (int i = 0; i < Routing::numMixes; ++i)
    {
        if (button != mixButtons[(size_t) i].get())
            continue;

        // Headphones 3 and 4 exist on the main console only.
        if ((i == headphones3Mix || i == headphones4Mix) && ! isMainConsole())
            return;

        selectedMix.set (i);
        return;
    }
}

void RoutingConfig::onDeviceChanged (const HeldConsole& held)
{
    // Laid out for the held main or compact console, else for none: no mix of the last one
    // stays offered.
    const auto console = held.mixer != nullptr;
    productCode = console ? (juce::uint16) held.productId() : juce::uint16 {};
    ringloMixesSupported = console && DeviceConfig::offersCalling (held.info->versionMajor, held.info->versionMinor, held.info->versionPatch);
    refreshMixButtons();
}

void RoutingConfig::onMixTypeChanged (int mix)
{
    for (int i = 0; i < Routing::numMixes; ++i)
    {
        if ((i == headphones3Mix || i == headphones4Mix) && ! isMainConsole())
            continue;

        mixButtons[(size_t) i]->setToggleState (i == mix, juce::dontSendNotification);
    }
}

void RoutingConfig::refreshMixButtons()
{
    for (auto i : { 0, 1, 4, 5, 6, 7, 8, 9 })
        mixButtons[(size_t) i]->setVisible (true);

    for (auto i : { headphones3Mix, headphones4Mix })
        mixButtons[(size_t) i]->setVisible (isMainConsole());

    for (auto i : { ringlo1Mix, ringlo2Mix, ringlo3Mix })
        mixButtons[(size_t) i]->setVisible (ringloMixesSupported);

    resized();
}

void RoutingConfig::resized()
{
    const auto x0 = juce::jmin ((getWidth() - contentWidth) / 2, getWidth());
    auto place = [&] (int mix, int column, int y) {
        mixButtons[(size_t) mix]->setBounds (x0 + buttonStep * column, y, buttonWidth, buttonHeight);
    };

    constexpr int row1 = 14, row2 = row1 + buttonHeight + 6, row3 = row2 + buttonHeight + 6;

    if (isMainConsole())
    {
        for (int k = 0; k < 5; ++k)
            place (k, k, row1);
    }
    else if (ConsoleProductIds::isCompactConsole (productCode))
    {
        place (headphones1Mix, 1, row1);
        place (headphones2Mix, 2, row1);
        place (monitorMix, 3, row1);
    }
    else
    {
        for (int k = 0; k < 5; ++k)
            mixButtons[(size_t) k]->setBounds ({});
    }

    for (int k = 0; k < 5; ++k)
        place (recordMix + k, k, row2);

    for (int k = 0; k < 3; ++k)
        place (ringlo1Mix + k, k + 1, row3);

    const auto separatorTop = row3 + buttonHeight + 12;
    separator.setBounds (x0, separatorTop, contentWidth, 2);

    const auto panelTop = separatorTop + 2 + 12;
    panel->setBounds (x0, panelTop, contentWidth, juce::jmax (0, getHeight() - panelTop - 18));
}
