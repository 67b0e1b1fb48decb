#include "console/setup/SourceBlockDigital.h"

#include "console/setup/AudioSetupArtwork.h"
#include "console/setup/ChannelConfigButtons.h"
#include "model/tables/UsbProductNames.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/pictures/DevicePictures.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/InputGainSetup.h"

#include <tuple>

namespace
{
    std::unique_ptr<juce::Drawable> symbolOf (int sourceType)
    {
        switch (sourceType)
        {
            case SourceBlockDigital::headsetSource: return AudioSetupArtwork::whiteHeadset();
            case SourceBlockDigital::bluetoothSource: return AudioSetupArtwork::bluetoothSymbol();
            case 7:
            case 8:
            case 9:
            case 12:
            case 13:
            case 14:
            case 15:
                return AudioSetupArtwork::usbSymbol();
            default:
                return nullptr;
        }
    }

    juce::AttributedString makeInfoText (int sourceType, const juce::String& deviceName)
    {
        juce::AttributedString text;
        const auto lines = SourceBlockDigital::getInstructionLines (sourceType, deviceName);

        for (int i = 0; i < lines.size(); ++i)
        {
            if (i > 0)
                text.append ("\n");

            const bool bold = sourceType == SourceBlockDigital::bluetoothSource && i == 0;
            text.append (lines[i], getFontWithPointHeight (14.0f, bold));
        }

        text.setJustification (juce::Justification::centred);
        text.setColour (getColour (64));
        return text;
    }
}

//==============================================================================
SourceBlockDigital::SourceBlockDigital (const SourceBlockReferences& references, int source, SIPHostProperties& net,
                                        const juce::String& deviceName, const OutputRoutingTargets& routingTargets)
    : SourceBlockVLBase (references),
      network (net),
      routing (routingTargets),
      symbol (symbolOf (source)),
      infoText (makeInfoText (source, deviceName)),
      type (source),
      routingButton (std::make_unique<OutputRoutButton>())
{
    if (type == bluetoothSource)
        network.btConnectedAddress.addListener (this);

    setDescription (infoText.getText());

    addAndMakeVisible (*gainSetup);
    connectGainButtons();

    if (getRoutingOutput (type) >= 0)
    {
        routingButton->onClick = [this] { openOutputRouting(); };
        addAndMakeVisible (*routingButton);
    }

    connections.emplace_back (refs.currentInput.inputDigitalGain.changed.connect ([this] (int) { refreshGain(); }));
    refreshGain();

    if (type == bluetoothSource)
        syncPropertyChanged (&network.btConnectedAddress);
}

SourceBlockDigital::~SourceBlockDigital()
{
    if (type == bluetoothSource)
        network.btConnectedAddress.removeListener (this);

    connections.clear();
    routingButton.reset();
    symbol.reset();
}

juce::StringArray SourceBlockDigital::getInstructionLines (int source, const juce::String& deviceName)
{
    const auto selectAs = [&deviceName] (const char* name, const char* secondLine) {
        return juce::StringArray { juce::translate ("Select " + deviceName + " " + name + " as the output"), juce::translate (secondLine) };
    };

    switch (source)
    {
        case headsetSource: return { juce::translate ("Headset") };
        case 7: return selectAs ("Main", "device on your computer");
        case 8: return selectAs ("Chat", "device on your computer");
        case 9: return selectAs ("Secondary", "output device on your computer");
        case bluetoothSource: return { juce::translate ("No Device Connected"), juce::translate ("Discoverable as " + deviceName) };
        case 12: return selectAs ("Game", "device on your computer");
        case 13: return selectAs ("Music", "device on your computer");
        case 14: return selectAs ("Virtual A", "device on your computer");
        case 15: return selectAs ("Virtual B", "device on your computer");
        default: return {};
    }
}

int SourceBlockDigital::getRoutingOutput (int source) noexcept
{
    switch (source)
    {
        case 7: return 7;
        case 8: return 8;
        case 9: return 9;
        case bluetoothSource: return 6;
        default: return -1;
    }
}

void SourceBlockDigital::refreshGain()
{
    const auto range = gainRange();
    setGainDisplay (refs.currentInput.inputDigitalGain.get(), range.getStart(), range.getEnd());
}

void SourceBlockDigital::stepGain (int delta)
{
    const auto range = gainRange();
    stepClamped (refs.currentInput.inputDigitalGain, delta, range.getStart(), range.getEnd());
}

void SourceBlockDigital::syncPropertyChanged (SyncPropertyBase<juce::String>* property)
{
    if (type != bluetoothSource || property != &network.btConnectedAddress)
        return;

    // "<address> - <name>": the name is everything after the first separator. A text
    // without one is shown whole; an empty one shows the instruction.
    const auto address = network.btConnectedAddress.getValue();
    const juce::String separator (" - ");
    bluetoothName = address.contains (separator) ? address.fromFirstOccurrenceOf (separator, false, false) : address;
    repaint();
}

void SourceBlockDigital::openOutputRouting()
{
    routing.channelConfigShowSignal (false);
    routing.navigationPage.set (4);
    routing.navigationSection.set (0);
    routing.navigationTab.set (2);
    routing.routingOutput.set (getRoutingOutput (type));
}

void SourceBlockDigital::resized()
{
    SourceBlockBase::resized();

    routingButton->setBounds (buttonRow.getX() + (int) (0.15f * (float) buttonRow.getWidth()), buttonRow.getY(),
                              juce::jmax (0, (int) (0.7f * (float) buttonRow.getWidth())), buttonRow.getHeight());
    gainSetup->setBounds (gainArea);

    auto top = topArea;
    textArea = top.removeFromBottom (juce::jmin (top.getHeight(), top.getHeight() / 3));
    symbolArea = top.getHeight() < 31 ? top.withHeight (0) : juce::Rectangle<int> (top.getX(), top.getY() + 15, top.getWidth(), top.getHeight() - 30);
}

void SourceBlockDigital::paint (juce::Graphics& g)
{
    if (symbol != nullptr && ! symbolArea.isEmpty())
        symbol->drawWithin (g, symbolArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);

    if (type == bluetoothSource && bluetoothName.isNotEmpty())
    {
        g.setColour (getColour (64));
        g.setFont (getFontWithPointHeight (14.0f, false));
        g.drawText (bluetoothName, textArea, juce::Justification::centred, true);
    }
    else
    {
        infoText.draw (g, textArea.toFloat());
    }
}

//==============================================================================
SourceBlockHeadset::SourceBlockHeadset (const SourceBlockReferences& references, SIPHostProperties& net, const juce::String& deviceName,
                                        const OutputRoutingTargets& routingTargets)
    : SourceBlockDigital (references, headsetSource, net, deviceName, routingTargets)
{
    // Shown again in its own range: the digital block's constructor used the digital one.
    refreshGain();
}

juce::Range<int> SourceBlockHeadset::gainRange() const { return { -12, 12 }; }

juce::Range<int> SourceBlockDigital::gainRange() const { return { -24, 0 }; }

//==============================================================================
namespace
{
    constexpr int talvoUsbCode = 74;
}

SourceBlockUSB2::SourceBlockUSB2 (const SourceBlockReferences& references, Property<int>& productCode, sigslot::signal_st<juce::Colour>& colourSignal,
                                  SIPHostProperties& network, const juce::String& deviceName, const OutputRoutingTargets& routing,
                                  Property<bool>& hasPad)
    : SourceBlockVLBase (references),
      secondaryBlock (std::make_unique<SourceBlockDigital> (references, 9, network, deviceName, routing)),
      hostedProductCode (productCode),
      hostedProduct26or28 (hasPad)
{
    addAndMakeVisible (*secondaryBlock);
    secondaryBlock->addMouseListener (this, true);

    padToggle = std::make_unique<MicConfigToggle> (colourSignal, juce::translate ("Pad"));

    modelLabel.setFont (getFontWithPointHeight (17.0f, false));
    modelLabel.setEditable (false);
    modelLabel.setColour (juce::Label::textColourId, getColour (64));
    modelLabel.setJustificationType (juce::Justification::centred);
    addChildComponent (modelLabel);

    connections.emplace_back (colourSignal.connect ([this] (juce::Colour c) {
        backgroundColour = c;
        repaint();
    }));
    connections.emplace_back (hostedProductCode.changed.connect ([this] (int code) { setDeviceType (code); }));
    setDeviceType (hostedProductCode.get());

    addAndMakeVisible (*gainSetup);
    connectGainButtons();

    padToggle->setSwitchDescription (juce::translate ("Pad"));
    bindProperties (refs.hostedDevice.inputPower, padToggle->state, &padBinding);
    addChildComponent (*padToggle);

    connections.emplace_back (hostedProduct26or28.changed.connect ([this] (bool) { updateControls(); }));
    connections.emplace_back (refs.currentInput.inputDigitalGain.changed.connect ([this] (int) { refreshGain(); }));
    connections.emplace_back (refs.hostedDevice.inputDigitalGain.changed.connect ([this] (int) { refreshGain(); }));

    updateControls();
    refreshGain();
}

SourceBlockUSB2::~SourceBlockUSB2()
{
    connections.clear();
    padBinding.clear();
    padToggle.reset();
    picture.reset();
    secondaryBlock->removeMouseListener (this);
    secondaryBlock.reset();
}

juce::String SourceBlockUSB2::getModelName (int productCode)
{
    return juce::String (UsbProductNames::nameOf (productCode, &UsbProductNames::Row::console));
}

std::unique_ptr<juce::Drawable> SourceBlockUSB2::getModelPicture (int productCode)
{
    if (getModelName (productCode).isEmpty())
        return nullptr;

    return productCode == talvoUsbCode ? AudioSetupArtwork::talvoUsb() : createDeviceDrawable (productCode);
}

void SourceBlockUSB2::setDeviceType (int productCode)
{
    deviceKnown = true;
    picture.reset();
    const auto name = getModelName (productCode);

    if (name.isNotEmpty())
    {
        picture = getModelPicture (productCode);
        modelLabel.setText (name, juce::dontSendNotification);
    }
    else
    {
        deviceKnown = false;
        modelLabel.setText ({}, juce::dontSendNotification);
    }

    updateControls();

    // The engine's flags follow the product code before this runs: show the gain they now
    // point at rather than the one of the device before.
    refreshGain();

    repaint();
}

void SourceBlockUSB2::refreshGain()
{
    if (refs.hostedKnownProduct.get())
        setGainDisplay (refs.hostedDevice.inputDigitalGain.get(), 0, 40);
    else
        setGainDisplay (refs.currentInput.inputDigitalGain.get(), -24, 0);
}

void SourceBlockUSB2::stepGain (int delta)
{
    // The device's own gain only while the channel carries USB 2 and the device is known.
    if (refs.sourceIsNine.get() && refs.hostedKnownProduct.get())
        stepClamped (refs.hostedDevice.inputDigitalGain, delta, 0, 40);
    else
        stepClamped (refs.currentInput.inputDigitalGain, delta, -24, 0);
}

void SourceBlockUSB2::updateControls()
{
    secondaryBlock->setVisible (! deviceKnown);
    modelLabel.setVisible (deviceKnown);

    // The Talvo USB's gain reads 22 higher than the value it stores.
    gainSetup->addDisplayOffset.set (refs.hostedKnownProduct.get() && refs.hostedProduct74.get());

    if (padToggle != nullptr)
        padToggle->setVisible (hostedProduct26or28.get());
}

std::pair<juce::Rectangle<int>, juce::Rectangle<int>> placeUsb2Picture (juce::Rectangle<int> topArea, juce::Label& modelLabel)
{
    auto column = topArea;
    column.removeFromTop (juce::jmin (column.getHeight(), 7));
    const int spare = column.getWidth() - 128;
    column = column.withTrimmedLeft (spare / 2).withTrimmedRight (spare / 2);

    auto rest = column;
    modelLabel.setBounds (rest.removeFromBottom (juce::jmin (rest.getHeight(), 36)));
    rest.removeFromBottom (juce::jmin (rest.getHeight(), 7));
    return { column, rest };
}

void SourceBlockUSB2::resized()
{
    secondaryBlock->setBounds (getLocalBounds());
    SourceBlockBase::resized();

    padToggle->setBounds (juce::Rectangle<int> (131, 39).withCentre (buttonRow.getCentre()));
    gainSetup->setBounds (gainArea);

    std::tie (pictureColumn, pictureArea) = placeUsb2Picture (topArea, modelLabel);
}

void SourceBlockUSB2::paint (juce::Graphics& g)
{
    if (! deviceKnown)
        return;

    g.setColour (backgroundColour);
    g.fillRoundedRectangle (pictureColumn.toFloat(), 5.0f);

    if (picture != nullptr && ! pictureArea.isEmpty())
        picture->drawWithin (g, pictureArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}
