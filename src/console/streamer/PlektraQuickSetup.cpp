#include "console/streamer/PlektraQuickSetup.h"

#include "console/settings/SettingsLabels.h"
#include "console/streamer/StreamerDrawing.h"
#include "model/ConsoleIds.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/pictures/Icons.h"
#include "ui/toolkit/theme/ColourTheme.h"

namespace
{
    /** Where each header icon comes from and the size it is drawn at, in the order of
        MixProfileTable::Icon. The shared artwork is drawn in black for the pages to recolour. */
    struct TableIcon
    {
        const char* path;
        float width, height;
        bool recolour;
    };

    // clang-format off
    constexpr std::array<TableIcon, MixProfileTable::numHeaderIcons> tableIcons { {
        { "streamer/stream.svg",        18.0f, 14.0f, true },
        { "streamer/headphones.svg",    16.0f, 15.0f, false },
        { "streamer/channel-combo.svg", 16.0f, 23.0f, true },
        { "streamer/table-pads.svg",    23.0f, 21.0f, true },
        { "streamer/channel-hdmi.svg",  25.0f, 10.0f, true },
        { "streamer/channel-usb1.svg",  16.0f, 21.0f, true },
        { "streamer/channel-usb2.svg",  16.0f, 21.0f, true },
    } };
    // clang-format on

    /** Takes up to `size` from the top of what is left. */
    juce::Rectangle<int> takeTop (juce::Rectangle<int>& area, int size) { return area.removeFromTop (juce::jmin (size, area.getHeight())); }
}

//==============================================================================
MixProfileTable::MixProfileTable (SyncTree& consoleTree)
    : mixPreset (&consoleTree, { ConsoleIds::AUDIO }, ConsoleIds::activePlektraMixPreset, 0),
      routedIcon (loadIcon ("streamer/routed.svg")),
      mutedIcon (loadIcon ("streamer/muted.svg"))
{
    for (size_t i = 0; i < headerIcons.size(); ++i)
    {
        const auto& icon = tableIcons[i];
        headerIcons[i] = icon.recolour ? loadIcon (icon.path, getColour (0), getColour (1)) : loadIcon (icon.path);
        iconBounds[i] = { icon.width, icon.height };
    }

    setOpaque (false);
    mixPreset.addListener (this);
    showRouting (mixPreset.getValue());
}

MixProfileTable::~MixProfileTable() { mixPreset.removeListener (this); }

MixProfileTable::Routing MixProfileTable::routingOf (int preset)
{
    constexpr bool x = true, o = false;

    switch (preset)
    {
        case 1: return { x, o, x, x, x, x, o, x, x, x };
        case 2: return { x, x, o, o, o, x, x, o, x, o };
        case 3: return { x, x, o, o, x, x, x, x, x, x };
        default: return { x, x, x, x, x, x, x, x, x, x };
    }
}

void MixProfileTable::syncPropertyChanged (SyncPropertyBase<int>* property) { showRouting (property->getValue()); }

void MixProfileTable::showRouting (int preset)
{
    routed = routingOf (preset);
    repaint();
}

void MixProfileTable::resized()
{
    auto grid = getLocalBounds().reduced (2);
    grid.setSize (juce::jmax (0, grid.getWidth()), juce::jmax (0, grid.getHeight()));
    const auto rowHeight = grid.getHeight() / 3;
    const auto columnWidth = grid.getWidth() / 6;

    for (int row = 0; row < 3; ++row)
    {
        auto rowArea = takeTop (grid, rowHeight);

        for (int column = 0; column < 6; ++column)
            cells[(size_t) (row * 6 + column)] = rowArea.removeFromLeft (juce::jmin (columnWidth, rowArea.getWidth())).toFloat();
    }

    // The sources head columns 1 to 5; the stream and the headphones head rows 1 and 2.
    for (int source = 0; source < 5; ++source)
        iconBounds[(size_t) (microphoneIcon + source)].setCentre (cells[(size_t) (1 + source)].getCentre());

    iconBounds[streamIcon].setCentre (cells[6].getCentre());
    iconBounds[headphonesIcon].setCentre (cells[12].getCentre());
}

void MixProfileTable::paint (juce::Graphics& g)
{
    for (size_t i = 0; i < headerIcons.size(); ++i)
        if (headerIcons[i] != nullptr)
            headerIcons[i]->drawWithin (g, iconBounds[i], juce::RectanglePlacement::centred, 1.0f);

    const auto& corner = cells[0];
    const juce::Rectangle<float> grid (cells[0].getTopLeft(), cells[17].getBottomRight());

    // The outline leaves the empty top-left cell open.
    juce::Path lines;
    const auto line = [&lines] (juce::Point<float> from, juce::Point<float> to) { lines.addLineSegment ({ from, to }, 1.0f); };
    line (corner.getTopRight(), grid.getTopRight());
    line (grid.getTopRight(), grid.getBottomRight());
    line (grid.getBottomRight(), grid.getBottomLeft());
    line (grid.getBottomLeft(), corner.getBottomLeft());

    for (int column = 0; column < 5; ++column)
    {
        const auto x = cells[(size_t) column].getRight();
        line ({ x, grid.getY() }, { x, grid.getBottom() });
    }

    for (int row = 0; row < 2; ++row)
    {
        const auto y = cells[(size_t) (row * 6)].getBottom();
        line ({ grid.getX(), y }, { grid.getRight(), y });
    }

    g.setColour (getColour (1));
    g.strokePath (lines, juce::PathStrokeType (1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    for (size_t i = 0; i < routed.size(); ++i)
    {
        const auto& cell = cells[(i < 5 ? 7 : 8) + i];
        auto* icon = routed[i] ? routedIcon.get() : mutedIcon.get();
        const auto box = routed[i] ? juce::Rectangle<float> (17.0f, 13.0f) : juce::Rectangle<float> (21.0f, 17.0f);

        if (icon != nullptr)
            icon->drawWithin (g, box.withCentre (cell.getCentre()), juce::RectanglePlacement::centred, 1.0f);
    }
}

//==============================================================================
PlektraQuickSetup::ModeDescriptor::ModeDescriptor (int presetValue) : preset (presetValue)
{
    const auto isPreset = presetValue >= -1 && presetValue <= 3;
    makeEmphasisedText (text, isPreset ? juce::translate (presetValue == -1 ? "A" : "The") : juce::String(),
                        juce::translate (MixProfileButton::textFor (presetValue)), juce::translate (descriptionOf (presetValue)),
                        getColour (64), 14.0f);
    text.setJustification (juce::Justification::topLeft);
    text.setWordWrap (juce::AttributedString::byWord);
    setDescription (text.getText());
    setInterceptsMouseClicks (false, false);
}

juce::String PlektraQuickSetup::ModeDescriptor::descriptionOf (int presetValue)
{
    switch (presetValue)
    {
        case 0:
            return "preset for the Plektra\nenables all inputs for your Plektra\nInput and Direct Monitor, ensuring all\ninputs are "
                   "captured with optimal sound\nquality for your live streams.";
        case 1:
            return "preset offers a\nspecialised Presentation NIMBO Pad\nmode, granting you convenient control\nover your presentations "
                   "directly from\nyour NIMBO Pads.";
        case 2:
            return "preset for the Plektra\neliminates feedback in your video call\naudio, ensuring optimal audio quality\nwithout any "
                   "disruptive echoes or\ndistortions during your video calls.";
        case 3:
            return "preset for the Plektra\nprevents audio feedback and blocks\nunwanted game sounds, delivering clear\ncommunication "
                   "during in-game chat and\nchat applications.";
        case -1:
            return "mix is currently active. To adjust\nthe custom mix according to your\npreferences, please select the Custom\nbutton.";
        default: return {};
    }
}

void PlektraQuickSetup::ModeDescriptor::paint (juce::Graphics& g) { text.draw (g, getLocalBounds().toFloat()); }

//==============================================================================
PlektraQuickSetup::CustomButton::CustomButton() : juce::Button ("Custom")
{
    setUpLabel (*this, label, 13.0f, juce::translate ("Custom"), getColour (64));
    setDescription (label.getText());
}

void PlektraQuickSetup::CustomButton::resized() { label.setBounds (getLocalBounds()); }

void PlektraQuickSetup::CustomButton::paintButton (juce::Graphics& g, bool, bool isButtonDown)
{
    g.setColour (streamerdrawing::pressed (getColour (259), isButtonDown));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 4.5f);
}

//==============================================================================
PlektraQuickSetup::PlektraQuickSetup (SyncTree& syncTree, Property<VLT2UIMode>& selector, sigslot::signal_st<bool>& infoRequest,
                                      Property<bool>* presenter)
    : mixPreset (&syncTree, { ConsoleIds::AUDIO }, ConsoleIds::activePlektraMixPreset, 0),
      routingTable (syncTree),
      pageSelector (selector),
      presentationInfoRequest (infoRequest),
      presenterMode (presenter)
{
    for (size_t i = 0; i < modeButtons.size(); ++i)
        modeButtons[i] = std::make_unique<MixProfileButton> (modeValues[i]);

    for (size_t i = 0; i < descriptors.size(); ++i)
        descriptors[i] = std::make_unique<ModeDescriptor> (descriptorValues[i]);

    setOpaque (false);

    const auto setUp = [] (juce::Label& label, float points, bool bold, juce::Justification justification, const juce::String& text) {
        label.setFont (getFontWithPointHeight (points, bold));
        label.setEditable (false);
        label.setColour (juce::Label::textColourId, getColour (64));
        label.setJustificationType (justification);
        label.setText (text, juce::dontSendNotification);
    };

    setUp (titleLabel, 18.0f, false, juce::Justification::centred, juce::translate ("Quick Setup"));
    addAndMakeVisible (titleLabel);
    setUp (presentationLabel, 14.0f, true, juce::Justification::centredLeft, juce::translate ("NIMBO Pad Presentation Mode"));
    presentationLabel.setBorderSize ({});
    addChildComponent (presentationLabel);

    // Every write goes to the console; what is shown waits for the value to come back.
    for (auto& button : modeButtons)
    {
        button->onClick = [this, value = button->preset] {
            if (mixPreset.getValue() != value)
                mixPreset.setValue (value);
        };
        addAndMakeVisible (*button);
    }

    customButton.onClick = [this] {
        if (mixPreset.getValue() != -1)
            mixPreset.setValue (-1);

        pageSelector.set ((VLT2UIMode) audioSetupPage);
    };
    addAndMakeVisible (customButton);

    infoButton.onClick = [this] { presentationInfoRequest (true); };

    if (presenterMode != nullptr)
    {
        presentationOnButton.onClick = [this] { presenterMode->set (true); };
        presentationOffButton.onClick = [this] { presenterMode->set (false); };
    }

    addChildComponent (routingTable);

    for (auto& descriptor : descriptors)
        addChildComponent (*descriptor);

    addChildComponent (infoButton);
    addChildComponent (presentationOnButton);
    addChildComponent (presentationOffButton);

    mixPreset.addListener (this);

    if (presenterMode != nullptr)
    {
        presenterModeConnection = presenterMode->changed.connect ([this] (bool active) { showPresenterMode (active); });
        showPresenterMode (presenterMode->get());
    }

    showPreset (mixPreset.getValue());
}

PlektraQuickSetup::~PlektraQuickSetup()
{
    presenterModeConnection.disconnect();
    mixPreset.removeListener (this);
}

void PlektraQuickSetup::syncPropertyChanged (SyncPropertyBase<int>* property) { showPreset (property->getValue()); }

void PlektraQuickSetup::showPreset (int preset)
{
    for (auto& button : modeButtons)
        button->selected.set (button->preset == preset);

    routingTable.setVisible (preset != -1);

    for (auto& descriptor : descriptors)
        descriptor->setVisible (descriptor->preset == preset);

    // Without a model there is no presentation mode to switch.
    const auto presentation = preset == 1 && presenterMode != nullptr;

    for (auto* c : std::initializer_list<juce::Component*> { &presentationLabel, &infoButton, &presentationOnButton, &presentationOffButton })
        c->setVisible (presentation);

    resized();
}

void PlektraQuickSetup::showPresenterMode (bool active)
{
    presentationOnButton.presentationActive.set (active);
    presentationOffButton.presentationActive.set (active);
}

void PlektraQuickSetup::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto b = juce::jmin (h, bandHeight);
    bandArea = { 0, h - b, w, b };
    const auto y0 = bandArea.getY();

    const auto titleHeight = juce::jmin (h - b, juce::roundToInt (titleLabel.getFont().getHeight()) + 40);
    titleLabel.setBounds (0, y0 - titleHeight, juce::jmin (w, 148), titleHeight);

    // The mode buttons: a column at the left, each button as high as the room left allows.
    auto band = bandArea;
    band.removeFromLeft (juce::jmin (17, band.getWidth()));
    auto column = band.removeFromLeft (juce::jmin (152, band.getWidth())).withTrimmedTop (juce::jmin (11, b));
    column.setHeight (juce::jmax (0, juce::jmin (column.getHeight(), b - 22)));

    for (auto& button : modeButtons)
    {
        button->setBounds (takeTop (column, 47));
        takeTop (column, 13);
    }

    // The routing table at the right, the custom button under it.
    band.removeFromRight (juce::jmin (20, band.getWidth()));
    auto tableColumn = band.removeFromRight (juce::jmin (251, band.getWidth()));
    tableColumn.removeFromTop (juce::jmin (61, tableColumn.getHeight()));
    routingTable.setBounds (takeTop (tableColumn, 126));
    takeTop (tableColumn, 15);
    const auto customInset = (routingTable.getWidth() - 126) / 2;
    customButton.setBounds (takeTop (tableColumn, 27).reduced (juce::jmax (0, customInset), 0));

    // The middle column holds the description and, for Presentation, the mode's switch.
    band.removeFromLeft (juce::jmin (40, band.getWidth()));
    const auto middle = band.withWidth (juce::jmin (band.getWidth(), 295));
    const auto description = [&] (int top) {
        auto area = middle;
        area.removeFromTop (juce::jmin (top, area.getHeight()));
        return area.withHeight (juce::jmin (area.getHeight(), 106));
    };

    for (auto& descriptor : descriptors)
        descriptor->setBounds (description (72));

    if (mixPreset.getValue() != 1 || presenterMode == nullptr)
        return;

    descriptors[1]->setBounds (description (42));
    auto below = middle.withTop (descriptors[1]->getBottom());
    presentationLabel.setBounds (takeTop (below, 24).withWidth (juce::jmin (middle.getWidth(), 230)));
    const auto infoSide = juce::jmax (0, presentationLabel.getHeight() - 4);
    infoButton.setBounds (presentationLabel.getRight() + 2, presentationLabel.getY() + 2, infoSide, infoSide);

    auto row = middle.withTop (y0).withHeight (b);
    row.removeFromBottom (juce::jmin (30, row.getHeight()));
    row = row.removeFromBottom (juce::jmin (32, row.getHeight()));
    presentationOffButton.setBounds (row.removeFromLeft (juce::jmin (99, row.getWidth())));
    row.removeFromLeft (juce::jmin (10, row.getWidth()));
    presentationOnButton.setBounds (row.removeFromLeft (juce::jmin (99, row.getWidth())));
}

void PlektraQuickSetup::paint (juce::Graphics& g)
{
    if (bandArea.isEmpty())
        return;

    g.setGradientFill (juce::ColourGradient::vertical (getColour (252), (float) bandArea.getY(), getColour (253), (float) bandArea.getBottom()));
    g.fillRect (bandArea);
}
