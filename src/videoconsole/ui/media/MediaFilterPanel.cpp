#include "videoconsole/ui/media/MediaFilterPanel.h"

#include "devices/videoconsole/model/SourceNames.h"
#include "ui/toolkit/lookandfeel/CorvaneStyles.h"
#include "videoconsole/ui/kit/VideoFonts.h"
#include "videoconsole/ui/media/MediaGlyphs.h"

#include <algorithm>

using FilterPanel = MediaLibraryPanel::FilterPanel;

//==============================================================================
FilterPanel::ExtensionIndicator::ExtensionIndicator (const juce::String& l)
    : label (l), removeButton ({}, juce::DrawableButton::ImageFitted)
{
    const auto glyph = MediaGlyphs::cross();
    removeButton.setImages (glyph.get());
    removeButton.setEdgeIndent (4);
    removeButton.onClick = [this] { removeClicked(); };
    addAndMakeVisible (removeButton);
}

FilterPanel::ExtensionIndicator::~ExtensionIndicator() = default;

void FilterPanel::ExtensionIndicator::mouseDown (const juce::MouseEvent&)
{
    removeClicked();
}

void FilterPanel::ExtensionIndicator::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xff27272a));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 8.0f);

    const auto x = label == juce::translate ("Graphics") ? 6 : 9;
    g.setColour (juce::Colours::white);
    g.setFont (makeVideoFont (10.0f));
    g.drawText (label, juce::Rectangle<int> (x, 0, getWidth() - x, getHeight()), juce::Justification::centredLeft, true);
}

void FilterPanel::ExtensionIndicator::resized()
{
    const auto inset = label == juce::translate ("Graphics") ? 0 : 2;
    const auto width = juce::jmax (0, juce::jmin (15, getWidth() - inset));
    removeButton.setBounds (getWidth() - inset - width, 0, width, getHeight());
}

//==============================================================================
FilterPanel::LookAndFeel::LookAndFeel() : tickIcon (MediaGlyphs::tick()) {}
FilterPanel::LookAndFeel::~LookAndFeel() = default;

void FilterPanel::LookAndFeel::drawPopupMenuBackground (juce::Graphics& g, int, int)
{
    g.fillAll (juce::Colour (0xff27272a));
}

void FilterPanel::LookAndFeel::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool, bool,
                                                  bool isHighlighted, bool isTicked, bool, const juce::String& text,
                                                  const juce::String&, const juce::Drawable*, const juce::Colour*)
{
    if (isHighlighted)
    {
        g.setColour (juce::Colour (0xff2f6fd0));
        g.fillRect (area);
    }

    g.setColour (juce::Colours::white);
    g.setFont (getPopupMenuFont());
    g.drawText (text, area.withTrimmedLeft (12), juce::Justification::centredLeft, true);

    if (isTicked && tickIcon != nullptr)
    {
        const auto box = juce::Rectangle<float> (12.9f, 12.9f)
                             .withCentre (area.toFloat().getCentre())
                             .withX ((float) area.getRight() - 9.0f - 12.9f);
        tickIcon->drawWithin (g, box, juce::RectanglePlacement::centred, 1.0f);
    }
}

juce::Font FilterPanel::LookAndFeel::getPopupMenuFont()
{
    return makeVideoFont (13.0f);
}

void FilterPanel::LookAndFeel::getIdealPopupMenuItemSize (const juce::String&, bool, int, int& idealWidth, int& idealHeight)
{
    idealWidth = 103;
    idealHeight = 26;
}

//==============================================================================
FilterPanel::FilterPanel()
    : searchIcon (MediaGlyphs::magnifier()),
      filterButton ({}, juce::DrawableButton::ImageOnButtonBackground),
      videosChip (juce::translate ("Videos")),
      graphicsChip (juce::translate ("Graphics")),
      soundsChip (juce::translate ("Sounds")),
      menuLook (std::make_unique<LookAndFeel>())
{
    searchField.setFont (makeVideoFont (13.0f));
    searchField.setTextToShowWhenEmpty (juce::translate ("Search"), juce::Colour (0xffd4d4d8));
    searchField.setMultiLine (false);
    searchField.setJustification (juce::Justification::centredLeft);
    searchField.setColour (juce::TextEditor::backgroundColourId, juce::Colour (0x00000000));
    searchField.setColour (juce::TextEditor::outlineColourId, juce::Colour (0x00000000));
    searchField.setColour (juce::TextEditor::focusedOutlineColourId, juce::Colour (0x00000000));
    searchField.setColour (juce::TextEditor::textColourId, juce::Colour (0xffd4d4d8));
    searchField.addListener (this);
    addAndMakeVisible (searchField);

    const auto funnel = MediaGlyphs::funnel();
    filterButton.setImages (funnel.get());
    filterButton.setColour (juce::DrawableButton::backgroundColourId, juce::Colour (0xff27272a));
    filterButton.getProperties().set (CorvaneStyles::cornerSizeKey, 3.0);
    filterButton.onClick = [this] { showFilterMenu(); };
    addAndMakeVisible (filterButton);

    for (auto kind : { videos, graphics, sounds })
    {
        auto& chip = getIndicator (kind);
        connections.emplace_back (chip.removeClicked.connect ([this, kind] { setKindSelected (extensionsOf (kind), false); }));
        addChildComponent (chip);
    }

    connections.emplace_back (selectedExtensions.changed.connect ([this] (const std::vector<juce::String>&) { updateIndicators(); }));
}

FilterPanel::~FilterPanel()
{
    searchField.removeListener (this);
}

const std::vector<juce::String>& FilterPanel::extensionsOf (int kind)
{
    switch (kind)
    {
        case videos: return getVideoFileExtensions();
        case graphics: return getImageFileExtensions();
        default: return getAudioFileExtensions();
    }
}

FilterPanel::ExtensionIndicator& FilterPanel::getIndicator (int kind) noexcept
{
    return kind == videos ? videosChip : kind == graphics ? graphicsChip
                                                          : soundsChip;
}

bool FilterPanel::isKindSelected (const std::vector<juce::String>& extensions) const
{
    const auto& selected = selectedExtensions.get();
    return std::any_of (selected.begin(), selected.end(), [&extensions] (const juce::String& e) {
        return std::find (extensions.begin(), extensions.end(), e) != extensions.end();
    });
}

void FilterPanel::setKindSelected (const std::vector<juce::String>& extensions, bool add)
{
    auto value = selectedExtensions.get();

    if (add)
        value.insert (value.end(), extensions.begin(), extensions.end());
    else
        value.erase (std::remove_if (value.begin(), value.end(),
                                     [&extensions] (const juce::String& e) {
                                         return std::find (extensions.begin(), extensions.end(), e) != extensions.end();
                                     }),
                     value.end());

    selectedExtensions.set (value);
}

void FilterPanel::menuResult (int result)
{
    if (result < videos || result > sounds)
        return;

    const auto& extensions = extensionsOf (result);
    setKindSelected (extensions, ! isKindSelected (extensions));
}

void FilterPanel::showFilterMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel (menuLook.get());

    for (auto [kind, text] : { std::pair (videos, "Videos"), std::pair (graphics, "Graphics"), std::pair (sounds, "Sounds") })
        menu.addItem (kind, juce::translate (text), true, isKindSelected (extensionsOf (kind)));

    juce::Component::SafePointer<FilterPanel> safe (this);
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (&filterButton).withMinimumWidth (84),
                        [safe] (int result) {
                            if (safe != nullptr)
                                safe->menuResult (result);
                        });
}

void FilterPanel::updateIndicators()
{
    for (auto kind : { videos, graphics, sounds })
        getIndicator (kind).setVisible (isKindSelected (extensionsOf (kind)));

    resized();
}

void FilterPanel::textEditorTextChanged (juce::TextEditor& editor)
{
    searchText.set (editor.getText());
}

void FilterPanel::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xff27272a));
    g.fillRoundedRectangle (juce::Rectangle<int> (0, 0, juce::jmin (getWidth(), 182), juce::jmin (getHeight(), 27)).toFloat(), 3.0f);

    if (searchIcon != nullptr)
        searchIcon->drawWithin (g, { 8.0f, 8.0f, 10.0f, 10.0f }, juce::RectanglePlacement::centred, 1.0f);
}

void FilterPanel::resized()
{
    const auto w = getWidth(), h = getHeight();
    searchField.setBounds (26, 2, juce::jmax (0, juce::jmin (w, 182) - 26), 18);
    filterButton.setBounds (188, 0, juce::jlimit (0, 23, w - 188), 27);

    const auto y = 37;
    const auto height = juce::jlimit (0, 17, h - y);
    auto x = 0;

    for (auto [kind, width] : { std::pair (videos, 58), std::pair (graphics, 63), std::pair (sounds, 59) })
    {
        auto& chip = getIndicator (kind);

        if (! chip.isVisible())
            continue;

        const auto given = juce::jlimit (0, width, w - x);
        chip.setBounds (x, y, given, height);
        x += given + 1;
    }
}
