#include "console/setup/ChanStrip.h"

#include "console/setup/AudioSetupArtwork.h"
#include "console/setup/ChanSource.h"
#include "engine/groups/InputAssignment.h"
#include "model/ConsoleNames.h"
#include "model/tables/InputSourceNames.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/Announcements.h"
#include "ui/toolkit/widgets/ColouredDrawableButton.h"

namespace
{
    juce::String spokenName (const juce::String& key)
    {
        // The spoken names, keyed as the drop announcement finds them: "_<n>" after a
        // strip's last "_", or the last character of an input's name.
        auto& names = ConsoleNames::getInputDisplayNames();
        auto it = names.find (key);
        return it != names.end() ? it->second : juce::String();
    }

    bool isValidSource (int s) noexcept { return s >= 0 && s < InputSources::numSourceTypes; }

    std::unique_ptr<ColouredDrawableButton> makeIconButton (std::unique_ptr<juce::Drawable> icon, juce::DrawableButton::ButtonStyle style)
    {
        auto button = std::make_unique<ColouredDrawableButton> (ColouredDrawableButton::roundedRectangle);
        auto copy = icon->createCopy();
        setButtonImagesWithColours (*button, std::move (copy), std::move (icon), {}, {}, {});
        button->setButtonStyle (style);
        // It sits on the strip's gradient: no background of its own.
        button->setOpaque (false);
        return button;
    }
}

//==============================================================================
ChanStripDropTarget::ChanStripDropTarget (Property<bool>& hover, SyncTree* syncTree, VlSyncTypes::Channel& channelRecord,
                                          VlSyncTypes::ConsoleChannels& consoleChannels, AudioSetup::SourceRecords& sourceRecords, int index)
    : dropHover (hover),
      tree (syncTree),
      channel (channelRecord),
      channels (consoleChannels),
      sources (sourceRecords),
      channelIndex (index)
{
}

int ChanStripDropTarget::strippedChannel (const juce::String& d)
{
    // "chan_<digit>_<source>", nothing else.
    if (! d.startsWith ("chan_") || d.length() < 8 || d[6] != '_')
        return -1;

    const auto digit = d[5];
    const auto source = d.substring (7);

    if (digit < '0' || digit > '8' || ! source.containsOnly ("0123456789") || ! isValidSource (source.getIntValue()))
        return -1;

    return (int) (digit - '0');
}

bool ChanStripDropTarget::isInterestedIn (const juce::String& d) const
{
    if (d.startsWith ("chan"))
    {
        const auto from = strippedChannel (d);
        return from >= 0 && from != channelIndex;
    }

    const auto type = sourceTypeFromName (d);
    return type >= 0 && type != AudioSetup::sourceOf (channel);
}

juce::String ChanStripDropTarget::announcementFor (const juce::String& d) const
{
    juce::String phrase;

    if (d.startsWith ("chan"))
        phrase = "reassign " + spokenName (d.fromLastOccurrenceOf ("_", true, false)) + " from channel " + juce::String (strippedChannel (d) + 1);
    else if (d.startsWith ("COMBO"))
        phrase = "assign " + spokenName (d.getLastCharacters (1));
    else
        phrase = "assign " + d;

    return "Drop to " + phrase + " to channel " + juce::String (channelIndex + 1);
}

void ChanStripDropTarget::setHover (bool hovering)
{
    dropHover.set (hovering);
}

bool ChanStripDropTarget::isInterestedInDragSource (const SourceDetails& details)
{
    return isInterestedIn (details.description.toString());
}

void ChanStripDropTarget::itemDragEnter (const SourceDetails& details)
{
    setHover (true);

    if (isShowing())
        Announcements::post (*this, juce::translate (announcementFor (details.description.toString())));
}

void ChanStripDropTarget::itemDragExit (const SourceDetails&)
{
    setHover (false);
}

void ChanStripDropTarget::itemDropped (const SourceDetails& details)
{
    setHover (false);
    drop (details.description.toString());
}

void ChanStripDropTarget::drop (const juce::String& d)
{
    if (! isInterestedIn (d))
        return;

    if (d.startsWith ("chan"))
    {
        VlSyncTypes::swapChannels (tree, strippedChannel (d), channelIndex);
        return;
    }

    const auto type = sourceTypeFromName (d);
    const auto inUse = ! VlSyncTypes::findChannelsUsingSource (tree, type).empty();
    const auto carriers = VlSyncTypes::channelsCarryingSource (tree, type);

    // In use only through an overlapping input or pair: no channel has the source itself to
    // exchange with, and taking another channel would swap the wrong one. Nothing changes.
    if (inUse && carriers.empty())
        return;

    AudioSetup::giveFreeColourIfUnset (sources, type);

    if (! inUse)
        channel.channelInputSource.setValueNow ((InputSourceType) type);
    else
        VlSyncTypes::swapChannels (tree, carriers.back(), channelIndex);
}

//==============================================================================
ChanStrip::PickerButton::PickerButton (int channelIndex, SyncTree*)
    : juce::Button ({}),
      icon (AudioSetupArtwork::colourWheel())
{
    setDescription (juce::translate ("Channel ") + juce::translate (juce::String (channelIndex + 1)) + juce::translate (" color picker"));
}

ChanStrip::PickerButton::~PickerButton() = default;

void ChanStrip::PickerButton::resized()
{
    iconArea.setPosition (getWidth() / 2 - 27 / 2, getHeight() / 2 - 27 / 2);
}

void ChanStrip::PickerButton::paintButton (juce::Graphics& g, bool highlighted, bool)
{
    icon->drawWithin (g, iconArea.toFloat(), juce::RectanglePlacement::centred, highlighted ? 0.5f : 1.0f);
}

//==============================================================================
ChanStrip::ChanStrip (int index, sigslot::signal_st<int>& configRequested, SyncTree* syncTree, VlSyncTypes::Channel& channelRecord,
                      VlSyncTypes::ConsoleChannels& consoleChannels, AudioSetup::SourceRecords& sourceRecords, Property<int>& pickerChannel,
                      sigslot::signal_st<InputSourceType>& unassignRequested)
    : dropTarget (dropHover, syncTree, channelRecord, consoleChannels, sourceRecords, index),
      tree (syncTree),
      channel (channelRecord),
      channelConfigRequested (configRequested),
      sources (sourceRecords),
      colourPickerChannel (pickerChannel),
      unassignSourceRequested (unassignRequested),
      channelIndex (index)
{
    dropTarget.addMouseListener (this, true);
    addAndMakeVisible (dropTarget);

    channel.channelInputSource.addListener (this);

    for (auto& source : sources)
        inputTypeConnections.emplace_back (source.inputType.changed.connect ([this] (InputModeType) { inputTypeChanged(); }));

    const auto number = juce::String (channelIndex + 1);

    configureButton = makeIconButton (AudioSetupArtwork::gear(), juce::DrawableButton::ImageFitted);
    configureButton->onClick = [this] { channelConfigRequested (channelIndex); };
    configureButton->setDescription (juce::translate ("Configure channel ") + number);
    addChildComponent (*configureButton);

    pickerButton = std::make_unique<PickerButton> (channelIndex, tree);
    pickerButton->addMouseListener (this, false);
    pickerButton->onClick = [this] {
        if (colourPickerChannel.get() != channelIndex)
            colourPickerChannel.set (channelIndex);
    };
    addChildComponent (*pickerButton);

    unassignButton = makeIconButton (AudioSetupArtwork::cross(), juce::DrawableButton::ImageOnButtonBackgroundOriginalSize);
    unassignButton->addMouseListener (this, false);
    unassignButton->onClick = [this] {
        unassignSourceRequested (channel.channelInputSource.getValue());
        unassignButton->setVisible (false);
        pickerButton->setVisible (false);
    };
    unassignButton->setDescription (juce::translate ("Unassign channel " + number));
    addChildComponent (*unassignButton);

    hoverConnection = dropHover.changed.connect ([this] (bool hovering) {
        dragOver = hovering;
        repaint();
    });
}

ChanStrip::~ChanStrip()
{
    channel.channelInputSource.removeListener (this);
}

juce::String ChanStrip::getDragDescription() const
{
    return "chan_" + juce::String (channelIndex) + "_" + juce::String (getSource());
}

void ChanStrip::sourceChanged()
{
    updateSourceIcons();

    const auto s = getSource();

    colourConnection.disconnect();
    currentSource = AudioSetup::findSource (sources, s);

    if (currentSource != nullptr)
        colourConnection = currentSource->inputColour.changed.connect ([this] (juce::Colour) { colourChanged(); });

    stripColour = (channelIndex >= 6 || currentSource == nullptr) ? getColour (79) : currentSource->inputColour.get();

    resized();
    repaint();
}

void ChanStrip::syncPropertyChanged (SyncPropertyBase<InputSourceType>*)
{
    sourceChanged();
}

void ChanStrip::inputTypeChanged()
{
    updateSourceIcons();
    resized();
    repaint();
}

void ChanStrip::colourChanged()
{
    // Channels 7 to 9 keep the neutral footer here too: the source's record hears a console's
    // values arriving as a change, so a change cannot tell a colour the user picked from a
    // console that has just come.
    if (getSource() == inputSourceNone || currentSource == nullptr || channelIndex >= 6)
        return;

    stripColour = currentSource->inputColour.get();
    repaint();
}

void ChanStrip::updateSourceIcons()
{
    modeIcon.reset();
    numberIcon.reset();
    pairIconFirst.reset();
    pairIconSecond.reset();

    const auto s = getSource();
    const auto inputTypeOf = [this] (int source) { return (int) sources[(size_t) source].inputType.get(); };

    if (s == 0 || s == 1 || s == 3)
    {
        modeIcon = AudioSetupArtwork::inputTypeIcon (inputTypeOf (s));
        numberIcon = AudioSetupArtwork::badge (s + 1);
    }
    else if (InputSources::isPair (s))
    {
        modeIcon = AudioSetupArtwork::inputTypeIcon (inputTypeOf (s));
        pairIconFirst = AudioSetupArtwork::badge (s - 3);
        pairIconSecond = AudioSetupArtwork::badge (s - 2);
    }
    else if (s >= 7 && s <= 18)
    {
        modeIcon = AudioSetupArtwork::sourceIcon (s);
    }
}

void ChanStrip::resized()
{
    const auto w = getWidth();
    auto area = getLocalBounds();
    area.removeFromTop (juce::jmin (area.getHeight(), 27));

    const auto centred = [w] (juce::Rectangle<int> row, int width) {
        const auto x = (w - width) / 2;
        return row.withX (x).withWidth (juce::jmax (0, w - 2 * x));
    };

    unassignButton->setBounds (centred (area.removeFromTop (juce::jmin (area.getHeight(), 10)), 10));
    area.removeFromTop (juce::jmin (area.getHeight(), 9));
    pickerButton->setBounds (centred (area.removeFromBottom (juce::jmin (area.getHeight(), 27)), 27));
    area.removeFromBottom (juce::jmin (area.getHeight(), 14));

    bodyArea = area;

    footerPath.clear();
    const auto footer = bodyArea.withTop (bodyArea.getBottom() - juce::jmin (bodyArea.getHeight(), 11)).toFloat();
    footerPath.addRoundedRectangle (footer.getX(), footer.getY(), footer.getWidth(), footer.getHeight(), cornerSize, cornerSize,
                                    false, false, true, true);

    auto body = bodyArea;
    body.removeFromBottom (juce::jmin (body.getHeight(), 23));
    configureArea = centred (body.removeFromBottom (juce::jmin (body.getHeight(), 27)), 27);
    configureButton->setBounds (configureArea);

    body.removeFromTop (juce::jmin (body.getHeight(), 17));
    iconArea = body;
    numberArea = {};
    pairAreaFirst = {};
    pairAreaSecond = {};

    const auto s = getSource();

    if (s == 0 || s == 1 || s == 3)
    {
        numberArea = centred (iconArea.removeFromTop (juce::jmin (iconArea.getHeight(), 20)), 20);
    }
    else if (InputSources::isPair (s))
    {
        auto row = iconArea.removeFromTop (juce::jmin (iconArea.getHeight(), 20));
        auto left = row.removeFromLeft (row.getWidth() / 2);
        pairAreaFirst = juce::Rectangle<int> (20, 20).withCentre (left.getCentre());
        pairAreaSecond = juce::Rectangle<int> (20, 20).withCentre (row.getCentre());
    }

    if (s >= 0 && s <= 6)
        iconInset = 0.21f;
    else if (s == 8 || s == 13 || s == 14 || s == 15)
        iconInset = 0.25f;
    else if (s >= 16 && s <= 18)
        iconInset = 0.1f;
    else
        iconInset = 0.18f;
}

void ChanStrip::finishLayout()
{
    const auto dx = (int) ((float) iconArea.getWidth() * iconInset);
    const auto dy = (int) ((float) iconArea.getHeight() * iconInset);
    iconArea = { iconArea.getX() + dx, iconArea.getY() + dy, juce::jmax (0, iconArea.getWidth() - 2 * dx),
                 juce::jmax (0, iconArea.getHeight() - 2 * dy) };

    dropTarget.setBounds (bodyArea.getX() + (bodyArea.getWidth() - 78) / 2 - 3, bodyArea.getY() + (bodyArea.getHeight() - 71) / 2 + 10, 84, 77);
}

void ChanStrip::paint (juce::Graphics& g)
{
    const auto body = bodyArea.toFloat();
    g.setGradientFill (juce::ColourGradient::vertical (getColour (138), body.getY(), getColour (137), body.getBottom()));
    g.fillRoundedRectangle (body, cornerSize);

    if (dragOver)
    {
        const auto cx = body.getWidth() / 2.0f;
        g.setGradientFill (juce::ColourGradient (getColour (1).withAlpha ((juce::uint8) 0x40), cx, body.getHeight() / 2.0f, getColour (3), cx,
                                                 0.0f, true));
        g.fillRoundedRectangle (body, cornerSize);
    }

    g.setColour (stripColour);
    g.fillPath (footerPath);

    if (channelIndex >= 6)
    {
        const auto footer = footerPath.getBounds();
        g.setGradientFill (juce::ColourGradient::vertical (getColour (1).withAlpha ((juce::uint8) 0x4c), footer.getY(),
                                                           getColour (1).withAlpha ((juce::uint8) 0), footer.getBottom()));
        g.fillPath (footerPath);
    }

    paintIcons (g);
}

void ChanStrip::paintIcons (juce::Graphics& g)
{
    const auto s = getSource();
    const auto draw = [&g] (const std::unique_ptr<juce::Drawable>& d, juce::Rectangle<int> area) {
        d->drawWithin (g, area.toFloat(), juce::RectanglePlacement::centred, 1.0f);
    };

    if ((s == 0 || s == 1 || s == 3) && modeIcon != nullptr && numberIcon != nullptr)
    {
        draw (numberIcon, numberArea);
        draw (modeIcon, iconArea);
    }
    else if (InputSources::isPair (s) && modeIcon != nullptr && hasPairIcons())
    {
        draw (pairIconFirst, pairAreaFirst);
        draw (pairIconSecond, pairAreaSecond);
        draw (modeIcon, iconArea);
    }
    else if (s >= 7 && s <= 18 && modeIcon != nullptr)
    {
        draw (modeIcon, iconArea);
    }
}

void ChanStrip::mouseEnter (const juce::MouseEvent&)
{
    const auto hasSource = isValidSource (getSource());
    unassignButton->setVisible (hasSource);
    pickerButton->setVisible (hasSource && channelIndex <= 5);
}

void ChanStrip::mouseExit (const juce::MouseEvent&)
{
    unassignButton->setVisible (false);
    pickerButton->setVisible (false);
}

void ChanStrip::mouseDrag (const juce::MouseEvent& e)
{
    if (! isValidSource (getSource()) || ! e.mouseWasDraggedSinceMouseDown() || isDragAndDropActive())
        return;

    const auto description = getDragDescription();
    setDescription (description);
    AudioSetup::startDrag (*this, *this, description);
}

//==============================================================================
ChanStripVLT2::ChanStripVLT2 (int index, sigslot::signal_st<int>& configRequested, SyncTree* t, VlSyncTypes::Channel& c,
                              VlSyncTypes::ConsoleChannels& cs, AudioSetup::SourceRecords& sr, Property<int>& picker,
                              sigslot::signal_st<InputSourceType>& unassignRequested)
    : ChanStrip (index, configRequested, t, c, cs, sr, picker, unassignRequested)
{
    sourceChanged();
}

void ChanStripVLT2::updateSourceIcons()
{
    ChanStrip::updateSourceIcons();
    const auto s = getSource();

    if (s == 2)
    {
        modeIcon = AudioSetupArtwork::inputTypeIcon ((int) sources[2].inputType.get());
        numberIcon = AudioSetupArtwork::badge (3);
    }

    configureButton->setVisible (isValidSource (s));
    resized();
    repaint();
}

void ChanStripVLT2::resized()
{
    ChanStrip::resized();

    if (getSource() == 2)
    {
        const auto w = getWidth();
        auto row = iconArea.removeFromTop (juce::jmin (iconArea.getHeight(), 20));
        const auto x = (w - 20) / 2;
        numberArea = row.withX (x).withWidth (juce::jmax (0, w - 2 * x));
    }

    finishLayout();
}

void ChanStripVLT2::paint (juce::Graphics& g)
{
    ChanStrip::paint (g);

    if (getSource() == 2)
    {
        if (modeIcon != nullptr)
            modeIcon->drawWithin (g, iconArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);

        if (numberIcon != nullptr)
            numberIcon->drawWithin (g, numberArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);
    }
}

ChanStripBrisa::ChanStripBrisa (int index, sigslot::signal_st<int>& configRequested, SyncTree* t, VlSyncTypes::Channel& c,
                                VlSyncTypes::ConsoleChannels& cs, AudioSetup::SourceRecords& sr, Property<int>& picker,
                                sigslot::signal_st<InputSourceType>& unassignRequested)
    : ChanStrip (index, configRequested, t, c, cs, sr, picker, unassignRequested)
{
    sourceChanged();
}

void ChanStripBrisa::updateSourceIcons()
{
    ChanStrip::updateSourceIcons();
    const auto s = getSource();

    if (s == 2)
        modeIcon = AudioSetupArtwork::whiteHeadset();

    configureButton->setVisible (isValidSource (s));
    resized();
    repaint();
}

void ChanStripBrisa::resized()
{
    ChanStrip::resized();
    finishLayout();
}

void ChanStripBrisa::paint (juce::Graphics& g)
{
    ChanStrip::paint (g);

    if (getSource() == 2 && modeIcon != nullptr)
        modeIcon->drawWithin (g, iconArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}
