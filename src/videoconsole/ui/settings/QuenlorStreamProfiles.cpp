#include "videoconsole/ui/settings/QuenlorStreamProfiles.h"

#include "devices/videoconsole/model/QuenlorInfo.h"
#include "engine/session/VideoConsoleHandle.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/lookandfeel/AlertWindowLookAndFeel.h"
#include "ui/toolkit/lookandfeel/CorvaneStyles.h"
#include "videoconsole/ui/kit/SettingsLook.h"
#include "videoconsole/ui/kit/VLZephanLookAndFeel.h"
#include "videoconsole/ui/kit/VideoFonts.h"
#include "videoconsole/ui/settings/QuenlorUIMode.h"

namespace streamprofiles
{
    constexpr int listX = 17, listY = 15, listWidth = 321, listHeight = 565, scrollBarThickness = 5;
    constexpr int rowHeight = 30, rowPitch = 36;
    constexpr int labelHeight = 25, editorHeight = 29, fieldGap = 2;

    const juce::Colour idleText (0xff6c6c6cu), darkButton (0xff2c2c2cu), outline (0xff797979u);

    juce::Font uiFont() { return getFontWithPointHeight (16.0f, false); }

    void styleLabel (juce::Label& label)
    {
        label.setBorderSize ({});
        label.setColour (juce::Label::textColourId, idleText);
        label.setFont (uiFont());
        label.setJustificationType (juce::Justification::centredLeft);
    }

    void styleEditor (juce::TextEditor& editor)
    {
        editor.setComponentID (CorvaneStyles::quenlorStyle);
        editor.setFont (uiFont());
        editor.setMultiLine (false);
        editor.setJustification (juce::Justification::centredLeft);
        editor.setColour (juce::TextEditor::outlineColourId, outline);
        editor.setColour (juce::TextEditor::focusedOutlineColourId, outline);
        editor.setColour (juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    }

    void styleButton (juce::TextButton& button, bool dark)
    {
        button.getProperties().set (CorvaneStyles::fontSizeKey, 16.0);

        if (dark)
        {
            button.setColour (juce::TextButton::buttonColourId, darkButton);
            button.setColour (juce::TextButton::buttonOnColourId, darkButton);
        }
    }
}

//==============================================================================
QuenlorStreamProfiles::Toggle::Toggle() : juce::Button ({}) {}

void QuenlorStreamProfiles::Toggle::paintButton (juce::Graphics& g, bool, bool down)
{
    const auto on = getToggleState();
    const auto colour = scaledWhilePressed (on ? juce::Colours::white : juce::Colour (0xffd9d9d9u), down);

    const auto area = getLocalBounds().toFloat();
    g.setColour (colour);
    g.fillRoundedRectangle (area, 3.0f);

    if (on)
    {
        g.setColour (juce::Colour (0xff1d6affu));
        g.fillRoundedRectangle (area.reduced (2.0f), 3.0f);
    }
}

//==============================================================================
QuenlorStreamProfiles::ProfileItem::ProfileItem (juce::String n, int s)
    : name (std::move (n)),
      slot (s)
{
    addAndMakeVisible (toggle);
    selectedConnection = selected.changed.connect ([this] (bool) { repaint(); });
    activeConnection = active.changed.connect ([this] (bool a) { toggle.setToggleState (a, juce::dontSendNotification); });
}

void QuenlorStreamProfiles::ProfileItem::mouseDown (const juce::MouseEvent& e)
{
    // The toggle's column is the toggle's own.
    if (e.getPosition().x > 32)
        selected.set (true);
}

void QuenlorStreamProfiles::ProfileItem::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::white.withAlpha (selected.get() ? (juce::uint8) 0xff : (juce::uint8) 0x99));
    g.setFont (streamprofiles::uiFont());
    const auto text = name.isEmpty() ? juce::translate ("Profile") : name;
    g.drawText (text, getLocalBounds().withTrimmedLeft (32), juce::Justification::centredLeft, true);
}

void QuenlorStreamProfiles::ProfileItem::resized()
{
    toggle.setBounds (8, (getHeight() - 16) / 2, 16, 16);
}

//==============================================================================
QuenlorStreamProfiles::DisabledOverlay::DisabledOverlay (Property<int>& uiMode)
    : back (juce::translate ("BACK")),
      lookAndFeel (std::make_unique<VLZephanLookAndFeel>())
{
    back.setComponentID (CorvaneStyles::outlinedStyle);
    back.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffff0055u));
    back.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffff0055u));
    back.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff272727u));
    back.setLookAndFeel (lookAndFeel.get());
    back.onClick = [&uiMode] { uiMode.set ((int) QuenlorUIMode::Menu); };
    addAndMakeVisible (back);
    messageConnection = message.changed.connect ([this] (const juce::String&) { repaint(); });
}

QuenlorStreamProfiles::DisabledOverlay::~DisabledOverlay()
{
    back.setLookAndFeel (nullptr);
}

juce::Rectangle<int> QuenlorStreamProfiles::DisabledOverlay::getBox() const
{
    return juce::Rectangle<int> (461, 163).withCentre (getLocalBounds().getCentre());
}

void QuenlorStreamProfiles::DisabledOverlay::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::black.withAlpha (0.5f));
    const auto box = getBox();
    g.setColour (juce::Colour (0xff272727u));
    g.fillRoundedRectangle (box.toFloat(), 4.0f);
    g.setColour (juce::Colours::white);
    g.setFont (makeVideoFont (18.0f));
    g.drawText (message.get(), juce::Rectangle<int> (box.getX(), box.getY() + 21, 461, 79), juce::Justification::centred, true);
}

void QuenlorStreamProfiles::DisabledOverlay::resized()
{
    const auto box = getBox();
    back.setBounds (box.getX() + 144, box.getY() + 100, 172, 34);
}

//==============================================================================
QuenlorStreamProfiles::QuenlorStreamProfiles (const VideoConsoleHandle& s, Property<int>& uiMode)
    : console (s), current (console.info()),
      nameLabel ({}, juce::translate ("Name")),
      serverLabel ({}, juce::translate ("Server")),
      streamKeyLabel ({}, juce::translate ("Stream Key")),
      qualityLabel ({}, juce::translate ("Streaming Quality")),
      addButton (juce::translate ("Add Profile")),
      streamSettingsButton (juce::translate ("Stream Settings")),
      deleteButton (juce::translate ("Delete")),
      saveButton (juce::translate ("Save")),
      overlay (uiMode),
      alertLookAndFeel (makeSettingsAlertLookAndFeel())
{
    using namespace streamprofiles;
    setLookAndFeel (alertLookAndFeel.get());

    viewport.setViewedComponent (&list, false);
    viewport.setScrollBarsShown (true, false);
    viewport.setScrollBarThickness (scrollBarThickness);
    viewport.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, outline);
    addAndMakeVisible (viewport);

    for (auto* label : { &nameLabel, &serverLabel, &streamKeyLabel, &qualityLabel })
        styleLabel (*label);

    for (auto* editor : { &nameEditor, &serverEditor, &streamKeyEditor })
    {
        styleEditor (*editor);
        editor->addListener (this);
    }

    // The key stays masked: the page offers no way to reveal it.
    streamKeyEditor.setPasswordCharacter ((juce::juce_wchar) 0x25cf);

    const char* qualityNames[] { "Low", "Medium", "High" };

    for (size_t i = 0; i < qualityButtons.size(); ++i)
    {
        qualityButtons[i] = std::make_unique<juce::TextButton> (juce::translate (qualityNames[i]));
        styleButton (*qualityButtons[i], false);
    }

    for (auto* button : { &addButton, &streamSettingsButton, &deleteButton, &saveButton })
        styleButton (*button, true);

    for (juce::Component* c : { (juce::Component*) &nameLabel, (juce::Component*) &nameEditor, (juce::Component*) &serverLabel,
                                (juce::Component*) &serverEditor, (juce::Component*) &streamKeyLabel, (juce::Component*) &streamKeyEditor })
        addAndMakeVisible (c);

    addChildComponent (qualityLabel);

    for (auto& button : qualityButtons)
    {
        addChildComponent (*button);
        button->addListener (this);
    }

    for (auto* button : { &addButton, &streamSettingsButton, &deleteButton, &saveButton })
    {
        addAndMakeVisible (*button);
        button->addListener (this);
    }

    addChildComponent (overlay);

    ownConnections.emplace_back (console.moved().connect ([this] { consoleMoved(); }));
    ownConnections.emplace_back (selectedProfile.changed.connect ([this] (int i) { selectedProfileChanged (i); }));
    ownConnections.emplace_back (streamSettingsShown.changed.connect ([this] (bool b) { streamSettingsShownChanged (b); }));

    const std::pair<Property<juce::String>*, juce::TextEditor*> fields[] {
        { &editedProfile.name, &nameEditor }, { &editedProfile.server, &serverEditor }, { &editedProfile.streamKey, &streamKeyEditor }
    };

    for (auto [value, editor] : fields)
        ownConnections.emplace_back (value->changed.connect ([field = editor] (const juce::String& text) {
            if (field->getText() != text)
                field->setText (text, juce::dontSendNotification);
        }));

    selectedProfileChanged (-1);
    bindToModel();
}

QuenlorStreamProfiles::~QuenlorStreamProfiles()
{
    ownConnections.clear();
    modelConnections.clear();
    rowConnections.clear();
    setLookAndFeel (nullptr);
}

QuenlorTypes::StreamList& QuenlorStreamProfiles::streamList() const
{
    return current.streamList;
}

void QuenlorStreamProfiles::consoleMoved()
{
    // What was edited belonged to the console shown before; the list is the next one's.
    forgetEdit();
    rebuildProfileList();
}

void QuenlorStreamProfiles::bindToModel()
{
    // The page's current console, bound once: it announces what differs when it moves.
    auto& info = current;
    auto& streams = info.streamList;
    modelConnections.emplace_back (info.live.changed.connect ([this] (bool) { updateLiveOverlay(); }));
    modelConnections.emplace_back (streams.streamQuality.changed.connect ([this] (QuenlorTypes::StreamQuality q) { updateQualityButtons (q); }));
    modelConnections.emplace_back (streams.streamClearInProgress.changed.connect ([this] (bool) { rebuildProfileList(); }));

    for (int i = 0; i < maxProfiles; ++i)
    {
        auto& slot = streams.streams[(size_t) i];
        modelConnections.emplace_back (slot.id.changed.connect ([this] (int) { rebuildProfileList(); }));
        modelConnections.emplace_back (slot.name.changed.connect ([this] (const juce::String&) { rebuildProfileList(); }));
        modelConnections.emplace_back (slot.enabled.changed.connect ([this, i] (bool enabled) {
            if (auto* row = findRow (i))
                row->active.set (enabled);
        }));
    }

    updateQualityButtons (streams.streamQuality.get());
    rebuildProfileList();
    updateLiveOverlay();
}

void QuenlorStreamProfiles::forgetEdit()
{
    // What the fields hold (an unsaved edit, the last console's stream key) belonged to the
    // console the page showed: none of it stays for the next one, which starts on its list.
    if (selectedProfile.get() != -1)
        selectedProfile.set (-1);

    if (streamSettingsShown.get())
        streamSettingsShown.set (false);

    for (auto* field : { &editedProfile.name, &editedProfile.server, &editedProfile.streamKey })
        field->set ({});

    for (auto* editor : { &nameEditor, &serverEditor, &streamKeyEditor })
        editor->setText ({}, juce::dontSendNotification);

    selectedProfileChanged (-1);
}

QuenlorStreamProfiles::ProfileItem* QuenlorStreamProfiles::findRow (int slot) const
{
    for (auto& row : rows)
        if (row->getSlot() == slot)
            return row.get();

    return nullptr;
}

void QuenlorStreamProfiles::rebuildProfileList()
{
    using namespace streamprofiles;
    auto& streams = streamList();

    // The console refills the list: one rebuild once it is done.
    if (streams.streamClearInProgress.get())
        return;

    if (! saving && selectedProfile.get() != -1)
        selectedProfile.set (-1);

    rowConnections.clear();
    rows.clear();

    for (int i = 0; i < maxProfiles; ++i)
    {
        auto& slot = streams.streams[(size_t) i];

        if (slot.id.get() == -1)
            continue;

        auto row = std::make_unique<ProfileItem> (slot.name.get(), i);
        row->active.set (slot.enabled.get());
        rowConnections.emplace_back (row->selected.changed.connect ([this, i] (bool s) {
            if (s)
                rowSelected (i);
        }));
        rowConnections.emplace_back (row->active.changed.connect ([this, i] (bool a) { activeChanged (i, a); }));
        row->getToggle().onClick = [this, i] { activateProfile (i); };
        row->setBounds (0, (int) rows.size() * rowPitch, listWidth - scrollBarThickness, rowHeight);
        list.addAndMakeVisible (*row);
        rows.push_back (std::move (row));
    }

    list.setSize (listWidth - scrollBarThickness, (int) rows.size() * rowPitch);
    updateRowSelection();
    addButton.setEnabled (rows.size() < (size_t) maxProfiles);
    resized();
}

void QuenlorStreamProfiles::updateRowSelection()
{
    for (auto& row : rows)
        row->selected.set (row->getSlot() == selectedProfile.get());
}

void QuenlorStreamProfiles::rowSelected (int slot)
{
    streamSettingsShown.set (false);
    selectedProfile.set (slot);
}

void QuenlorStreamProfiles::activateProfile (int slot)
{
    auto* row = findRow (slot);

    if (row == nullptr || row->active.get())
        return;

    for (auto& other : rows)
        if (other->active.get())
            other->active.set (false);

    // Looked up again: clearing another row may have rebuilt the list.
    if (auto* target = findRow (slot))
        target->active.set (true);
}

void QuenlorStreamProfiles::activeChanged (int slot, bool isActive)
{
    auto& streams = streamList().streams;

    // At most one profile is enabled: the one enabled before goes first.
    if (isActive)
    {
        for (int i = 0; i < maxProfiles; ++i)
        {
            auto& other = streams[(size_t) i];

            if (other.enabled.get() && other.id.get() != slot)
            {
                other.enabled.set (false);
                break;
            }
        }
    }

    streams[(size_t) slot].enabled.set (isActive);
}

void QuenlorStreamProfiles::selectedProfileChanged (int index)
{
    for (auto& row : rows)
        row->selected.set (row->getSlot() == index);

    const auto selected = index >= 0 && index < maxProfiles;

    if (selected && console.key() != noDeviceUID)
    {
        auto& slot = streamList().streams[(size_t) index];
        editedProfile.name.set (slot.name.get());
        editedProfile.server.set (slot.server.get());
        editedProfile.streamKey.set (slot.streamKey.get());
    }

    for (auto* editor : { &nameEditor, &serverEditor, &streamKeyEditor })
    {
        editor->setEnabled (selected);
        editor->setTextToShowWhenEmpty (selected ? juce::translate ("Enter") : juce::String(), streamprofiles::idleText);
    }

    deleteButton.setEnabled (selected);
    saveButton.setEnabled (false);
    updateRowSelection();
}

void QuenlorStreamProfiles::textEditorTextChanged (juce::TextEditor& editor)
{
    // Typing reaches the page a moment later: once the profile is no longer selected (another
    // console came meanwhile), it edits nothing.
    if (selectedProfile.get() < 0)
        return;

    if (&editor == &nameEditor)
        editedProfile.name.set (editor.getText());
    else if (&editor == &serverEditor)
        editedProfile.server.set (editor.getText());
    else if (&editor == &streamKeyEditor)
        editedProfile.streamKey.set (editor.getText());

    saveButton.setEnabled (true);
}

void QuenlorStreamProfiles::buttonClicked (juce::Button* button)
{
    auto& streams = streamList();

    if (button == &addButton)
    {
        streams.addStream();
    }
    else if (button == &streamSettingsButton)
    {
        streamSettingsShown.set (true);
    }
    else if (button == &deleteButton)
    {
        streams.deleteStream (selectedProfile.get());
    }
    else if (button == &saveButton)
    {
        const auto index = selectedProfile.get();

        if (index < 0 || index >= maxProfiles)
            return;

        saving = true;
        auto& slot = streams.streams[(size_t) index];
        slot.name.set (editedProfile.name.get());
        slot.server.set (editedProfile.server.get());
        slot.streamKey.set (editedProfile.streamKey.get());

        if (rows.size() == 1)
            slot.enabled.set (true);

        saveButton.setEnabled (false);
        saving = false;
    }
    else
    {
        for (size_t q = 0; q < qualityButtons.size(); ++q)
            if (button == qualityButtons[q].get())
                streams.streamQuality.set ((QuenlorTypes::StreamQuality) q);
    }
}

void QuenlorStreamProfiles::streamSettingsShownChanged (bool shown)
{
    for (juce::Component* c : { (juce::Component*) &nameLabel, (juce::Component*) &nameEditor, (juce::Component*) &serverLabel,
                                (juce::Component*) &serverEditor, (juce::Component*) &streamKeyLabel, (juce::Component*) &streamKeyEditor,
                                (juce::Component*) &deleteButton, (juce::Component*) &saveButton })
        c->setVisible (! shown);

    qualityLabel.setVisible (shown);

    for (auto& b : qualityButtons)
        b->setVisible (shown);

    if (shown && selectedProfile.get() != -1)
        selectedProfile.set (-1);
}

void QuenlorStreamProfiles::updateQualityButtons (QuenlorTypes::StreamQuality quality)
{
    for (size_t q = 0; q < qualityButtons.size(); ++q)
    {
        auto& b = *qualityButtons[q];
        const auto lit = (int) quality == (int) q;
        const auto background = lit ? juce::Colours::white : streamprofiles::darkButton;
        const auto text = lit ? juce::Colours::black : juce::Colours::white;
        b.setColour (juce::TextButton::buttonColourId, background);
        b.setColour (juce::TextButton::buttonOnColourId, background);
        b.setColour (juce::TextButton::textColourOffId, text);
        b.setColour (juce::TextButton::textColourOnId, text);
    }
}

void QuenlorStreamProfiles::updateLiveOverlay()
{
    const auto live = current.live.get();

    if (live)
        overlay.message.set (juce::translate ("STREAMING ACTIVE"));

    overlay.setVisible (live);

    if (live)
        overlay.toFront (false);

    for (auto& b : qualityButtons)
        b->setEnabled (! live);

    streamSettingsButton.setEnabled (! live);

    if (live)
        streamSettingsShown.set (false);
}

void QuenlorStreamProfiles::paint (juce::Graphics& g)
{
    fillSettingsBackground (g, *this);
    g.setColour (juce::Colours::black);
    g.fillRoundedRectangle (viewport.getBounds().getUnion (addButton.getBounds()).toFloat(), 2.0f);
}

void QuenlorStreamProfiles::resized()
{
    using namespace streamprofiles;
    const auto bounds = getLocalBounds();
    const auto listArea = juce::Rectangle<int> (listX, listY, listWidth, listHeight).getIntersection (bounds);
    viewport.setBounds (listArea);

    const auto fieldsX = listArea.getRight() + 25;
    const auto fieldsWidth = juce::jmax (0, getWidth() - 25 - fieldsX);
    const std::pair<juce::Label*, juce::TextEditor*> fields[] { { &nameLabel, &nameEditor },
                                                                { &serverLabel, &serverEditor },
                                                                { &streamKeyLabel, &streamKeyEditor } };
    auto y = listY;

    for (auto [label, editor] : fields)
    {
        label->setBounds (fieldsX, y, fieldsWidth, labelHeight);
        editor->setBounds (fieldsX, y + labelHeight, fieldsWidth, editorHeight);
        y += labelHeight + editorHeight + fieldGap;
    }

    qualityLabel.setBounds (nameLabel.getBounds());
    const auto qualityWidth = juce::jmax (0, (fieldsWidth - 10) / 3);

    for (size_t q = 0; q < qualityButtons.size(); ++q)
        qualityButtons[q]->setBounds (fieldsX + (int) q * (qualityWidth + 5), nameEditor.getY() + 10, qualityWidth, 40);

    const auto bottom = listY + listHeight + 15;
    addButton.setBounds (21, bottom, 147, 40);
    streamSettingsButton.setBounds (addButton.getRight() + 5, bottom, 147, 40);
    deleteButton.setBounds (streamSettingsButton.getRight() + 212, bottom, 163, 40);
    saveButton.setBounds (deleteButton.getRight() + 6, bottom, 163, 40);

    overlay.setBounds (bounds);
}
