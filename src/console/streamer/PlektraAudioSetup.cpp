#include "console/streamer/PlektraAudioSetup.h"

#include "console/streamer/StreamerDrawing.h"
#include "engine/groups/ConsoleWideGroups.h"
#include "engine/session/ConsoleGroups.h"
#include "engine/session/ConsoleHandle.h"
#include "engine/session/DeviceKinds.h"
#include "model/ConsoleIds.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/theme/ColourTheme.h"

namespace
{
    constexpr int customPreset = -1;
    constexpr int topRowMaxHeight = 104;
    constexpr int rightPartWidth = 265;
    constexpr int stripRowWidth = 824;
    constexpr int stripWidth = 109;
    constexpr int stripGap = 12;

    /** A built-in preset: every level at the default and every source linked except where
        the table says otherwise. */
    CustomMixProfile makePreset (std::initializer_list<int> levelsAtZero, std::initializer_list<int> unlinked)
    {
        CustomMixProfile p;
        p.levels.fill (CustomMixProfile::defaultLevel);
        p.links.fill (true);

        for (auto i : levelsAtZero)
            p.levels[(size_t) i] = 0.0f;

        for (auto i : unlinked)
            p.links[(size_t) i] = false;

        return p;
    }

    // Sources: 3 Sound Pads, 4 USB 1, 5 HDMI, 6 USB 2; levels 7 + i are the headphone mix.
    const std::array<CustomMixProfile, 4>& builtInPresets()
    {
        static const std::array<CustomMixProfile, 4> presets { makePreset ({}, {}),                       // Streaming
                                                               makePreset ({ 3, 10 }, {}),                // Presentation
                                                               makePreset ({ 4, 5, 6, 12, 13 }, { 4 }),   // Video Call
                                                               makePreset ({ 4, 5 }, { 4, 5 }) };         // Gaming
        return presets;
    }
}

//==============================================================================
PlektraAudioSetup::ChanOnOffButton::ChanOnOffButton() : juce::Button ({})
{
    setOpaque (false);
    repaintConnection = on.changed.connect ([this] (bool) { repaint(); });
}

void PlektraAudioSetup::ChanOnOffButton::paintButton (juce::Graphics& g, bool, bool)
{
    g.setColour (getColour (1));

    if (on.get())
        g.fillEllipse (getLocalBounds().toFloat());
    else
        g.drawEllipse (juce::Rectangle<int> (2, 2, juce::jmax (getWidth() - 4, 0), juce::jmax (getHeight() - 4, 0)).toFloat(), 2.0f);
}

//==============================================================================
PlektraAudioSetup::SaveMixButton::SaveMixButton (const juce::String& buttonText) : juce::Button ({})
{
    setOpaque (false);
    label.setText (juce::translate (buttonText), juce::dontSendNotification);
    label.setFont (getFontWithPointHeight (14.0f, true));
    label.setColour (juce::Label::textColourId, getColour (64));
    label.setJustificationType (juce::Justification::centred);
    label.setEditable (false);
    label.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (label);
}

void PlektraAudioSetup::SaveMixButton::resized() { label.setBounds (getLocalBounds()); }

void PlektraAudioSetup::SaveMixButton::paintButton (juce::Graphics& g, bool, bool isButtonDown)
{
    g.setColour (streamerdrawing::pressed (getColour (171), isButtonDown));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 4.0f);
}

//==============================================================================
PlektraAudioSetup::PlektraAudioSetup (SyncTree& consoleTree, Property<int>& configuredChannel, FloatPropertyArray& levels,
                                      sigslot::signal_st<bool>& accessibility, Property<juce::String>& setting,
                                      Property<bool>& usb2SetupAvailable, HidDevices& hidDevices, Property<DeviceUID>& deviceKey,
                                      ConsoleHandle handle)
    : currentCustomMixName (juce::translate ("Custom")),
      mixPreset (&consoleTree, { ConsoleIds::AUDIO }, ConsoleIds::activePlektraMixPreset, 0),
      selectedChannel (&consoleTree, { ConsoleIds::SYSTEM }, ConsoleIds::systemChannelSelected, 0),
      currentCustomMix (defaultCustomMix()),
      device (consoleTree),
      streamLevels (levels),
      customMixSetting (setting),
      deviceRef (deviceKey),
      records (handle)
{
    // 1. The members.
    auto makeMic = [&] (int source) {
        auto s = std::make_unique<MicXChanStrip> (consoleTree, source, mixEdited, configuredChannel, hidDevices, deviceRef, records);
        micStrips[(size_t) source] = s.get();
        return s;
    };
    auto makePlain = [&] (int source) {
        return std::make_unique<PlektraChanStrip> (consoleTree, source, mixEdited, hidDevices, deviceRef, records);
    };

    strips = { makeMic (0),
               makeMic (1),
               makeMic (2),
               makePlain (3),
               makePlain (5),
               makePlain (4),
               std::make_unique<Usb2XChanStrip> (consoleTree, 6, mixEdited, configuredChannel, usb2SetupAvailable, hidDevices, deviceRef,
                                                 records) };

    for (auto& s : strips)
        stripsBySource[(size_t) s->sourceIndex] = s.get();

    for (auto& b : onOffButtons)
        b = std::make_unique<ChanOnOffButton>();

    mixProfileSelector = std::make_unique<MixProfileSelector> (consoleTree);
    customMixStore = std::make_unique<CustomMixStore>();
    customMixesPopup = std::make_unique<CustomMixesPopup> (askDeleteCustomMix, selectCustomMix, customMixModified);
    customMixesSelector = std::make_unique<CustomMixesSelector> (customMixesPopup->shown, currentCustomMixName, customMixModified);
    saveProfilePopup = std::make_unique<SaveProfilePopup> (saveCustomMix);
    deleteProfilePopup = std::make_unique<DeleteProfilePopup> (deleteCustomMix);
    saveNewButton = std::make_unique<SaveMixButton> ("Save new");
    saveButton = std::make_unique<SaveMixButton> ("Save");

    // 2. The title.
    titleLabel.setText (juce::translate ("Audio Setup | Plektra"), juce::dontSendNotification);
    titleLabel.setFont (getFontWithPointHeight (28.0f, true));
    titleLabel.setColour (juce::Label::textColourId, getColour (64));
    titleLabel.setJustificationType (juce::Justification::centredLeft);
    titleLabel.setEditable (false);
    addAndMakeVisible (titleLabel);
    setOpaque (false);

    // 3. to 5. The children.
    for (auto& s : strips)
        addAndMakeVisible (*s);

    const char* descriptions[] { "Microphone Instrument Channel Select", "Headset Channel Select", "Wireles Microphone Select" };

    for (int i = 0; i < 3; ++i)
    {
        auto& button = *onOffButtons[(size_t) i];
        button.setDescription (juce::translate (descriptions[i]));
        button.onClick = [this, i] {
            if (selectedChannel.getValue() != i)
                selectedChannel.setValue (i);
        };
        addAndMakeVisible (button);
    }

    addAndMakeVisible (*mixProfileSelector);
    addAndMakeVisible (*customMixesSelector);
    addChildComponent (*customMixesPopup);
    addChildComponent (*saveProfilePopup);
    addChildComponent (*deleteProfilePopup);

    // 6. Presses anywhere on the page close the profile list.
    titleLabel.addMouseListener (this, true);

    for (auto& s : strips)
        s->addMouseListener (this, true);

    for (auto& b : onOffButtons)
        b->addMouseListener (this, true);

    mixProfileSelector->addMouseListener (this, true);

    // 7. The handlers.
    connections.emplace_back (mixEdited.connect ([this] { onMixEdited(); }));
    connections.emplace_back (pageShown.changed.connect ([this] (bool shown) {
        for (auto& s : strips)
            s->timerEnabled.set (shown);
    }));
    connections.emplace_back (accessibility.connect ([this] (bool accessible) { setAccessible (accessible); }));
    connections.emplace_back (saveNewRequested.connect ([this] { saveProfilePopup->showPopup (true); }));
    connections.emplace_back (askDeleteCustomMix.connect ([this] (const juce::String& name) { askDeleteMix (name); }));
    connections.emplace_back (saveCustomMix.connect ([this] (const juce::String& name) { saveMixAs (name); }));
    connections.emplace_back (deleteCustomMix.connect ([this] (const juce::String& name) { deleteMix (name); }));
    connections.emplace_back (selectCustomMix.connect ([this] (const juce::String& name) { selectMix (name); }));
    connections.emplace_back (customMixStore->mixesChanged.connect ([this] { refreshMixList(); }));

    selectedChannel.addListener (this);
    showSelectedChannel();
    mixPreset.addListener (this);
    mixPresetChanged();

    // 8. The store's own emission while it loaded reached nobody.
    refreshMixList();

    // 9. The last custom profile comes back.
    if (customMixSetting.get().isNotEmpty())
        selectCustomMix (customMixSetting.get());

    // 10. The save buttons.
    saveNewButton->onClick = [this] { saveNewRequested(); };
    saveButton->onClick = [this] { saveCurrentMix(); };
    addChildComponent (*saveNewButton);
    addChildComponent (*saveButton);
    connections.emplace_back (customMixModified.changed.connect ([this] (bool) { updateSaveButtons(); }));
    updateSaveButtons();
}

PlektraAudioSetup::~PlektraAudioSetup()
{
    connections.clear();
    selectedChannel.removeListener (this);
    mixPreset.removeListener (this);

    titleLabel.removeMouseListener (this);

    for (auto& s : strips)
        s->removeMouseListener (this);

    for (auto& b : onOffButtons)
        b->removeMouseListener (this);

    mixProfileSelector->removeMouseListener (this);
    removeAllChildren();
}

const CustomMixProfile* PlektraAudioSetup::getBuiltInPreset (int preset)
{
    if (preset < 0 || preset >= (int) builtInPresets().size())
        return nullptr;

    return &builtInPresets()[(size_t) preset];
}

StreamerMixerMirror* PlektraAudioSetup::getConsoleRecord()
{
    const auto key = deviceRef.get();

    if (! key.isDevice() || key.kind != DeviceKind::streamerConsole)
        return nullptr;

    return &records.streamerOf (key);
}

//==============================================================================
void PlektraAudioSetup::syncPropertyChanged (SyncPropertyBase<int>* property)
{
    if (property == &selectedChannel)
        showSelectedChannel();
    else if (property == &mixPreset)
        mixPresetChanged();
}

void PlektraAudioSetup::showSelectedChannel()
{
    const auto v = selectedChannel.getValue();

    if (v < 0 || v > 2)
        return;

    for (int i = 0; i < 3; ++i)
    {
        onOffButtons[(size_t) i]->on.set (i == v);
        micStrips[(size_t) i]->setChannelActive (i == v);
    }
}

void PlektraAudioSetup::mixPresetChanged()
{
    applyMix();

    const auto custom = mixPreset.getValue() == customPreset;
    customMixesSelector->setEnabled (custom);
    customMixesSelector->setAlpha (custom ? 1.0f : 0.5f);

    updateSaveButtons();
}

void PlektraAudioSetup::applyMix()
{
    const auto preset = mixPreset.getValue();
    const auto* profile = preset == customPreset ? &currentCustomMix : getBuiltInPreset (preset);

    if (preset != customPreset)
        customMixModified.set (false);

    auto* record = getConsoleRecord();

    // A preset the page does not know applies nothing.
    if (profile == nullptr || record == nullptr)
        return;

    for (int i = 0; i < numStrips; ++i)
    {
        auto& link = record->channels[(size_t) i].mixLink;
        link.set (profile->links[(size_t) i]);
        strip (i).setFaderValues (profile->levels[(size_t) i], profile->levels[(size_t) (numStrips + i)]);
        strip (i).pushNow();
        link.set (profile->links[(size_t) i]);
    }
}

void PlektraAudioSetup::updateSaveButtons()
{
    const auto custom = mixPreset.getValue() == customPreset;
    saveNewButton->setVisible (custom);
    saveButton->setVisible (custom && customMixModified.get());
    resized();
}

std::array<float, CustomMixProfile::numLevels> PlektraAudioSetup::readConsoleLevels()
{
    std::array<float, CustomMixProfile::numLevels> levels {};
    auto* record = getConsoleRecord();

    for (int i = 0; i < numStrips; ++i)
    {
        // The strip's own property: it holds a level the strip has just written before the
        // tree, and with it this page's copy, has taken it.
        levels[(size_t) i] = strip (i).streamLevels[i].getValue();
        levels[(size_t) (numStrips + i)] = record != nullptr ? record->channels[(size_t) i].mixLevelWithAnchor.get() : CustomMixProfile::defaultLevel;
    }

    // What the console reports is checked as it enters a profile.
    for (auto& level : levels)
        level = CustomMixProfile::validLevel (level);

    return levels;
}

std::array<bool, CustomMixProfile::numSources> PlektraAudioSetup::readConsoleLinks()
{
    std::array<bool, CustomMixProfile::numSources> links {};
    auto* record = getConsoleRecord();

    for (int i = 0; i < numStrips; ++i)
        links[(size_t) i] = record != nullptr ? record->channels[(size_t) i].mixLink.get() : true;

    return links;
}

void PlektraAudioSetup::onMixEdited()
{
    if (mixPreset.getValue() != customPreset)
    {
        // The console leaves its preset for a custom mix that starts from the levels it had.
        currentCustomMix = CustomMixProfile ("Custom", readConsoleLevels(), readConsoleLinks());
        currentCustomMixName.set ("Custom");
        mixPreset.setValue (customPreset);
        return;
    }

    if (customMixStore->hasMix (currentCustomMixName.get()))
        customMixModified.set (true);
}

void PlektraAudioSetup::saveCurrentMix()
{
    // The stored profile of the shown name is replaced by the console's mix in one write
    // and moves to the end of the list.
    const auto name = currentCustomMixName.get();

    // A profile that could not be saved is still in the list, and is shown.
    customMixStore->replaceMix (CustomMixProfile (name, readConsoleLevels(), readConsoleLinks()));

    if (customMixStore->hasMix (name))
        selectCustomMix (name);

    customMixModified.set (false);
    resized();
}

void PlektraAudioSetup::saveMixAs (const juce::String& name)
{
    auto candidate = name;

    for (int counter = 1; customMixStore->hasMix (candidate); ++counter)
        candidate = name + juce::String (counter);

    customMixStore->addMix (CustomMixProfile (candidate, readConsoleLevels(), readConsoleLinks()));

    if (customMixStore->hasMix (candidate))
        selectCustomMix (candidate);

    customMixModified.set (false);
    resized();
}

void PlektraAudioSetup::deleteMix (const juce::String& name)
{
    if (name == currentCustomMix.name)
    {
        currentCustomMix.name = juce::translate ("Custom");
        currentCustomMixName.set (currentCustomMix.name);
    }

    customMixStore->removeMix (name);
    resized();
}

void PlektraAudioSetup::askDeleteMix (const juce::String& name)
{
    deleteProfilePopup->setProfileName (name);
    deleteProfilePopup->showPopup (true);
}

void PlektraAudioSetup::selectMix (const juce::String& name)
{
    currentCustomMix = customMixStore->getMix (name);
    currentCustomMixName.set (name);

    if (mixPreset.getValue() == customPreset)
        mixPresetChanged();
    else
        mixPreset.setValue (customPreset);

    storeCustomMixSetting();
}

void PlektraAudioSetup::refreshMixList() { customMixesPopup->setMixes (customMixStore->getMixes()); }

void PlektraAudioSetup::storeCustomMixSetting()
{
    const auto wanted = mixPreset.getValue() == customPreset ? currentCustomMixName.get() : juce::String();

    if (customMixSetting.get() != wanted)
        customMixSetting.set (wanted);
}

//==============================================================================
void PlektraAudioSetup::mouseDown (const juce::MouseEvent& e)
{
    // Presses reach here from the children too: compare in the page's own coordinates.
    if (customMixesPopup->isVisible() && ! customMixesPopup->getBounds().contains (e.getEventRelativeTo (this).getPosition()))
        customMixesPopup->shown.set (false);
}

void PlektraAudioSetup::paint (juce::Graphics& g)
{
    g.setColour (getColour (113).withAlpha ((juce::uint8) 0x4c));

    for (auto& bar : selectBars)
        g.fillRoundedRectangle (bar.toFloat(), 2.0f);
}

void PlektraAudioSetup::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();
    const auto top = juce::jmin (h, topRowMaxHeight);

    saveProfilePopup->setBounds (0, 0, w, h);
    deleteProfilePopup->setBounds (0, 0, w, h);

    // The top row: the title, and at the right the profile selector with its save buttons.
    titleLabel.setBounds (juce::jmin (w, 37), 0, w - 37 - rightPartWidth, top);
    const auto xr = w - rightPartWidth;

    if (! saveNewButton->isVisible())
    {
        customMixesSelector->setBounds (xr, 0, rightPartWidth, top);
    }
    else
    {
        const auto third = top / 3;
        const auto g = saveButton->isVisible() ? 0 : juce::jmin (top, third / 2);
        customMixesSelector->setBounds (xr, g, rightPartWidth, juce::jmin (top - g, third));
        const auto ys = customMixesSelector->getBottom();
        const auto rem = top - ys;
        const auto s = juce::jmin (rem, third);
        saveNewButton->setBounds (xr + 65, ys + (s - 26) / 2, 178, 26);

        if (saveButton->isVisible())
            saveButton->setBounds (xr + 65, ys + s + (rem - s - 26) / 2, 178, 26);
    }

    const auto sel = customMixesSelector->getBounds();
    customMixesPopup->setBounds (sel.getX() + 65, sel.getY() + sel.getHeight() / 2 + 13, sel.getWidth() - 103,
                                 juce::jmin (CustomMixesComponent::rowHeight * (customMixStore->getNumMixes() + 1), 200));

    // The strips, centred in a row of 824 pixels.
    auto rest = h - top;
    const auto gap = juce::jmin (40, rest);
    rest -= gap;
    const auto rowHeight = juce::jmin (375, rest);
    const auto rowTop = top + gap;
    const auto x0 = (w - stripRowWidth) / 2;
    auto x = x0;
    auto widthLeft = w - 2 * x0;

    for (auto& s : strips)
    {
        const auto width = juce::jmax (0, juce::jmin (stripWidth, widthLeft));
        s->setBounds (x, rowTop, width, rowHeight);
        widthLeft -= width;
        const auto after = juce::jmax (0, juce::jmin (stripGap, widthLeft));
        widthLeft -= after;
        x += width + after;
    }

    // The three input buttons over the first three strips, with bars between them.
    for (int i = 0; i < 3; ++i)
    {
        const auto& s = *strips[(size_t) i];
        onOffButtons[(size_t) i]->setBounds (s.getX() + (s.getWidth() - 16) / 2, top + 20 - 8, 16, 16);
    }

    for (int i = 0; i < 2; ++i)
    {
        const auto centreX = (onOffButtons[(size_t) i]->getX() + 16 + onOffButtons[(size_t) i + 1]->getX()) / 2;
        selectBars[(size_t) i] = { centreX - 107 / 2, top + 20 - 1, 107, 2 };
    }

    // The mix profile buttons below.
    const auto stripsBottom = rowTop + rowHeight;
    const auto below = h - stripsBottom;
    const auto offset = (int) ((float) below * 0.4f);
    const auto selectorX = juce::jmin (w, strips[0]->getX());
    mixProfileSelector->setBounds (selectorX, stripsBottom + offset, w - selectorX, juce::jmin (below - offset, 49));

    repaint();
}
