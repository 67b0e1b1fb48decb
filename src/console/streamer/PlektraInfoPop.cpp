#include "console/streamer/PlektraInfoPop.h"

#include "console/settings/SettingsLabels.h"
#include "model/ConsoleIds.h"
#include "ui/toolkit/theme/ColourTheme.h"

#include <array>
#include <memory>
#include <utility>

PlektraInfoComp::PlektraInfoComp (sigslot::signal_st<bool>& visibilityRequest, SyncTree& syncTree)
    : systemFirmwareVersion (&syncTree, { ConsoleIds::SYSTEM }, ConsoleIds::systemFirmwareVersion),
      systemSerialNumber (&syncTree, { ConsoleIds::SYSTEM }, ConsoleIds::systemSerialNumber),
      buildMixerVersion (&syncTree, { ConsoleIds::BUILD }, ConsoleIds::buildMixerVersion),
      buildMixerModulesGitSha (&syncTree, { ConsoleIds::BUILD }, ConsoleIds::buildMixerModulesGitSha)
{
    closeButton.setSize (34, 34);
    closeButton.onClick = [&visibilityRequest] { visibilityRequest (false); };
    closeButton.setDescription (juce::translate ("Close Device Info"));
    addAndMakeVisible (closeButton);

    const auto colour = getColour (64);
    const auto label = [this, colour] (juce::Label& l, float points, const juce::String& text, LabelWeight weight, juce::Justification j) {
        setUpLabel (*this, l, points, text, colour, weight, j);
        // What the pop-up is for: read out as it is shown.
        l.setAccessible (true);
    };

    label (title, 21.0f, juce::translate ("Device Information"), LabelWeight::bold, juce::Justification::centred);

    for (auto [name, text] : { std::pair { &firmwareName, "Firmware Version" }, std::pair { &serialName, "Serial Number" },
                               std::pair { &mixerName, "Mixer Build" } })
        label (*name, 19.0f, juce::translate (text) + ":", LabelWeight::bold, juce::Justification::centredRight);

    for (auto [value, placeholder] : { std::pair { &firmwareValue, "x" }, std::pair { &serialValue, "y" }, std::pair { &mixerValue, "z" } })
        label (*value, 19.0f, placeholder, LabelWeight::regular, juce::Justification::centredLeft);

    for (auto* p : { &systemFirmwareVersion, &systemSerialNumber, &buildMixerVersion, &buildMixerModulesGitSha })
        p->addListener (this);

    syncPropertyChanged (&systemFirmwareVersion);
    syncPropertyChanged (&systemSerialNumber);
    syncPropertyChanged (&buildMixerVersion);
}

PlektraInfoComp::~PlektraInfoComp()
{
    for (auto* p : { &systemFirmwareVersion, &systemSerialNumber, &buildMixerVersion, &buildMixerModulesGitSha })
        p->removeListener (this);
}

juce::String PlektraInfoComp::mixerBuildText (const juce::String& version, const juce::String& modulesHash)
{
    return version + "#" + modulesHash;
}

void PlektraInfoComp::syncPropertyChanged (SyncPropertyBase<juce::String>* changed)
{
    if (changed == &systemFirmwareVersion)
        firmwareValue.setText (systemFirmwareVersion.getValue(), juce::dontSendNotification);
    else if (changed == &systemSerialNumber)
        serialValue.setText (systemSerialNumber.getValue(), juce::dontSendNotification);
    else if (changed == &buildMixerVersion || changed == &buildMixerModulesGitSha)
        mixerValue.setText (mixerBuildText (buildMixerVersion.getValue(), buildMixerModulesGitSha.getValue()), juce::dontSendNotification);
}

void PlektraInfoComp::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    closeButton.setBounds (juce::Rectangle<int> (27, 29, 0, 0).withSizeKeepingCentre (34, 34));

    // The box above a bottom margin, centred; the title fills what is above it.
    const auto boxHeight = juce::jmin (juce::jmax (0, h - 27), 173);
    infoBox = { (w - 451) / 2, juce::jmax (0, h - 27) - boxHeight, 451 + ((w - 451) & 1), boxHeight };
    title.setBounds ((w - 210) / 2, 0, 210 + ((w - 210) & 1), infoBox.getY());

    const auto verticalInset = juce::jmax (0, (infoBox.getHeight() - 90) / 2);
    const auto horizontalInset = juce::jmax (0, (infoBox.getWidth() - 340) / 2);
    auto rows = infoBox.reduced (horizontalInset, verticalInset);
    const auto rowHeight = rows.getHeight() / 3;
    const std::array<std::pair<juce::Label*, juce::Label*>, 3> rowLabels { { { &firmwareName, &firmwareValue },
                                                                             { &serialName, &serialValue },
                                                                             { &mixerName, &mixerValue } } };

    for (size_t i = 0; i < rowLabels.size(); ++i)
    {
        auto row = i + 1 < rowLabels.size() ? rows.removeFromTop (rowHeight) : rows;
        rowLabels[i].first->setBounds (row.removeFromLeft (juce::jmin (170, row.getWidth())));
        rowLabels[i].second->setBounds (row);
    }
}

void PlektraInfoComp::paint (juce::Graphics& g)
{
    g.setColour (getColour (139));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 10.0f);
    g.setColour (getColour (0));
    g.fillRect (infoBox);
}

//==============================================================================
PlektraInfoPop::PlektraInfoPop (SyncTree& syncTree, Property<bool>& noPopupShown)
    : DeviceDialogWindow (PlektraInfoComp::panelWidth, PlektraInfoComp::panelHeight, noPopupShown),
      visibilityRequest (showSignal)
{
    auto panel = std::make_unique<PlektraInfoComp> (visibilityRequest, syncTree);
    content = panel.get();
    adoptPanel (std::move (panel));
}

PlektraInfoPop::~PlektraInfoPop() = default;
