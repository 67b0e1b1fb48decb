#include "videoconsole/ui/settings/QuenlorVideoOutputsPanel.h"

#include "devices/videoconsole/model/QuenlorInfo.h"
#include "engine/session/VideoConsoleMirror.h"
#include "engine/session/VideoConsoleHandle.h"
#include "resources/VelmaroResources.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "videoconsole/ui/settings/ConfigurationLook.h"

namespace videooutputs
{
    const juce::Colour cardGrey { 0xff414141u };
    const juce::Colour pictureGrey { 0xffb7b7b7u };
    const juce::Colour currentGreen { 0xff1fef81u };

    constexpr int offId = 1, programId = 2, previewId = 3, multiViewId = 4;
    /** The camera entries follow Multi-view: camera k (from 1) has id multiViewId + k. */
    constexpr int cardHeight = 117, cardWidth = 165, itemHeight = 160, gap = 30;

    std::unique_ptr<juce::Drawable> picture (const char* name, bool blackToo)
    {
        auto d = VelmaroResources::createDrawable (name);

        if (d != nullptr)
        {
            if (blackToo)
                d->replaceColour (juce::Colours::black, pictureGrey);

            d->replaceColour (juce::Colours::white, pictureGrey);
        }

        return d;
    }

    struct CardRow
    {
        const char* name;
        const char* artwork;
        int pictureHeight;
        bool offersOff;
    };

    // In the order of OutputsPanel::Card.
    constexpr CardRow cardRows[] {
        { "HDMI A", "video/settings/output-hdmi.svg", 22, false },
        { "HDMI B", "video/settings/output-hdmi.svg", 22, false },
        { "USB 1", "video/settings/output-usbc.svg", 22, false },
        { "NDI", "video/settings/output-ndi.svg", 44, true },
    };
}

//==============================================================================
PopupLookAndFeel::PopupLookAndFeel (std::unique_ptr<juce::Drawable> arrow) : subMenuArrow (std::move (arrow)) {}

PopupLookAndFeel::~PopupLookAndFeel() = default;

juce::Font PopupLookAndFeel::getPopupMenuFont()
{
    return getFontWithPointHeight (15.0f, false);
}

void PopupLookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int width, int height)
{
    g.fillAll (videooutputs::cardGrey);
    g.setColour (juce::Colours::black);
    g.fillRect (juce::Rectangle<int> (width, height).reduced (2));
}

void PopupLookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                                          bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                                          const juce::String&, const juce::Drawable*, const juce::Colour*)
{
    if (isSeparator)
        return;

    if (isActive && isHighlighted)
    {
        g.setColour (videooutputs::cardGrey);
        g.fillRect (area);
    }

    auto colour = isTicked ? videooutputs::currentGreen : juce::Colours::white;

    if (! isActive)
        colour = colour.withMultipliedAlpha (0.5f);

    g.setColour (colour);
    g.setFont (getPopupMenuFont());
    g.drawText (text, area.withTrimmedLeft (10), juce::Justification::centredLeft, false);

    if (hasSubMenu && subMenuArrow != nullptr)
    {
        const auto box = juce::Rectangle<float> ((float) area.getRight() - 15.0f - 7.0f, (float) area.getCentreY() - 5.0f, 7.0f, 10.0f);
        subMenuArrow->drawWithin (g, box, juce::RectanglePlacement::centred, 1.0f);
    }
}

void PopupLookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int, juce::ComboBox& box)
{
    const auto bounds = juce::Rectangle<float> ((float) width, (float) height);
    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle (bounds, 3.0f);
    g.setColour (box.findColour (juce::ComboBox::outlineColourId));
    g.drawRoundedRectangle (bounds.reduced (1.0f), 3.0f, 2.0f);

    const auto w = (float) width, h = (float) height;
    juce::Path chevron;
    chevron.startNewSubPath (w - 27.0f, h / 2.0f - 2.0f);
    chevron.lineTo (w - 20.0f, h / 2.0f + 3.0f);
    chevron.lineTo (w - 13.0f, h / 2.0f - 2.0f);
    g.setColour (box.findColour (juce::ComboBox::arrowColourId).withAlpha (box.isEnabled() ? 0.9f : 0.2f));
    g.strokePath (chevron, juce::PathStrokeType (2.0f));
}

//==============================================================================
VideoOutputItem::VideoOutputItem (juce::String name, std::unique_ptr<juce::Drawable> picture, int height, bool off)
    : outputName (std::move (name)),
      connector (std::move (picture)),
      arrow (videooutputs::picture ("video/settings/output-arrow-up.svg", false)),
      pictureHeight (height),
      offersOff (off),
      popupLookAndFeel ([] {
          auto triangle = VelmaroResources::createDrawable ("video/settings/submenu-triangle.svg");

          if (triangle != nullptr)
              triangle->replaceColour (juce::Colours::black, juce::Colours::white);

          return triangle;
      }())
{
    list.setColour (juce::ComboBox::backgroundColourId, juce::Colours::black);
    list.setColour (juce::ComboBox::outlineColourId, videooutputs::cardGrey);
    list.setColour (juce::ComboBox::textColourId, juce::Colours::white);
    list.setColour (juce::ComboBox::arrowColourId, juce::Colours::white);
    list.setJustificationType (juce::Justification::centred);
    list.setLookAndFeel (&popupLookAndFeel);
    list.addListener (this);
    addAndMakeVisible (list);

    connections.push_back (outputType.changed.connect ([this] (VideoOutputType t) {
        list.setSelectedId ((int) t + 1, juce::dontSendNotification);
    }));
    connections.push_back (previewDisabled.changed.connect ([this] (bool) { rebuildMenu(); }));
    connections.push_back (inputCount.changed.connect ([this] (int) { rebuildMenu(); }));

    for (auto& n : inputNames)
        connections.push_back (n.changed.connect ([this] (const juce::String&) { rebuildMenu(); }));

    rebuildMenu();
}

VideoOutputItem::~VideoOutputItem()
{
    connections.clear();
    list.removeListener (this);
    list.setLookAndFeel (nullptr);
}

void VideoOutputItem::rebuildMenu()
{
    using namespace videooutputs;
    list.clear (juce::dontSendNotification);

    if (offersOff)
        list.addItem (juce::translate ("Off"), offId);

    list.addItem (juce::translate ("Program"), programId);
    list.addItem (juce::translate ("Preview"), previewId);
    list.addItem (juce::translate ("Multi-view"), multiViewId);

    const auto cameras = juce::jlimit (0, (int) inputNames.size(), inputCount.get());

    for (int k = 1; k <= cameras; ++k)
    {
        const auto name = inputNames[(size_t) k - 1].get();
        list.addItem (name.isEmpty() ? juce::String::formatted ("Camera %d", k) : name, multiViewId + k);
    }

    // A value without an entry (a camera the board lacks) leaves nothing selected.
    list.setSelectedId ((int) outputType.get() + 1, juce::dontSendNotification);
    list.setItemEnabled (previewId, ! previewDisabled.get());
}

void VideoOutputItem::comboBoxChanged (juce::ComboBox*)
{
    const auto id = list.getSelectedId();

    if (id == 0 || id == (int) outputType.get() + 1)
        return;

    outputType.set (VideoOutputType (id - 1));
}

void VideoOutputItem::paint (juce::Graphics& g)
{
    using namespace videooutputs;
    const auto card = getLocalBounds().withHeight (juce::jmin (cardHeight, getHeight())).toFloat();

    g.setColour (cardGrey);
    g.drawRoundedRectangle (card.reduced (1.5f), 5.0f, 3.0f);

    const auto band = card.withTrimmedTop (juce::jmax (0.0f, card.getHeight() - 33.0f));
    juce::Path bottom;
    bottom.addRoundedRectangle (band.getX(), band.getY(), band.getWidth(), band.getHeight(), 5.0f, 5.0f, false, false, true, true);
    g.fillPath (bottom);

    g.setColour (juce::Colours::white);
    g.setFont (getFontWithPointHeight (15.0f, false));
    g.drawText (outputName, band, juce::Justification::centred, true);

    if (connector != nullptr)
        connector->drawWithin (g,
                               juce::Rectangle<float> ((float) (getWidth() - 88) / 2.0f, (float) (84 - pictureHeight) / 2.0f, 80.0f,
                                                       (float) pictureHeight),
                               juce::RectanglePlacement::centred, 1.0f);

    if (arrow != nullptr)
        arrow->drawWithin (g, { 120.0f, 30.0f, 13.0f, 22.0f }, juce::RectanglePlacement::centred, 1.0f);
}

void VideoOutputItem::resized()
{
    const auto top = juce::jmin (getHeight(), videooutputs::cardHeight + 11);
    list.setBounds (0, top, getWidth(), getHeight() - top);
}

//==============================================================================
using OutputsPanel = QuenlorVideoPanel::OutputsPanel;

OutputsPanel::OutputsPanel (const VideoConsoleHandle& s) : console (s), current (s.info())
{
    setUpConfigurationLabel (title, juce::translate ("Outputs"), 17.0f, false, juce::Justification::centred);
    addAndMakeVisible (title);

    for (size_t c = 0; c < cards.size(); ++c)
    {
        const auto& row = videooutputs::cardRows[c];
        cards[c] = std::make_unique<VideoOutputItem> (juce::translate (row.name), videooutputs::picture (row.artwork, true),
                                                      row.pictureHeight, row.offersOff);
        addAndMakeVisible (*cards[c]);
    }

    note.setText ("NDI is available over RJ45/Wired ethernet and USB-C 2", juce::dontSendNotification);
    note.setFont (getFontWithPointHeight (15.0f, false));
    note.setColour (juce::Label::textColourId, juce::Colour (0xffffdf37u));
    note.setJustificationType (juce::Justification::centredTop);
    addAndMakeVisible (note);

    // The window's current console, bound once: it announces what differs when it moves.
    auto& info = current;
    // "HDMI A" is the console's second HDMI output and "HDMI B" its first.
    bindProperties (info.hdmiOut2, getCard (hdmiA).outputType, &modelConnections);
    bindProperties (info.hdmiOut1, getCard (hdmiB).outputType, &modelConnections);
    bindProperties (info.usbOut1, getCard (usb1).outputType, &modelConnections);
    bindProperties (info.ndiSender.outputType, getCard (ndi).outputType, &modelConnections);

    for (auto& card : cards)
        for (size_t i = 0; i < card->inputNames.size(); ++i)
            bindProperties (info.videoInputs[i].name, card->inputNames[i], &modelConnections);

    modelConnections.push_back (info.switchingMode.changed.connect ([this] (QuenlorTypes::SwitchingModeType m) { switchingModeChanged (m); }));
    modelConnections.push_back (info.wiredStatus.changed.connect ([this] (QuenlorTypes::ConnectionStatus) { updateNdiAvailability(); }));
    modelConnections.push_back (info.usb2Status.changed.connect ([this] (QuenlorTypes::ConnectionStatus) { updateNdiAvailability(); }));

    switchingModeChanged (info.switchingMode.get());
    updateNdiAvailability();

    // The board is the slot's, not the console model's: only that is taken again at each move.
    deviceConnection = console.moved().connect ([this] { followBoard (console.key()); });
}

OutputsPanel::~OutputsPanel()
{
    deviceConnection.disconnect();
    boardConnection.disconnect();
    modelConnections.clear();
}

void OutputsPanel::followBoard (DeviceUID uid)
{
    boardConnection.disconnect();

    if (uid == noDeviceUID)
        return;

    auto& video = console.on (uid).mirror();
    boardConnection = video.boardModel.changed.connect ([this] (QuenlorBoardConfig::Model m) { boardModelChanged (m); });
    boardModelChanged (video.boardModel.get());
}

void OutputsPanel::boardModelChanged (QuenlorBoardConfig::Model model)
{
    const auto board = getVideoSourceIdTable (model);

    for (auto& card : cards)
        card->inputCount.set (board.inputCount);

    getCard (hdmiB).setVisible (board.hdmiOutputCount > 1);
    resized();
}

void OutputsPanel::switchingModeChanged (QuenlorTypes::SwitchingModeType m)
{
    // Instant switching has no preview to put on an output.
    for (auto& card : cards)
        card->previewDisabled.set ((int) m == 0);
}

void OutputsPanel::updateNdiAvailability()
{
    auto& info = current;
    const auto available = info.wiredStatus.get() == QuenlorTypes::connected || info.usb2Status.get() == QuenlorTypes::connected;
    auto& card = getCard (ndi);
    card.setEnabled (available);
    card.setAlpha (available ? 1.0f : 0.5f);
    note.setVisible (! available);
}

void OutputsPanel::resized()
{
    using namespace videooutputs;
    auto area = getLocalBounds();
    area.removeFromTop (65);
    title.setBounds (area.removeFromTop (26));
    area.removeFromTop (37);

    const auto left = (getWidth() - 555) / 2;
    const auto top = area.getY();
    auto x = left;

    auto place = [&] (juce::Component& c, int cx, int cy) {
        const auto w = juce::jlimit (0, cardWidth, getWidth() - cx), h = juce::jlimit (0, itemHeight, getHeight() - cy);
        c.setBounds (cx, cy, w, h);
    };

    for (auto c : { hdmiA, hdmiB, usb1 })
    {
        if (! getCard (c).isVisible())
            continue;

        place (getCard (c), x, top);
        x += cardWidth + gap;
    }

    auto& ndiCard = getCard (ndi);

    if (getWidth() - x > cardWidth - 1)
        place (ndiCard, x, top);
    else
        place (ndiCard, left, top + itemHeight + 40);

    const auto noteX = ndiCard.getRight() + gap;

    if (getWidth() - noteX > cardWidth - 1)
        note.setBounds (noteX, ndiCard.getY(), getWidth() - noteX, juce::jlimit (0, itemHeight, getHeight() - ndiCard.getY()));
    else
        note.setBounds (left, ndiCard.getBottom() + 10, juce::jlimit (0, 555, getWidth() - left),
                        juce::jlimit (0, itemHeight, getHeight() - ndiCard.getBottom() - 10));
}
