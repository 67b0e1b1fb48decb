#include "console/settings/DeviceInfo.h"

#include "console/settings/SettingsLabels.h"
#include "model/ConsoleIds.h"
#include "ui/toolkit/theme/ColourTheme.h"

DeviceInfo::ContentComponent::ContentComponent (SyncTree& syncTree)
    : systemFirmwareVersion (&syncTree, { ConsoleIds::SYSTEM }, ConsoleIds::systemFirmwareVersion),
      systemSerialNumber (&syncTree, { ConsoleIds::SYSTEM }, ConsoleIds::systemSerialNumber)
{
    systemFirmwareVersion.addListener (this);
    systemSerialNumber.addListener (this);

    const auto colour = getColour (64);
    const auto right = juce::Justification::centredRight, left = juce::Justification::centredLeft;
    setUpLabel (*this, firmwareTitle, 22.0f, juce::translate ("Firmware Version") + " :", colour, LabelWeight::regular, right);
    setUpLabel (*this, serialTitle, 22.0f, juce::translate ("Serial Number") + " :", colour, LabelWeight::regular, right);
    setUpLabel (*this, firmwareValue, 22.0f, {}, colour, LabelWeight::regular, left);
    setUpLabel (*this, serialValue, 22.0f, {}, colour, LabelWeight::regular, left);

    // The titles carry the values for assistive technology.
    firmwareTitle.setAccessible (true);
    serialTitle.setAccessible (true);

    syncPropertyChanged (&systemFirmwareVersion);
    syncPropertyChanged (&systemSerialNumber);
}

DeviceInfo::ContentComponent::~ContentComponent()
{
    systemSerialNumber.removeListener (this);
    systemFirmwareVersion.removeListener (this);
}

void DeviceInfo::ContentComponent::syncPropertyChanged (SyncPropertyBase<juce::String>* changed)
{
    const auto show = [] (SyncProperty<juce::String>& property, juce::Label& value, juce::Label& title) {
        const auto text = property.getValue();
        value.setText (text, juce::dontSendNotification);
        title.setDescription (text);
    };

    if (changed == &systemFirmwareVersion)
        show (systemFirmwareVersion, firmwareValue, firmwareTitle);
    else if (changed == &systemSerialNumber)
        show (systemSerialNumber, serialValue, serialTitle);
}

void DeviceInfo::ContentComponent::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto titleWidth = juce::jmin (270, w);
    const auto valueWidth = juce::jmin (270, w - titleWidth);
    const auto firstRow = juce::jmin (32, h);
    const auto secondRow = juce::jmin (32, h - firstRow);

    firmwareTitle.setBounds (0, 0, titleWidth, firstRow);
    firmwareValue.setBounds (w - valueWidth, 0, valueWidth, firstRow);
    serialTitle.setBounds (0, firstRow, titleWidth, secondRow);
    serialValue.setBounds (w - valueWidth, firstRow, valueWidth, secondRow);
}

//==============================================================================
DeviceInfo::InfoButton::InfoButton (const juce::String& captionText) : juce::Button (captionText)
{
    setUpLabel (*this, caption, 16.0f, captionText, getColour (64));
    setDescription (captionText);
}

DeviceInfo::InfoButton::~InfoButton() = default;

void DeviceInfo::InfoButton::resized()
{
    caption.setBounds (getLocalBounds());
}

void DeviceInfo::InfoButton::paintButton (juce::Graphics& g, bool, bool shouldDrawButtonAsDown)
{
    auto top = getColour (137), bottom = getColour (138);

    if (shouldDrawButtonAsDown)
    {
        top = top.darker (0.4f);
        bottom = bottom.darker (0.4f);
    }

    g.setGradientFill (juce::ColourGradient::vertical (top, 0.0f, bottom, (float) getHeight()));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 5.0f);
}

DeviceInfo::ResetButton::ResetButton() : InfoButton (juce::translate ("Reset Device")) {}

DeviceInfo::LicenceInfoButton::LicenceInfoButton() : InfoButton (juce::translate ("Licence Information")) {}

//==============================================================================
DeviceInfo::DeviceInfo (SyncTree& syncTree, sigslot::signal_st<bool>& resetWarningRequest, Property<unsigned char>& noticesRequest,
                        Property<bool>& settingsAccessible)
    : content (std::make_unique<ContentComponent> (syncTree)),
      viewport (std::make_unique<juce::Viewport> (juce::String())),
      viewed (std::make_unique<juce::Component>()),
      resetButton (std::make_unique<ResetButton>()),
      licenceButton (std::make_unique<LicenceInfoButton>())
{
    // The content sits at the shown component's corner, so the viewport clips neither row.
    content->setBounds (0, 0, contentWidth, contentHeight);
    viewed->setSize (contentWidth, contentHeight);
    viewed->addAndMakeVisible (*content);

    addAndMakeVisible (*viewport);
    viewport->setViewedComponent (viewed.get(), false);
    viewport->setScrollBarsShown (false, false, false, false);
    viewport->setScrollOnDragMode (juce::Viewport::ScrollOnDragMode::never);

    resetButton->onClick = [&resetWarningRequest] { resetWarningRequest (true); };
    // Notified even when it already holds 1: every press opens the notices.
    licenceButton->onClick = [&noticesRequest] { noticesRequest.forceSet ((unsigned char) 1); };
    addAndMakeVisible (*resetButton);
    addAndMakeVisible (*licenceButton);

    accessibleConnection = settingsAccessible.changed.connect ([this] (bool accessible) { setAccessible (accessible); });
    setAccessible (settingsAccessible.get());
}

DeviceInfo::~DeviceInfo()
{
    accessibleConnection.disconnect();
    licenceButton.reset();
    resetButton.reset();
    viewport->setViewedComponent (nullptr, false);
    viewed.reset();
    viewport.reset();
    content.reset();
}

void DeviceInfo::resized()
{
    const auto w = getWidth(), h = getHeight();
    const auto top = juce::jmin (47, h);
    const auto viewportHeight = juce::jmin (109, h - top);
    const auto inset = (w - contentWidth) / 2;
    viewport->setBounds (inset, top, juce::jmax (0, w - 2 * inset), juce::jmax (0, viewportHeight));

    const auto buttonWidth = 228;
    const auto buttonX = w - (int) (0.33f * (float) w) - buttonWidth;
    auto y = top + juce::jmax (0, viewportHeight);
    auto left = h - y;
    const auto take = [&left] (int wanted) {
        const auto v = juce::jlimit (0, juce::jmax (0, left), wanted);
        left -= v;
        return v;
    };

    y += take (12);
    const auto resetHeight = take (47);
    resetButton->setBounds (buttonX, y, buttonWidth, resetHeight);
    y += resetHeight;
    y += take (12);
    licenceButton->setBounds (buttonX, y, buttonWidth, take (47));
}
