#include "console/streamer/PresentInfoPopup.h"

#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/pictures/Icons.h"
#include "ui/toolkit/theme/ColourTheme.h"

namespace
{
    constexpr int pictureWidth = 321;
    constexpr int pictureHeight = 261;

    // Where each control sits on the console picture, in the order of PresentInfoComp::Action.
    // clang-format off
    constexpr std::array<juce::Point<int>, PresentInfoComp::numActions> markerPoints { {
        { 198, 61 },    // top-left pad: start
        { 269, 61 },    // top-right pad: close
        { 269, 120 },   // bottom-right pad: blank black
        { 218, 152 },   // bottom-left pad: blank white
        { 292, 223 },   // right arrow: next
        { 218, 223 },   // left arrow: previous
        { 33, 218 },    // microphone button: mute
        { 107, 218 },   // camera button: disable camera
    } };
    // clang-format on

    /** The upper label takes half the box (rounded), the lower one the rest. */
    void placeInHalves (juce::Rectangle<float> box, juce::Label& upper, juce::Label& lower)
    {
        const auto b = box.toNearestInt();
        const auto upperHeight = juce::roundToInt ((float) b.getHeight() / 2.0f);
        upper.setBounds (b.withHeight (upperHeight));
        lower.setBounds (b.withTrimmedTop (upperHeight));
    }

    /** A connector that turns at a corner: straight to 20 short of it, a quadratic turn with
        the corner as control point, then straight to the end. */
    juce::Path bentConnector (juce::Point<float> from, juce::Point<float> corner, juce::Point<float> to)
    {
        const auto before = corner + (from - corner) * (20.0f / juce::jmax (1.0f, from.getDistanceFrom (corner)));
        const auto after = corner + (to - corner) * (20.0f / juce::jmax (1.0f, to.getDistanceFrom (corner)));
        juce::Path p;
        p.startNewSubPath (from);
        p.lineTo (before);
        p.quadraticTo (corner, after);
        p.lineTo (to);
        return p;
    }
}

//==============================================================================
PresentInfoComp::PresentInfoComp (sigslot::signal_st<bool>& request, SyncProperty<PresenterSoftware>& software)
    : consolePicture (loadIcon ("streamer/console-top.svg")),
      presentationInfoRequest (request),
      presenterSoftware (software)
{
    closeButton.setSize (27, 27);
    closeButton.onClick = [this] { presentationInfoRequest (false); };
    closeButton.setDescription (juce::translate ("Close the presentation mode information"));
    addAndMakeVisible (closeButton);

    auto setUpLabel = [this] (juce::Label& label, const juce::String& text, float points, bool bold, int colour) {
        label.setText (text, juce::dontSendNotification);
        label.setFont (getFontWithPointHeight (points, bold));
        label.setColour (juce::Label::textColourId, getColour (colour));
        label.setJustificationType (juce::Justification::centred);
        label.setEditable (false);
        addAndMakeVisible (label);
    };

    setUpLabel (title, juce::translate ("Presentation Mode"), 28.0f, true, 64);

    const std::pair<juce::Label*, juce::String> actions[] {
        { &startLabel, juce::translate ("Start Presentation") },
        { &startKeyLabel, {} },
        { &blankWhiteLabel, juce::translate ("Blank Slide White") },
        { &blankWhiteKeyLabel, "(w)" },
        { &closeLabel, juce::translate ("Close Presentation") },
        { &closeKeyLabel, "(Esc)" },
        { &blankBlackLabel, juce::translate ("Blank Slide Black") + " (b)" },
        { &muteLabel, juce::translate ("Mute") },
        { &disableCameraLabel, juce::translate ("Disable Camera") },
        { &nextLabel, juce::translate ("Next Slide") + " (" + juce::String::charToString ((juce::juce_wchar) 0x2192) + ")" },
        { &previousLabel, juce::translate ("Previous Slide") + " (" + juce::String::charToString ((juce::juce_wchar) 0x2190) + ")" },
    };

    for (const auto& [label, text] : actions)
        setUpLabel (*label, text, 14.0f, false, 65);

    setUpLabel (modeLabel, juce::translate ("Mode"), 11.0f, false, 64);

    applicationChooser.setLookAndFeel (&chooserLookAndFeel);
    applicationChooser.setOpaque (false);
    applicationChooser.setEditableText (false);
    applicationChooser.addItem ("PowerPoint", 1);
    applicationChooser.addSeparator();
    applicationChooser.addItem ("Keynote", 2);
    applicationChooser.addSeparator();
    applicationChooser.addItem ("Google Slides (MAC)", 3);
    applicationChooser.addSeparator();
    applicationChooser.addItem ("Google Slides (WIN)", 4);
    addAndMakeVisible (applicationChooser);

    // Showing what the console holds must not write it: a value this application does not
    // know stays on the console, with the first application shown.
    applicationChooser.setSelectedId (1, juce::dontSendNotification);
    startKeyLabel.setText (startKeyText (1), juce::dontSendNotification);
    presenterSoftware.addListener (this);
    showConsoleValue ((int) presenterSoftware.getValue());
    applicationChooser.addListener (this);
}

PresentInfoComp::~PresentInfoComp()
{
    presenterSoftware.removeListener (this);
    applicationChooser.removeListener (this);
    applicationChooser.setLookAndFeel (nullptr);
}

juce::String PresentInfoComp::startKeyText (int chooserId)
{
    switch (chooserId)
    {
        case 2: return "(Opt+Cmd+p)";
        case 3: return "(Cmd+Enter)";
        case 4: return "(Ctrl+F5)";
        default: return "(F5)";
    }
}

void PresentInfoComp::showConsoleValue (int value)
{
    if (value < 0 || value > 3)
        return;

    applicationChooser.setSelectedId (value + 1, juce::dontSendNotification);
    startKeyLabel.setText (startKeyText (value + 1), juce::dontSendNotification);
}

void PresentInfoComp::comboBoxChanged (juce::ComboBox*)
{
    // Only the user's choice reaches here: the console's own values are shown without a
    // notification.
    const auto id = applicationChooser.getSelectedId();
    const auto value = id >= 2 && id <= 4 ? id - 1 : 0;
    presenterSoftware.setValue ((PresenterSoftware) value);
    startKeyLabel.setText (startKeyText (id), juce::dontSendNotification);
}

void PresentInfoComp::syncPropertyChanged (SyncPropertyBase<PresenterSoftware>* property)
{
    showConsoleValue ((int) property->getValue());
}

void PresentInfoComp::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    closeButton.setBounds (juce::Rectangle<int> (27, 27, 0, 0).withSizeKeepingCentre (27, 27));

    pictureBounds = { 152, h - 229 - pictureHeight / 2, pictureWidth, pictureHeight };

    for (size_t i = 0; i < markers.size(); ++i)
        markers[i] = (pictureBounds.getPosition() + markerPoints[i]).toFloat();

    const auto titleHeight = juce::jmin (h, 92);
    title.setBounds ((w - 321) / 2, 0, 321 + ((w - 321) & 1), titleHeight);

    // The start box under the title, the right column under it, the bottom row.
    boxes[startBox] = juce::Rectangle<int> ((w - 133) / 2, titleHeight, 133 + ((w - 133) & 1), 40).toFloat();

    const auto columnX = (float) (w - 212);
    auto y = boxes[startBox].getBottom() + 45.0f;

    for (const auto& [action, gap, height] : { std::tuple { closeBox, 17.0f, 46.0f }, std::tuple { blankBlackBox, 17.0f, 37.0f },
                                               std::tuple { blankWhiteBox, 13.0f, 37.0f }, std::tuple { nextBox, 0.0f, 37.0f } })
    {
        boxes[(size_t) action] = { columnX, y, 132.0f, height };
        y += height + gap;
    }

    const auto rowY = (float) (h - 89);
    boxes[muteBox] = { 103.0f, rowY, 61.0f, 32.0f };
    boxes[disableCameraBox] = { boxes[muteBox].getRight() + 34.0f, rowY, 124.0f, 32.0f };
    boxes[previousBox] = { boxes[disableCameraBox].getRight() + 21.0f, rowY, 133.0f, 32.0f };

    placeInHalves (boxes[startBox], startLabel, startKeyLabel);
    placeInHalves (boxes[closeBox], closeLabel, closeKeyLabel);
    placeInHalves (boxes[blankWhiteBox], blankWhiteLabel, blankWhiteKeyLabel);
    blankBlackLabel.setBounds (boxes[blankBlackBox].toNearestInt());
    nextLabel.setBounds (boxes[nextBox].toNearestInt());
    muteLabel.setBounds (boxes[muteBox].toNearestInt());
    disableCameraLabel.setBounds (boxes[disableCameraBox].toNearestInt());
    previousLabel.setBounds (boxes[previousBox].toNearestInt());

    // Each connector runs from its marker to its box.
    connectorEnds[startBox] = { markers[startBox].x, boxes[startBox].getBottom() };

    for (auto a : { closeBox, blankBlackBox, nextBox })
        connectorEnds[(size_t) a] = { boxes[(size_t) a].getX(), markers[(size_t) a].y };

    for (auto a : { previousBox, disableCameraBox })
        connectorEnds[(size_t) a] = { markers[(size_t) a].x, boxes[(size_t) a].getY() };

    muteCorner = { boxes[muteBox].getCentreX(), markers[muteBox].y };
    connectorEnds[muteBox] = { boxes[muteBox].getCentreX(), boxes[muteBox].getY() };
    blankWhiteCorner = { markers[blankWhiteBox].x, boxes[blankWhiteBox].getCentreY() };
    connectorEnds[blankWhiteBox] = { boxes[blankWhiteBox].getX(), boxes[blankWhiteBox].getCentreY() };

    applicationChooser.setBounds (w - 54 - 136, h - 28 - 22, 136, 22);
    modeLabel.setBounds (applicationChooser.getX() - 50, applicationChooser.getBounds().getCentreY() - 15 / 2, 50, 15);
}

void PresentInfoComp::paint (juce::Graphics& g)
{
    const auto base = getColour (130);
    g.setGradientFill (juce::ColourGradient::vertical (base.brighter (0.1f), 0.0f, base, (float) getHeight()));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 12.0f);

    if (consolePicture != nullptr)
        consolePicture->drawWithin (g, pictureBounds.toFloat(), juce::RectanglePlacement::centred, 1.0f);

    g.setColour (getColour (100));

    for (const auto& m : markers)
        g.fillEllipse (juce::Rectangle<float> (16.0f, 16.0f).withCentre (m));

    const juce::PathStrokeType straight (3.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    const juce::PathStrokeType bent (3.0f, juce::PathStrokeType::curved, juce::PathStrokeType::butt);

    for (auto a : { startBox, closeBox, blankBlackBox, nextBox, previousBox, disableCameraBox })
    {
        juce::Path line;
        line.startNewSubPath (markers[(size_t) a]);
        line.lineTo (connectorEnds[(size_t) a]);
        g.strokePath (line, straight);
    }

    g.strokePath (bentConnector (markers[muteBox], muteCorner, connectorEnds[muteBox]), bent);
    g.strokePath (bentConnector (markers[blankWhiteBox], blankWhiteCorner, connectorEnds[blankWhiteBox]), bent);

    g.setColour (getColour (1));

    for (auto a : { startBox, blankWhiteBox, closeBox, blankBlackBox, nextBox, previousBox, muteBox, disableCameraBox })
        g.fillRoundedRectangle (boxes[(size_t) a], 5.0f);
}

//==============================================================================
PresentInfoPopup::PresentInfoPopup (Property<bool>& noPopupShownFlag, sigslot::signal_st<bool>& request,
                                    SyncProperty<PresentInfoComp::PresenterSoftware>& presenterSoftware)
    // A child covering the main window rather than a desktop window: the dimmed backdrop is
    // then the main window itself, with no compositor needed.
    : juce::DialogWindow ({}, getColour (2), true, false),
      content (request, presenterSoftware),
      noPopupShown (noPopupShownFlag),
      presentationInfoRequest (request)
{
    setOpaque (false);
    setResizable (false, false);
    setTitleBarHeight (0);
    setTitleBarButtonsRequired (juce::DocumentWindow::closeButton, false);
    setDropShadowEnabled (false);
    setContentNonOwned (&content, false);
    setVisible (false);

    visibilityConnection = visibilityRequest.connect ([this] (bool show) {
        noPopupShown.set (! show);
        setVisible (show);
    });
}

PresentInfoPopup::~PresentInfoPopup()
{
    visibilityConnection.disconnect();
    clearContentComponent();
}

bool PresentInfoPopup::escapeKeyPressed()
{
    presentationInfoRequest (false);
    return true;
}

void PresentInfoPopup::paint (juce::Graphics& g) { g.fillAll (getColour (0).withAlpha ((juce::uint8) 0x80)); }

void PresentInfoPopup::resized()
{
    content.setBounds ((getWidth() - contentWidth) / 2, (getHeight() - contentHeight) / 2, contentWidth, contentHeight);
}
