#include "console/streamer/CustomMixesPopup.h"

#include "console/streamer/StreamerDrawing.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"

CustomMixItem::ItemButton::ItemButton (const juce::String& name) : juce::Button (name)
{
    setOpaque (false);
    label.setText (name, juce::dontSendNotification);
    label.setFont (getFontWithPointHeight (14.0f, false));
    label.setColour (juce::Label::textColourId, getColour (64));
    label.setJustificationType (juce::Justification::centred);
    label.setEditable (false);
    label.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (label);
}

void CustomMixItem::ItemButton::resized() { label.setBounds (getLocalBounds()); }

void CustomMixItem::ItemButton::paintButton (juce::Graphics& g, bool, bool isButtonDown)
{
    if (! isButtonDown)
        return;

    g.setColour (getColour (1).withAlpha ((juce::uint8) 0x4c));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 3.0f);
}

CustomMixItem::DeleteButton::DeleteButton() : juce::Button ({}) { setOpaque (false); }

void CustomMixItem::DeleteButton::paintButton (juce::Graphics& g, bool, bool isButtonDown)
{
    const auto w = (float) getWidth();
    const auto h = (float) getHeight();
    g.setColour (streamerdrawing::pressed (getColour (171), isButtonDown));
    g.drawLine (w / 4, h / 4, w - w / 4, h - h / 4, 2.0f);
    g.drawLine (w / 4, h - h / 4, w - w / 4, h / 4, 2.0f);
}

CustomMixItem::CustomMixItem (const juce::String& profileName, Property<bool>& popupShown,
                              sigslot::signal_st<juce::String>& askDeleteCustomMix, sigslot::signal_st<juce::String>& selectCustomMix,
                              Property<bool>& customMixModified)
    : name (profileName), itemButton (profileName)
{
    setOpaque (false);
    addAndMakeVisible (itemButton);
    addAndMakeVisible (deleteButton);

    itemButton.setDescription (juce::translate ("Applies this custom mix profile"));
    deleteButton.setTitle (juce::translate ("Delete"));
    deleteButton.setDescription (juce::translate ("Deletes this custom mix profile"));

    // Copies of the name: the page may rebuild the rows while the signal runs.
    itemButton.onClick = [n = name, &popupShown, &selectCustomMix, &customMixModified] {
        selectCustomMix (n);
        popupShown.set (false);
        customMixModified.set (false);
    };
    deleteButton.onClick = [n = name, &askDeleteCustomMix] { askDeleteCustomMix (n); };
}

void CustomMixItem::paint (juce::Graphics& g) { g.fillAll (getColour (0)); }

void CustomMixItem::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    deleteButton.setBounds (w - 20, (h - 15) / 2, 15, 15);
    itemButton.setBounds (0, 0, w - 20, h);
}

//==============================================================================
CustomMixesComponent::CustomMixesComponent (Property<bool>& shownFlag, sigslot::signal_st<juce::String>& askDelete,
                                            sigslot::signal_st<juce::String>& select, Property<bool>& modified)
    : popupShown (shownFlag), askDeleteCustomMix (askDelete), selectCustomMix (select), customMixModified (modified)
{
    viewport.setViewedComponent (&inner, false);
    viewport.setScrollBarsShown (true, false);
    auto& bar = viewport.getVerticalScrollBar();
    bar.setColour (juce::ScrollBar::trackColourId, getColour (92));
    bar.setColour (juce::ScrollBar::thumbColourId, getColour (93));
    bar.setColour (juce::ScrollBar::backgroundColourId, getColour (0));
    addAndMakeVisible (viewport);
}

void CustomMixesComponent::setMixes (const std::vector<CustomMixProfile>& mixes)
{
    // The click that led here may be a row's own: the old rows leave the list now and are
    // deleted once their click handlers have returned.
    for (auto& item : items)
    {
        inner.removeChildComponent (item.get());
        juce::MessageManager::callAsync ([old = std::shared_ptr<CustomMixItem> (item.release())] {});
    }

    items.clear();

    for (const auto& mix : mixes)
    {
        items.push_back (std::make_unique<CustomMixItem> (mix.name, popupShown, askDeleteCustomMix, selectCustomMix, customMixModified));
        inner.addChildComponent (*items.back());
    }

    resized();
}

void CustomMixesComponent::paint (juce::Graphics& g)
{
    g.setColour (getColour (0));
    g.fillPath (streamerdrawing::roundedAtBottom (getLocalBounds().toFloat(), 4.0f));
}

void CustomMixesComponent::resized()
{
    const auto w = getWidth();
    viewport.setBounds (getLocalBounds());
    inner.setBounds (0, 0, w, rowHeight * (int) items.size());

    // The bar shows when the rows are taller than the list, and the rows give way to it.
    const auto barWidth = inner.getHeight() > getHeight() ? viewport.getScrollBarThickness() : 0;

    for (size_t i = 0; i < items.size(); ++i)
    {
        items[i]->setBounds (0, rowHeight * (int) i, w - barWidth, rowHeight);
        items[i]->setVisible (true);
    }
}

//==============================================================================
CustomMixesPopup::CustomMixesPopup (sigslot::signal_st<juce::String>& askDeleteCustomMix, sigslot::signal_st<juce::String>& selectCustomMix,
                                    Property<bool>& customMixModified)
    // Not put on the desktop: the page makes it its child.
    : juce::DialogWindow ({}, getColour (2), true, false),
      content (shown, askDeleteCustomMix, selectCustomMix, customMixModified)
{
    setOpaque (false);
    setResizable (false, false);
    setTitleBarHeight (0);
    setTitleBarButtonsRequired (0, false);
    setDropShadowEnabled (false);
    setContentNonOwned (&content, false);
    setVisible (false);

    shownConnection = shown.changed.connect ([this] (bool b) { setVisible (b); });
}

CustomMixesPopup::~CustomMixesPopup()
{
    shownConnection.disconnect();
    clearContentComponent();
}

void CustomMixesPopup::resized()
{
    juce::DialogWindow::resized();
    content.setBounds (getLocalBounds());
}

bool CustomMixesPopup::escapeKeyPressed()
{
    shown.set (false);
    return true;
}
