#include "usbmic/AppSettings.h"

#include "VelmaroVersion.h"
#include "audio/devices/OutputDeviceWatcher.h"
#include "engine/ApplicationSettings.h"
#include "resources/VelmaroResources.h"
#include "ui/toolkit/dialogs/FileChoosers.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/ColouredDrawableButton.h"
#include "ui/toolkit/widgets/FillComponent.h"

namespace
{
    /** Theme colour 14 darkened to five sevenths in each channel, alpha kept. */
    juce::Colour darkenedPanelColour()
    {
        const auto c = getColour (14);
        auto scale = [] (juce::uint8 v) { return (juce::uint8) ((int) v * 5 / 7); };
        return juce::Colour (scale (c.getRed()), scale (c.getGreen()), scale (c.getBlue()), c.getAlpha());
    }

    std::unique_ptr<juce::Drawable> loadIcon (const char* name)
    {
        if (auto icon = VelmaroResources::createDrawable (juce::String ("usbmic/") + name))
            return icon;

        jassertfalse;
        return std::make_unique<juce::DrawableComposite>();
    }

    void setUpCaption (juce::Label& caption, const juce::String& text, bool accessible)
    {
        caption.setText (text, juce::dontSendNotification);
        caption.setFont (getFontWithPointHeight (14.0f, true));
        caption.setJustificationType (juce::Justification::right);
        caption.setColour (juce::Label::textColourId, getColour (64));
        caption.setAccessible (accessible);
    }

    /** A request button: its black picture drawn in theme colour 1 on the darkened panel colour. */
    std::unique_ptr<ColouredDrawableButton> makeRequestButton (const char* iconName, const juce::String& description)
    {
        auto button = std::make_unique<ColouredDrawableButton> (ColouredDrawableButton::roundedRectangle);
        auto icon = loadIcon (iconName);
        icon->replaceColour (getColour (0), getColour (1));
        auto offIcon = icon->createCopy();
        setButtonImagesWithColours (*button, std::move (offIcon), std::move (icon), juce::Colours::transparentBlack,
                                    juce::Colours::transparentBlack, juce::Colours::transparentBlack);
        const auto face = darkenedPanelColour();
        button->setColours (face, face, face, getColour (14));
        button->edgeIndentFactor.set (0.28f);
        button->setDescription (description);
        return button;
    }

}

AppSettings::AppSettings (ApplicationSettings& appSettings, OutputDeviceWatcher& watcher, sigslot::signal_st<>& firmware,
                          sigslot::signal_st<>& factoryReset)
    : settings (appSettings),
      outputWatcher (watcher),
      firmwareRequest (firmware),
      factoryResetRequest (factoryReset),
      background (std::make_unique<FillComponent> (getColour (14), FillComponent::rectangle, 3.0f)),
      firmwareButton (makeRequestButton ("download.svg", juce::translate ("Available Firmware"))),
      factoryResetButton (makeRequestButton ("reset.svg", juce::translate ("Factory Reset"))),
      clearFolderButton (std::make_unique<ColouredDrawableButton> (ColouredDrawableButton::roundedRectangle)),
      optionalFirmwareToggle (std::make_unique<juce::ToggleButton>())
{
    chooseFolder = [this] (const juce::String& title, const juce::File& start, FolderChosen done) {
        fileChooser = FileChoosers::open ({ title, start, {}, true }, std::move (done));
    };

    setUpCaption (firmwareCaption, juce::translate ("Available Firmware"), false);
    setUpCaption (factoryResetCaption, juce::translate ("FACTORY_RESET"), false);
    setUpCaption (outputCaption, juce::translate ("MONITOR_OUT"), false);
    setUpCaption (localPathCaption, juce::translate ("Local Recordings:"), true);
    setUpCaption (versionCaption, juce::translate ("App Version:"), false);
    setUpCaption (optionalFirmwareCaption, juce::translate ("Optional Firmware Updates"), false);

    outputDeviceBox.setColour (juce::ComboBox::backgroundColourId, getColour (29));
    outputDeviceBox.setColour (juce::ComboBox::buttonColourId, getColour (43));
    outputDeviceBox.setColour (juce::ComboBox::arrowColourId, getColour (29));
    outputDeviceBox.setColour (juce::ComboBox::outlineColourId, getColour (2));
    outputDeviceBox.setJustificationType (juce::Justification::left);
    outputDeviceBox.setDescription (juce::translate ("Monitor Output"));
    outputDeviceBox.addListener (this);

    localPathLabel.setFont (getFontWithPointHeight (14.0f, false));
    localPathLabel.setColour (juce::Label::textColourId, getColour (1).withAlpha (0.8f));
    localPathLabel.setColour (juce::Label::backgroundColourId, getColour (0).withAlpha (0.9f));
    localPathLabel.setEditable (false);
    localPathLabel.addMouseListener (this, true);

    auto pencil = loadIcon ("folder-pencil.svg");
    chooseFolderButton.setImages (pencil.get());

    setButtonImagesWithColours (*clearFolderButton, loadIcon ("bin.svg"), loadIcon ("bin.svg"), juce::Colours::transparentBlack,
                                juce::Colours::transparentBlack, juce::Colours::transparentBlack);
    clearFolderButton->setColours (juce::Colour (0xffa32929), juce::Colour (0xffa32929), getColour (14), getColour (14));
    clearFolderButton->edgeIndentFactor.set (0.3f);

    versionLabel.setText (velmaroVersion, juce::dontSendNotification);
    versionLabel.setFont (getFontWithPointHeight (14.0f, false));
    versionLabel.setJustificationType (juce::Justification::left);
    versionLabel.setColour (juce::Label::textColourId, getColour (64));
    versionLabel.setAccessible (false);

    optionalFirmwareToggle->setAccessible (false);

    addAndMakeVisible (*background);

    for (auto* child : std::initializer_list<juce::Component*> {
             &firmwareCaption, firmwareButton.get(), &factoryResetCaption, factoryResetButton.get(), &outputCaption, &outputDeviceBox,
             &localPathCaption, &localPathLabel, &chooseFolderButton, clearFolderButton.get(), &versionCaption, &versionLabel,
             optionalFirmwareToggle.get(), &optionalFirmwareCaption })
        addAndMakeVisible (child);

    for (auto* button : std::initializer_list<juce::Button*> { firmwareButton.get(), factoryResetButton.get(), &chooseFolderButton,
                                                               clearFolderButton.get(), optionalFirmwareToggle.get() })
        button->addListener (this);

    connections.emplace_back (settings.localContentsPath.changed.connect ([this] (const juce::String& path) { showLocalContentsPath (path); }));
    connections.emplace_back (outputWatcher.defaultOutputName.changed.connect ([this] (const juce::String& name) { refillOutputDevices (name); }));
    connections.emplace_back (outputWatcher.devicesChanged.connect ([this] {
        refillOutputDevices (outputWatcher.defaultOutputName.get());
        outputDeviceBox.hidePopup();
    }));
    connections.emplace_back (settings.dontCheckManifest.changed.connect ([this] (bool dontCheck) { showOptionalFirmware (dontCheck); }));

    showLocalContentsPath (settings.localContentsPath.get());
    refillOutputDevices (outputWatcher.defaultOutputName.get());
    showOptionalFirmware (settings.dontCheckManifest.get());
    setVisible (false);
}

AppSettings::~AppSettings()
{
    connections.clear();
    fileChooser.reset();
    localPathLabel.removeMouseListener (this);
    outputDeviceBox.removeListener (this);
}

juce::Button& AppSettings::getFirmwareButton() noexcept { return *firmwareButton; }
juce::Button& AppSettings::getFactoryResetButton() noexcept { return *factoryResetButton; }
juce::Button& AppSettings::getClearFolderButton() noexcept { return *clearFolderButton; }

std::vector<juce::Label*> AppSettings::getCaptions()
{
    return { &firmwareCaption, &factoryResetCaption, &outputCaption, &localPathCaption, &versionCaption, &optionalFirmwareCaption };
}

void AppSettings::showLocalContentsPath (const juce::String& path)
{
    clearFolderButton->setVisible (path.isNotEmpty());
    localPathLabel.setText (path, juce::dontSendNotification);
}

void AppSettings::refillOutputDevices (const juce::String& defaultName)
{
    outputDeviceBox.clear (juce::dontSendNotification);

    const auto names = outputWatcher.getOutputDeviceNames();

    for (int i = 0; i < names.size(); ++i)
        if (names[i].isNotEmpty())
            outputDeviceBox.addItem (names[i], i + 1);

    // The stored device while it is present, else the system's default: a refill only shows
    // the choice, and only the user's own choice in the list is written.
    const auto stored = settings.outputDevice.get();
    selectOutputDevice (stored.isNotEmpty() && names.contains (stored) ? stored : defaultName);
}

void AppSettings::selectOutputDevice (const juce::String& name)
{
    const auto names = outputWatcher.getOutputDeviceNames();

    for (int i = 0; i < names.size(); ++i)
    {
        if (names[i].isNotEmpty() && names[i] == name)
        {
            outputDeviceBox.setSelectedId (i + 1, juce::dontSendNotification);
            return;
        }
    }
}

void AppSettings::showOptionalFirmware (bool dontCheckManifest)
{
    optionalFirmwareToggle->setToggleState (! dontCheckManifest, juce::dontSendNotification);
}

void AppSettings::comboBoxChanged (juce::ComboBox* box)
{
    if (box == &outputDeviceBox && outputDeviceBox.getSelectedId() != 0)
        settings.outputDevice.set (outputDeviceBox.getText());
}

void AppSettings::buttonClicked (juce::Button* button)
{
    if (button == firmwareButton.get())
        firmwareRequest();
    else if (button == factoryResetButton.get())
        factoryResetRequest();
    else if (button == &chooseFolderButton)
        openFolderChooser();
    else if (button == clearFolderButton.get())
        settings.localContentsPath.set ({});
    else if (button == optionalFirmwareToggle.get())
        settings.dontCheckManifest.set (! optionalFirmwareToggle->getToggleState());
}

void AppSettings::openFolderChooser()
{
    if (! chooseFolder)
        return;

    chooseFolder (juce::translate ("Please select the directory to use"), juce::File::getSpecialLocation (juce::File::userDocumentsDirectory),
                  [safe = juce::Component::SafePointer<AppSettings> (this)] (const juce::File& folder) {
                      if (safe != nullptr && folder != juce::File())
                          safe->settings.localContentsPath.set (folder.getFullPathName());
                  });
}

void AppSettings::mouseDown (const juce::MouseEvent& e)
{
    if (e.originalComponent == &localPathLabel)
        openFolderChooser();
}

void AppSettings::visibilityChanged()
{
    if (! isVisible())
        outputDeviceBox.hidePopup();
}

void AppSettings::paint (juce::Graphics& g)
{
    g.fillAll (getColour (32));

    const auto title = juce::translate ("Settings");
    const auto font = getFontWithPointHeight (28.0f, true);
    g.setColour (getColour (6));
    g.setFont (font);
    g.drawText (title, 32, 24, (int) std::ceil (font.getStringWidthFloat (title)), (int) std::ceil (font.getHeight()),
                juce::Justification::left, true);
}

void AppSettings::resized()
{
    auto area = getLocalBounds();
    area.removeFromTop (titleBandHeight);
    area.removeFromTop (20);

    const auto controlWidth = juce::jmax (0, getWidth() - controlLeft - captionWidth);
    auto rowBottom = area.getY();
    int row = 0;

    auto nextRow = [&] {
        if (row++ > 0)
            area.removeFromTop (rowGap);

        auto r = area.removeFromTop (rowHeight);
        rowBottom = r.getBottom();
        return r;
    };

    auto place = [&] (juce::Label& caption, const juce::Rectangle<int>& r) {
        caption.setBounds (r.getX(), r.getY(), captionWidth, r.getHeight());
        return r.getY() + 6;
    };

    auto r = nextRow();
    firmwareButton->setBounds (controlLeft, place (firmwareCaption, r), 28, 28);

    r = nextRow();
    factoryResetButton->setBounds (controlLeft, place (factoryResetCaption, r), 28, 28);

    r = nextRow();
    outputDeviceBox.setBounds (controlLeft, place (outputCaption, r), controlWidth, 29);

    r = nextRow();
    const auto pathTop = place (localPathCaption, r);
    localPathLabel.setBounds (controlLeft, pathTop, controlWidth, 29);
    chooseFolderButton.setBounds (localPathLabel.getRight() + 13, pathTop, 28, 28);
    clearFolderButton->setBounds (chooseFolderButton.getRight() + 13, pathTop, 28, 28);

    r = nextRow();
    versionLabel.setBounds (controlLeft, place (versionCaption, r), controlWidth, 29);

    r = nextRow();
    optionalFirmwareToggle->setBounds (controlLeft, place (optionalFirmwareCaption, r), controlWidth, 29);

    const auto backgroundBottom = juce::jmin (rowBottom + 20, getHeight());
    background->setBounds (0, titleBandHeight, getWidth(), juce::jmax (0, backgroundBottom - titleBandHeight));
}
