#include "videoconsole/ui/sceneeditor/CameraPanel.h"

#include "devices/videoconsole/model/ShowRecords.h"
#include "ui/toolkit/lookandfeel/CorvaneStyles.h"
#include "videoconsole/ui/sceneeditor/ControlSectionLook.h"

#include <algorithm>

namespace cameracontrols
{
    constexpr int margin = 12;
    constexpr int headingHeight = 27;
    constexpr int toggleHeight = 18;
    constexpr int sliderGap = 7;
    constexpr int sliderHeight = 41;
    constexpr int rowHeight = 27;

    /** The menu's modes, in the console's order: item id = mode + 1. */
    const char* const modeNames[] = { "AUTO", "INDOOR", "OUTDOOR", "ONE SHOT", "MANUAL" };
    constexpr int oneShotMode = 3;
    constexpr int manualMode = 4;
}

CameraPanel::CameraPanel (QuenlorTypes::NDISourceInfo& cameraRecord) : camera (cameraRecord)
{
    namespace C = cameracontrols;
    const auto grey = juce::Colour (0xff6c6c6cu);

    styleControlSectionLabel (exposureLabel, juce::translate ("EXPOSURE"), grey);
    addAndMakeVisible (exposureLabel);
    addAndMakeVisible (exposureDivider);
    autoExposure.text = juce::translate ("AUTO EXPOSURE");
    addAndMakeVisible (autoExposure);
    addAndMakeVisible (iris);
    addAndMakeVisible (gain);
    addAndMakeVisible (shutterSpeed);

    styleControlSectionLabel (whiteBalanceLabel, juce::translate ("WHITE BALANCE"), grey);
    addAndMakeVisible (whiteBalanceLabel);
    addAndMakeVisible (whiteBalanceDivider);
    styleControlSectionLabel (modeLabel, juce::translate ("MODE"), juce::Colours::white);
    addAndMakeVisible (modeLabel);

    for (int m = 0; m < (int) std::size (C::modeNames); ++m)
        modeBox.addItem (juce::translate (C::modeNames[m]), m + 1);

    modeBox.setColour (juce::ComboBox::backgroundColourId, juce::Colours::black);
    modeBox.getProperties().set (CorvaneStyles::fontSizeKey, 16.0);
    modeBox.addListener (this);
    addAndMakeVisible (modeBox);
    addAndMakeVisible (red);
    addAndMakeVisible (blue);

    oneShot.setButtonText (juce::translate ("ONE SHOT"));
    oneShot.setComponentID (CorvaneStyles::outlinedStyle);
    oneShot.getProperties().set (CorvaneStyles::fontSizeKey, 16.0);
    oneShot.getProperties().set (CorvaneStyles::cornerSizeKey, 3.0);
    oneShot.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    oneShot.setColour (juce::TextButton::buttonOnColourId, juce::Colours::transparentBlack);
    oneShot.setColour (juce::TextButton::textColourOffId, juce::Colours::white);
    oneShot.setColour (juce::TextButton::textColourOnId, juce::Colours::white);
    oneShot.addListener (this);
    addChildComponent (oneShot);

    activeConnection = active.changed.connect ([this] (bool a) { activeChanged (a); });
    setVisible (false);
}

CameraPanel::~CameraPanel()
{
    bindings.clear();
    activeConnection.disconnect();
    oneShot.removeListener (this);
    modeBox.removeListener (this);
}

void CameraPanel::activeChanged (bool isActive)
{
    bindings.clear();

    if (isActive)
    {
        auto& ptz = camera.ptz;
        bindProperties (ptz.ptzExpAuto, autoExposure.state, &bindings);
        bindProperties (ptz.ptzExpIris, iris.value, &bindings);
        bindProperties (ptz.ptzExpGain, gain.value, &bindings);
        bindProperties (ptz.ptzExpShutterSpeed, shutterSpeed.value, &bindings);
        bindProperties (ptz.ptzWBlue, blue.value, &bindings);
        bindProperties (ptz.ptzWBRed, red.value, &bindings);
        bindings.emplace_back (ptz.ptzWBMode.changed.connect ([this] (QuenlorTypes::NDIPtzInfo::WBModeType m) { whiteBalanceModeChanged ((int) m); }));
        bindings.emplace_back (ptz.ptzExpAuto.changed.connect ([this] (bool e) { autoExposureChanged (e); }));

        autoExposureChanged (ptz.ptzExpAuto.get());
        whiteBalanceModeChanged ((int) ptz.ptzWBMode.get());
    }

    setVisible (isActive);
}

void CameraPanel::whiteBalanceModeChanged (int mode)
{
    // Set without a notice: the box's own report would only write the same mode back.
    modeBox.setSelectedId (mode + 1, juce::dontSendNotification);
    red.setVisible (mode == cameracontrols::manualMode);
    blue.setVisible (mode == cameracontrols::manualMode);
    oneShot.setVisible (mode == cameracontrols::oneShotMode);
    updateHeight();
    resized();
}

void CameraPanel::autoExposureChanged (bool automatic)
{
    iris.setVisible (! automatic);
    gain.setVisible (! automatic);
    shutterSpeed.setVisible (! automatic);
    updateHeight();
    resized();
}

void CameraPanel::updateHeight()
{
    namespace C = cameracontrols;
    const auto rowOf = [] (const juce::Component& c) { return c.isVisible() ? C::sliderGap + C::sliderHeight : 0; };

    auto h = C::margin + C::headingHeight + 1 + C::margin + C::toggleHeight;
    h += rowOf (iris) + rowOf (gain) + rowOf (shutterSpeed);
    h += C::margin + C::headingHeight + 1 + C::margin + C::rowHeight;
    h += rowOf (red) + rowOf (blue);
    h += oneShot.isVisible() ? C::margin + C::rowHeight : 0;
    h += C::margin;
    preferredHeight.set (h);
}

void CameraPanel::resized()
{
    namespace C = cameracontrols;
    auto area = getLocalBounds();
    const auto w = area.getWidth();
    area.removeFromTop (C::margin);

    placeNextRow (area, exposureLabel, 0, C::headingHeight);
    placeNextRow (area, exposureDivider, 0, 1);
    placeNextRow (area, autoExposure, C::margin, C::toggleHeight);

    for (auto* s : { &iris, &gain, &shutterSpeed })
        if (s->isVisible())
            placeNextRow (area, *s, C::sliderGap, C::sliderHeight);

    placeNextRow (area, whiteBalanceLabel, C::margin, C::headingHeight);
    placeNextRow (area, whiteBalanceDivider, 0, 1);
    area.removeFromTop (C::margin);
    auto modeRow = area.removeFromTop (C::rowHeight);
    modeLabel.setBounds (modeRow.removeFromLeft (w / 3));
    modeBox.setBounds (modeRow);

    for (auto* s : { &red, &blue })
        if (s->isVisible())
            placeNextRow (area, *s, C::sliderGap, C::sliderHeight);

    if (oneShot.isVisible())
        placeNextRow (area, oneShot, C::margin, C::rowHeight);
}

void CameraPanel::buttonClicked (juce::Button* b)
{
    if (b == &oneShot)
        camera.ptz.ptzWBOneShot();
}

void CameraPanel::comboBoxChanged (juce::ComboBox* box)
{
    if (box != &modeBox || modeBox.getSelectedId() == 0)
        return;

    camera.ptz.ptzWBMode.set (QuenlorTypes::NDIPtzInfo::WBModeType (modeBox.getSelectedId() - 1));
}
