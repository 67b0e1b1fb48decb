#include "console/VLT2HomePanel.h"

#include "console/streamer/PlektraQuickSetup.h"
#include "engine/CorvaneEngine.h"
#include "engine/groups/CurrentShowState.h"
#include "engine/groups/ShowControlState.h"
#include "model/SystemAndOutputProperties.h"
#include "resources/VelmaroResources.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/pictures/DevicePictures.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/ShowSelectButton.h"

namespace
{
    juce::String iconResourceForKind (int kind)
    {
        switch (kind)
        {
            case 1: return "home/audio-setup.svg";
            case 2: return "home/transfer-recordings.svg";
            case 3: return "home/customize-pads.svg";
            case 4: return "home/device-configuration.svg";
            default: return {};
        }
    }

    void fillVerticalGradient (juce::Graphics& g, juce::Rectangle<float> area, juce::Colour top, juce::Colour bottom)
    {
        g.setGradientFill (juce::ColourGradient::vertical (top, area.getY(), bottom, area.getBottom()));
        g.fillRect (area);
    }

    constexpr int homeHeaderHeight = 131;
    constexpr int quickSetupHeight = 278;
}

//==============================================================================
VLT2HomePanel::HomeButton::HomeButton (Property<VLT2UIMode>& mode, int buttonKind)
    : juce::Button ({}),
      uiMode (mode),
      kind (buttonKind)
{
    const auto caption = getTextForKind (kind);

    if (const auto resource = iconResourceForKind (kind); resource.isNotEmpty())
        icon = VelmaroResources::createDrawable (resource);

    label.setText (caption, juce::dontSendNotification);
    label.setFont (getFontWithPointHeight (16.0f, false));
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::textColourId, getColour (64));
    label.setEditable (false, false);
    label.setAccessible (false);
    label.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (label);

    setDescription (caption);
    setOpaque (false);
}

juce::String VLT2HomePanel::HomeButton::getTextForKind (int kind)
{
    switch (kind)
    {
        case 1: return "Audio Setup";
        case 2: return "Transfer Recordings";
        case 3: return "Customize NIMBO Pads";
        case 4: return "Device Configuration";
        default: return {};
    }
}

void VLT2HomePanel::HomeButton::clicked()
{
    const auto mode = (VLT2UIMode) kind;

    if (uiMode.get() != mode)
        uiMode.set (mode);
}

void VLT2HomePanel::HomeButton::enablementChanged()
{
    setAlpha (isEnabled() ? 1.0f : 0.5f);
}

void VLT2HomePanel::HomeButton::resized()
{
    const auto labelHeight = juce::jmin (getHeight(), 34);
    labelArea = { 0, getHeight() - labelHeight, getWidth(), labelHeight };
    label.setBounds (labelArea);
    repaint();
}

void VLT2HomePanel::HomeButton::paintButton (juce::Graphics& g, bool, bool)
{
    fillVerticalGradient (g, labelArea.toFloat(), getColour (121), getColour (112));

    if (icon != nullptr)
        icon->drawWithin (g, juce::Rectangle<int> (0, 0, getWidth(), getHeight() - labelArea.getHeight()).toFloat(),
                          juce::RectanglePlacement::centred, 1.0f);
}

//==============================================================================
VLT2HomePanel::VLT2HomePanel (Property<VLT2UIMode>& uiMode, CurrentShowState& shows, ShowControlState& control,
                              SystemSettingsProperties& system, VlSyncTypes::StorageVolume& volume, Property<bool>& pagesAccessible)
    : audioSetupButton (std::make_unique<HomeButton> (uiMode, 1)),
      padsButton (std::make_unique<HomeButton> (uiMode, 3)),
      configButton (std::make_unique<HomeButton> (uiMode, 4)),
      systemProperties (system),
      storageVolume (volume),
      showSelection (shows),
      showControl (control),
      showSelector (std::make_unique<ShowSelectButton> (shows.currentShowName))
{
    // Its gradient covers the whole page: the root's own background under it need not be drawn.
    setOpaque (true);
    setTitle ("Device home page");

    addAndMakeVisible (*audioSetupButton);
    addAndMakeVisible (*padsButton);
    addAndMakeVisible (*configButton);
    addAndMakeVisible (*showSelector);

    showSelection.currentShowIcon.addListener (this);
    showControl.showControlExport.addListener (this);
    systemProperties.transferMode.addListener (this);
    systemProperties.disableAllPhysicalButtons.addListener (this);
    storageVolume.storageVolumeState.addListener (this);

    accessibleConnection = pagesAccessible.changed.connect ([this] (bool accessible) { setAccessible (accessible); });
    setAccessible (pagesAccessible.get());

    // The page shows the console as it stands now, not only after its next change.
    updatePicture();
    VLT2HomePanel::updateButtonStates();
}

VLT2HomePanel::~VLT2HomePanel()
{
    accessibleConnection.disconnect();
    storageVolume.storageVolumeState.removeListener (this);
    systemProperties.disableAllPhysicalButtons.removeListener (this);
    systemProperties.transferMode.removeListener (this);
    showControl.showControlExport.removeListener (this);
    showSelection.currentShowIcon.removeListener (this);
}

void VLT2HomePanel::updateButtonStates()
{
    const auto enabled = ! systemProperties.disableAllPhysicalButtons.getValue();

    for (auto* button : { audioSetupButton.get(), padsButton.get(), configButton.get() })
        button->setEnabled (enabled);
}

void VLT2HomePanel::updatePicture()
{
    picture = createShowIconDrawable (showSelection.currentShowIcon.getValue());
    repaint();
}

void VLT2HomePanel::syncPropertyChanged (SyncPropertyBase<int>*)
{
    updatePicture();
}

void VLT2HomePanel::syncPropertyChanged (SyncPropertyBase<TransferModeType>*)
{
    updateButtonStates();
}

void VLT2HomePanel::syncPropertyChanged (SyncPropertyBase<bool>*)
{
    updateButtonStates();
}

void VLT2HomePanel::syncPropertyChanged (SyncPropertyBase<VlSyncTypes::StorageVolume::State_t>*)
{
    updateButtonStates();
}

juce::Rectangle<int> VLT2HomePanel::insetCell (juce::Rectangle<int> cell) const
{
    return { cell.getX() + buttonMarginX, cell.getY() + buttonMarginY, juce::jmax (0, cell.getWidth() - 2 * buttonMarginX),
             juce::jmax (0, cell.getHeight() - 2 * buttonMarginY) };
}

void VLT2HomePanel::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    rowHeight = 204;
    buttonMarginY = 10;
    const auto c = juce::jmax (0, w - 34);
    columnWidth = c / 3;
    buttonMarginX = (columnWidth - buttonWidth) / 2;

    const auto header = juce::jmin (juce::jmax (h, 0), homeHeaderHeight);
    const auto m = juce::jmin (c, 100);
    const auto p = juce::jmin (m, 81);
    const auto pictureTop = (header - 81) / 2;
    pictureArea = { m - p + 17, pictureTop, p, juce::jmax (0, header - 2 * pictureTop) };

    const auto selectorTop = (header - 33) / 2;
    const auto selectorWidth = c - m < 260 ? c - m - 20 : 240;
    showSelector->setBounds (m + 27, selectorTop, juce::jmax (0, selectorWidth), juce::jmax (0, header - 2 * selectorTop));

    buttonArea = { 17, header, c, h - header };
}

void VLT2HomePanel::paint (juce::Graphics& g)
{
    fillVerticalGradient (g, getLocalBounds().toFloat(), getColour (132), getColour (0));

    if (picture != nullptr)
        picture->drawWithin (g, pictureArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

//==============================================================================
VLT2HomePanelVLT2Brisa::VLT2HomePanelVLT2Brisa (Property<VLT2UIMode>& uiMode, CurrentShowState& shows, ShowControlState& control,
                                                SystemSettingsProperties& system, VlSyncTypes::StorageVolume& volume,
                                                Property<bool>& pagesAccessible)
    : VLT2HomePanel (uiMode, shows, control, system, volume, pagesAccessible),
      transferButton (std::make_unique<HomeButton> (uiMode, 2))
{
    addAndMakeVisible (*transferButton);
    updateButtonStates();
}

VLT2HomePanelVLT2Brisa::~VLT2HomePanelVLT2Brisa() = default;

void VLT2HomePanelVLT2Brisa::updateButtonStates()
{
    VLT2HomePanel::updateButtonStates();

    const auto buttonsAllowed = ! systemProperties.disableAllPhysicalButtons.getValue();
    const auto storageFound = systemProperties.transferMode.getValue() == transferModeStorageFolderFound
                           || storageVolume.copyDeviceStatus().flag1;
    transferButton->setEnabled (buttonsAllowed && storageFound);
}

void VLT2HomePanelVLT2Brisa::resized()
{
    VLT2HomePanel::resized();

    auto area = buttonArea;
    auto firstRow = area.removeFromTop (juce::jmin (area.getHeight(), rowHeight));
    auto secondRow = area.removeFromTop (juce::jmin (area.getHeight(), rowHeight));

    auto column = [this] (juce::Rectangle<int>& row) { return row.removeFromLeft (juce::jmin (row.getWidth(), columnWidth)); };

    audioSetupButton->setBounds (insetCell (column (firstRow)));
    configButton->setBounds (insetCell (column (firstRow)));
    padsButton->setBounds (insetCell (firstRow));
    transferButton->setBounds (insetCell (column (secondRow)));
}

//==============================================================================
VLT2HomePanelPlektra::VLT2HomePanelPlektra (Property<VLT2UIMode>& uiMode, CurrentShowState& shows, ShowControlState& control,
                                            SystemSettingsProperties& system, VlSyncTypes::StorageVolume& volume,
                                            Property<bool>& pagesAccessible, SyncTree& syncTree,
                                            sigslot::signal_st<bool>& presentationInfoRequested, Property<bool>* presenterMode)
    : VLT2HomePanel (uiMode, shows, control, system, volume, pagesAccessible),
      quickSetup (std::make_unique<PlektraQuickSetup> (syncTree, uiMode, presentationInfoRequested, presenterMode))
{
    addAndMakeVisible (*quickSetup);
}

VLT2HomePanelPlektra::~VLT2HomePanelPlektra() = default;

void VLT2HomePanelPlektra::resized()
{
    VLT2HomePanel::resized();

    auto area = buttonArea.withTrimmedBottom (juce::jmin (buttonArea.getHeight(), 20));
    const auto quickHeight = juce::jmin (area.getHeight(), quickSetupHeight);
    const auto quickArea = area.removeFromBottom (quickHeight);
    auto row = area.removeFromTop (juce::jmin (area.getHeight(), rowHeight));

    auto column = [this] (juce::Rectangle<int>& r) { return r.removeFromLeft (juce::jmin (r.getWidth(), columnWidth)); };

    audioSetupButton->setBounds (insetCell (column (row)));
    configButton->setBounds (insetCell (column (row)));
    padsButton->setBounds (insetCell (row));

    const auto x = quickArea.getX() + juce::jmin (quickArea.getWidth(), buttonMarginX + 1);
    const auto right = juce::jmin (padsButton->getRight(), quickArea.getRight());
    const auto left = juce::jmax (audioSetupButton->getX(), quickArea.getX());
    quickSetup->setBounds (x, quickArea.getY(), juce::jmax (0, right - left), quickHeight);
}
