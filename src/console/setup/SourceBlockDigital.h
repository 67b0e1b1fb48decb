#pragma once

#include "console/setup/SourceBlockVLBase.h"

#include <memory>
#include <utility>
#include <vector>

class OutputRoutButton;
class MicConfigToggle;

/** Where the routing shortcut of a digital block leads: it closes the channel configuration
    dialog and asks the main window for the output routing page of one output. */
struct OutputRoutingTargets
{
    /** Shows (true) or hides the channel configuration dialog. */
    sigslot::signal_st<bool>& channelConfigShowSignal;
    Property<int>& navigationPage;
    Property<int>& navigationSection;
    Property<int>& navigationTab;
    Property<int>& routingOutput;
};

/** The picture column of a USB 2 block in its top area: 128 wide and centred, 7 below the
    area's top; the model's name fills its bottom 36 and the picture what is left 7 above the
    name. Places the name; gives the column and the picture's area. */
std::pair<juce::Rectangle<int>, juce::Rectangle<int>> placeUsb2Picture (juce::Rectangle<int> topArea, juce::Label& modelLabel);

/** The block of a source that comes from the computer over USB (Main, Chat, Secondary, Game,
    Music, Virtual A, Virtual B) or from Bluetooth: a symbol, what to select on the computer
    (or the connected Bluetooth device's name), the digital gain and, for USB 1, Chat, USB 2
    and Bluetooth, a shortcut to the console's output routing. Message thread only. */
class SourceBlockDigital : public SourceBlockVLBase
{
public:
    static constexpr int headsetSource = 2;
    static constexpr int bluetoothSource = 10;

    /** `deviceName` is the console's model name, as its instructions name it. */
    SourceBlockDigital (const SourceBlockReferences& references, int source, SIPHostProperties& network,
                        const juce::String& deviceName, const OutputRoutingTargets& routing);
    ~SourceBlockDigital() override;

    /** The instruction of a source, line by line (translated); empty for a source without one. */
    static juce::StringArray getInstructionLines (int source, const juce::String& deviceName);

    /** The output a source's routing shortcut opens; -1 for a source without one. */
    static int getRoutingOutput (int source) noexcept;

    void refreshGain() override;
    void stepGain (int delta) override;
    void resized() override;
    void paint (juce::Graphics&) override;

    /** The digital gain's range: -24 to 0 dB. */
    virtual juce::Range<int> gainRange() const;

    using SourceBlockVLBase::syncPropertyChanged;
    void syncPropertyChanged (SyncPropertyBase<juce::String>*) override;

    int getType() const noexcept { return type; }
    const juce::String& getBluetoothName() const noexcept { return bluetoothName; }
    const juce::AttributedString& getInfoText() const noexcept { return infoText; }
    OutputRoutButton& getRoutingButton() noexcept { return *routingButton; }
    bool hasSymbol() const noexcept { return symbol != nullptr; }
    juce::Rectangle<int> getSymbolArea() const noexcept { return symbolArea; }
    juce::Rectangle<int> getTextArea() const noexcept { return textArea; }

private:
    void openOutputRouting();

    SIPHostProperties& network;
    const OutputRoutingTargets routing;
    std::unique_ptr<juce::Drawable> symbol;
    juce::Rectangle<int> symbolArea, textArea;
    juce::AttributedString infoText;
    const int type;
    juce::String bluetoothName;
    std::unique_ptr<OutputRoutButton> routingButton;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE (SourceBlockDigital)
};

/** The compact console's headset input: a digital block of source 2 with its own range. */
class SourceBlockHeadset : public SourceBlockDigital
{
public:
    SourceBlockHeadset (const SourceBlockReferences& references, SIPHostProperties& network, const juce::String& deviceName,
                        const OutputRoutingTargets& routing);

    /** -12 to 12 dB. */
    juce::Range<int> gainRange() const override;
};

/** The console's second USB port: a known microphone or receiver of the maker shows its
    picture, model name and gain (and, for the two camera microphones, a pad switch);
    anything else shows the Secondary block of source 9. Message thread only. */
class SourceBlockUSB2 : public SourceBlockVLBase
{
public:
    /** `hostedProductCode` is the product code on the USB 2 port and `hostedProduct26or28`
        whether it has a pad (the property engine's); `colourSignal` carries the channel's
        colour. */
    SourceBlockUSB2 (const SourceBlockReferences& references, Property<int>& hostedProductCode, sigslot::signal_st<juce::Colour>& colourSignal,
                     SIPHostProperties& network, const juce::String& deviceName, const OutputRoutingTargets& routing,
                     Property<bool>& hostedProduct26or28);
    ~SourceBlockUSB2() override;

    /** The model name of a product code on USB 2; empty when it is not one of the table. */
    static juce::String getModelName (int productCode);

    /** The picture of a product code of the table; nothing for any other code. */
    static std::unique_ptr<juce::Drawable> getModelPicture (int productCode);

    void setDeviceType (int productCode);

    void refreshGain() override;
    void stepGain (int delta) override;
    void updateControls() override;
    void resized() override;
    void paint (juce::Graphics&) override;

    bool isDeviceKnown() const noexcept { return deviceKnown; }
    bool hasPicture() const noexcept { return picture != nullptr; }
    SourceBlockDigital& getSecondaryBlock() noexcept { return *secondaryBlock; }
    const juce::Label& getModelLabel() const noexcept { return modelLabel; }
    MicConfigToggle& getPadToggle() noexcept { return *padToggle; }
    juce::Rectangle<int> getPictureColumn() const noexcept { return pictureColumn; }
    juce::Rectangle<int> getPictureArea() const noexcept { return pictureArea; }

private:
    std::unique_ptr<SourceBlockDigital> secondaryBlock;
    Property<int>& hostedProductCode;
    Property<bool>& hostedProduct26or28;
    std::unique_ptr<juce::Drawable> picture;
    juce::Rectangle<int> pictureColumn, pictureArea;
    juce::Label modelLabel;
    bool deviceKnown = true;
    juce::Colour backgroundColour;
    std::unique_ptr<MicConfigToggle> padToggle;
    std::vector<sigslot::scoped_connection> connections;
    std::vector<sigslot::scoped_connection> padBinding;

    JUCE_DECLARE_NON_COPYABLE (SourceBlockUSB2)
};
