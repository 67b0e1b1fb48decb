#include "recordings/ui/Recordings.h"

#include "audio/formats/PositionAtRate.h"
#include "audio/formats/RecordingFiles.h"
#include "audio/recordings/CorvaneContents.h"
#include "audio/streams/FilePlayer.h"
#include "core/TextUtilities.h"
#include "recordings/ui/RecordingColours.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/pictures/Icons.h"
#include "ui/toolkit/theme/ColourTheme.h"

namespace
{
    juce::String chapterTime (juce::int64 start, double sampleRate)
    {
        return formatDuration (sampleRate > 0.0 ? (float) ((double) start / sampleRate) : 0.0f, false, false);
    }

    template <typename T>
    void setIfDifferent (Property<T>& property, const T& value)
    {
        if (property.get() != value)
            property.set (value);
    }
}

//==============================================================================
Chapter::Chapter (const RecordingChapter& c, Property<bool>& current, Property<juce::uint64>& start, Property<juce::uint64>& end,
                  FilePlayer& filePlayer, double sampleRate, const juce::String& name, const juce::StringArray& recordingFiles)
    : juce::Button (name),
      chapter (c),
      fileRate (sampleRate),
      isCurrent (current),
      selectionStart (start),
      selectionEnd (end),
      player (filePlayer),
      files (recordingFiles),
      regularFont (getFontWithPointHeight (14.0f, false)),
      boldFont (getFontWithPointHeight (14.0f, true))
{
    if (chapter.kind == RecordingChapter::part)
        icon = loadIcon ("recordings/chapter.svg");
    else if (chapter.kind == RecordingChapter::marker || chapter.kind == RecordingChapter::startMarker)
        icon = loadIcon ("recordings/marker.svg");

    nameLabel.setText (name, juce::dontSendNotification);
    nameLabel.setJustificationType (juce::Justification::centredLeft);
    nameLabel.setInterceptsMouseClicks (false, false);
    timeLabel.setText (chapterTime (chapter.start, sampleRate), juce::dontSendNotification);
    timeLabel.setJustificationType (juce::Justification::centredRight);
    timeLabel.setInterceptsMouseClicks (false, false);
    addAndMakeVisible (nameLabel);
    addAndMakeVisible (timeLabel);
    setTitle (name + " " + timeLabel.getText());

    auto follow = [this] (auto&) { updateFont(); };
    connections.emplace_back (isCurrent.changed.connect ([follow] (bool b) { follow (b); }));
    connections.emplace_back (selectionStart.changed.connect ([follow] (juce::uint64 v) { follow (v); }));
    connections.emplace_back (selectionEnd.changed.connect ([follow] (juce::uint64 v) { follow (v); }));
    connections.emplace_back (player.sampleRate.changed.connect ([follow] (double v) { follow (v); }));
    lookAndFeelChanged();
    updateFont();
}

Chapter::~Chapter() = default;

juce::uint64 Chapter::toOutput (int64_t filePosition) const
{
    const auto position = (juce::uint64) std::max (0.0, positionAtRate ((double) filePosition, fileRate, player.sampleRate.get()));

    // The resampled length may come out a sample shorter than the rounded end of the file.
    if (player.files.get() == files && player.getLengthInSamples() > 0)
        return std::min (position, player.getLengthInSamples());

    return position;
}

bool Chapter::isHighlighted() const
{
    return isCurrent.get() && toOutput (chapter.start) >= selectionStart.get() && selectionEnd.get() >= toOutput (chapter.end);
}

void Chapter::updateFont()
{
    const auto& font = isHighlighted() ? boldFont : regularFont;
    nameLabel.setFont (font);
    timeLabel.setFont (font);
}

void Chapter::lookAndFeelChanged()
{
    nameLabel.setColour (juce::Label::textColourId, getColour (6));
    nameLabel.setColour (juce::Label::outlineColourId, getColour (2));
    timeLabel.setColour (juce::Label::textColourId, getColour (7));
}

void Chapter::paintButton (juce::Graphics& g, bool, bool)
{
    if (icon != nullptr)
        icon->drawWithin (g, juce::Rectangle<float> ((float) (juce::jmin (getWidth(), 17) - 17) / 2.0f, (float) (getHeight() - 10) / 2.0f, 17.0f, 10.0f),
                          juce::RectanglePlacement::centred, 1.0f);
}

void Chapter::resized()
{
    const auto x0 = juce::jmin (getWidth(), 18);
    nameLabel.setBounds (x0, 0, getWidth() - x0, getHeight());
    timeLabel.setBounds (x0, 0, getWidth() - x0, getHeight());
}

void Chapter::clicked (const juce::ModifierKeys& modifiers)
{
    const auto shift = modifiers.isShiftDown();

    if (! shift && player.files.get() != files)
        player.files.set (files);

    const auto start = toOutput (chapter.start);
    const auto end = toOutput (chapter.end);

    if (! shift)
        player.setPosition (start);

    const auto newStart = shift ? juce::jmin (selectionStart.get(), start) : start;
    const auto newEnd = shift ? juce::jmax (selectionEnd.get(), end) : end;

    // Both always notify: the waveform follows even a click on the chapter already selected.
    selectionStart.forceSet (newStart);
    selectionEnd.forceSet (newEnd);
}

//==============================================================================
juce::StringArray Recordings::RecordingItem::chapterNames (const std::vector<RecordingChapter>& records)
{
    juce::StringArray names;
    int chapterNumber = 1, markerNumber = 1;

    for (const auto& c : records)
    {
        if (c.kind == RecordingChapter::part)
            names.add ("Chapter " + juce::String (chapterNumber++));
        else if (c.kind == RecordingChapter::startMarker)
        {
            names.add ("Start");
            ++chapterNumber;
        }
        else
            names.add ("Marker " + juce::String (markerNumber++));
    }

    return names;
}

juce::String Recordings::RecordingItem::dateText (juce::int64 modificationTime, juce::Time now)
{
    auto text = formatRecordingDateTime (juce::Time (modificationTime), true, false);
    const auto today = formatRecordingDateTime (now, false, false);

    if (today.isNotEmpty() && text.contains (today))
        text = text.replace (today, "TODAY");

    text = replaceNonAsciiCharacters (text, " ");

    if (text.contains ("am"))
        text = text.replace ("am", "AM");
    else if (text.contains ("pm"))
        text = text.replace ("pm", "PM");

    return text;
}

Recordings::RecordingItem::RecordingItem (Recordings& list, const RecordingEntry& entry, CorvaneContents& contents, FilePlayer& filePlayer)
    : owner (list),
      library (contents),
      player (filePlayer),
      chapterRecords (entry.chapters),
      files (entry.files),
      key (entry.key),
      showName (entry.showName),
      renamable (entry.fromConsole),
      readProblem (entry.readProblem),
      readNote (entry.readNote)
{
    colourIndex = library.getColour (entry);

    tickBox.setTriggeredOnMouseDown (true);
    tickBox.addListener (this);
    tickBox.setExplicitFocusOrder (1);
    tickBox.setTitle ("Select recording");
    addAndMakeVisible (tickBox);

    expandButton.setEdgeIndent (10);
    expandButton.addListener (this);
    expandButton.setTitle ("Show chapters");
    addChildComponent (expandButton);
    expandButton.setVisible (! chapterRecords.empty());

    const auto names = chapterNames (chapterRecords);

    for (size_t i = 0; i < chapterRecords.size(); ++i)
    {
        auto line = std::make_unique<Chapter> (chapterRecords[i], isCurrent, library.selectionStart, library.selectionEnd, player,
                                               entry.sampleRate, names[(int) i], files);
        addAndMakeVisible (*line);
        chapters.push_back (std::move (line));
    }

    nameLabel.setFont (getFontWithPointHeight (14.0f, true));
    nameLabel.setColour (juce::Label::outlineColourId, getColour (2));
    nameLabel.setJustificationType (juce::Justification::centredLeft);
    nameLabel.setMinimumHorizontalScale (1.0f);
    nameLabel.addListener (this);
    nameLabel.setAccessible (false);
    addAndMakeVisible (nameLabel);

    formatLabel.setFont (getFontWithPointHeight (12.0f, false));
    formatLabel.setColour (juce::Label::outlineColourId, getColour (2));
    formatLabel.setJustificationType (juce::Justification::centredRight);
    formatLabel.setAccessible (false);

    juce::String tag;

    if (entry.fromConsole)
        tag = entry.multichannel ? "Multitrack" : "Stereo";
    else if (entry.isFloat32)
        tag = "32-bit";
    else
        tag = entry.uncompressed ? "Uncompressed" : "Compressed";

    if (! isReadable())
        tag = juce::translate ("Cannot be read");
    else if (readNote.isNotEmpty())
        tag = juce::translate ("Recovered") + ", " + tag;

    formatLabel.setText (tag, juce::dontSendNotification);
    formatLabel.setTooltip (readNote);
    addAndMakeVisible (formatLabel);

    dateLabel.setFont (getFontWithPointHeight (14.0f, false));
    dateLabel.setJustificationType (juce::Justification::centredLeft);
    dateLabel.setAccessible (false);
    dateLabel.setText (dateText (entry.modificationTime, owner.clock()), juce::dontSendNotification);
    addAndMakeVisible (dateLabel);

    durationLabel.setFont (getFontWithPointHeight (14.0f, false));
    durationLabel.setJustificationType (juce::Justification::centredRight);
    durationLabel.setAccessible (false);
    durationLabel.setText (formatDuration ((float) entry.duration, false, false), juce::dontSendNotification);
    addAndMakeVisible (durationLabel);

    problemLabel.setFont (getFontWithPointHeight (12.0f, false));
    problemLabel.setJustificationType (juce::Justification::centredLeft);
    problemLabel.setMinimumHorizontalScale (1.0f);
    problemLabel.setAccessible (false);
    problemLabel.setInterceptsMouseClicks (false, false);
    problemLabel.setText (readProblem, juce::dontSendNotification);
    problemLabel.setTooltip (readProblem);
    addChildComponent (problemLabel);

    // A recording that cannot be read has no duration to show, and its reason needs the room.
    problemLabel.setVisible (! isReadable());
    dateLabel.setVisible (isReadable());
    durationLabel.setVisible (isReadable());

    if (entry.timeReferenceMs != -1)
    {
        clockIcon = loadIcon ("recordings/clock.svg");
        clockIcon->setInterceptsMouseClicks (false, false);
        addAndMakeVisible (*clockIcon);
    }

    connections.emplace_back (name.changed.connect ([this] (const juce::String& s) { onNameChanged (s); }));
    connections.emplace_back (ticked.changed.connect ([this] (bool b) { onTickedChanged (b); }));
    connections.emplace_back (expanded.changed.connect ([this] (bool b) { setExpandedIcon (b); }));
    connections.emplace_back (owner.tickedCount.changed.connect ([this] (int n) { onTickedCountChanged (n); }));
    onTickedCountChanged (owner.tickedCount.get());

    applyColours();
    setExpandedIcon (expanded.get());
    setWantsKeyboardFocus (true);
    updateDescription();
}

Recordings::RecordingItem::~RecordingItem()
{
    stopTimer();
    connections.clear();
    tickBox.removeListener (this);
    expandButton.removeListener (this);
    nameLabel.removeListener (this);
}

void Recordings::RecordingItem::applyColours()
{
    for (auto* label : { &nameLabel, &formatLabel, &dateLabel, &durationLabel })
        label->setColour (juce::Label::textColourId, getColour (41));

    if (! isReadable())
        for (auto* label : { &formatLabel, &problemLabel })
            label->setColour (juce::Label::textColourId, getColour (26));

    tickBox.setColour (juce::ToggleButton::tickColourId, getColour (0));
    tickBox.setColour (juce::ToggleButton::tickDisabledColourId, getColour (1));
}

void Recordings::RecordingItem::lookAndFeelChanged()
{
    applyColours();
    setExpandedIcon (expanded.get());
}

void Recordings::RecordingItem::updateDescription()
{
    if (! isReadable())
        setDescription (nameLabel.getText() + " " + formatLabel.getText() + ": " + readProblem);
    else
        setDescription (nameLabel.getText() + " " + dateLabel.getText() + " " + durationLabel.getText() + " " + formatLabel.getText()
                        + (readNote.isNotEmpty() ? ": " + readNote : juce::String()));
}

void Recordings::RecordingItem::onNameChanged (const juce::String& newName)
{
    nameLabel.setText (newName, juce::dontSendNotification);
    updateDescription();
}

void Recordings::RecordingItem::onTickedChanged (bool isTicked)
{
    tickedSeen = isTicked;
    tickBox.setToggleState (isTicked, juce::dontSendNotification);

    auto& selection = library.multiSelection;
    selection.clear();

    for (size_t i = 0; i < owner.items.size(); ++i)
        if (owner.items[i]->tickedSeen)
            selection.push_back ((int) i);

    const auto count = (int) selection.size();

    if (count != owner.tickedCount.get())
        owner.tickedCount.set (count);

    if (count >= 1)
        library.selectedIndex.forceSet (-2);
    else if (library.selectedIndex.get() == -2)
        library.selectedIndex.set (-1);

    owner.repaint();
}

void Recordings::RecordingItem::onTickedCountChanged (int count)
{
    expandButton.setEnabled (count == 0);
    nameLabel.setEditable (false, count == 0 && renamable, false);

    if (count != 0)
        expanded.set (false);
}

void Recordings::RecordingItem::buttonClicked (juce::Button* button)
{
    if (button == &tickBox)
        ticked.set (tickBox.getToggleState());
    else if (button == &expandButton)
        expanded.set (! expanded.get());
}

void Recordings::RecordingItem::editorShown (juce::Label*, juce::TextEditor& editor)
{
    editor.setInputFilter (&nameFilter, false);
}

void Recordings::RecordingItem::editorHidden (juce::Label*, juce::TextEditor&)
{
    library.selectedName.set (nameLabel.getText());
}

void Recordings::RecordingItem::setExpandedIcon (bool isExpanded)
{
    const auto icon = loadIcon (isExpanded ? "recordings/triangle-down.svg" : "recordings/triangle-right.svg");
    const auto colour = getColour (50);
    const auto normal = RecordingColours::recolouredCopy (*icon, colour);
    const auto down = RecordingColours::recolouredCopy (*icon, RecordingColours::darkenBy (colour, 1.1f));
    const auto disabled = RecordingColours::recolouredCopy (*icon, colour.withAlpha ((juce::uint8) 51));
    expandButton.setImages (normal.get(), normal.get(), down.get(), disabled.get(), normal.get(), normal.get(), down.get(), disabled.get());

    animationStart = juce::Time::currentTimeMillis();
    startTimer (33);
}

int Recordings::RecordingItem::getTargetHeight() const
{
    return expanded.get() ? expandedRowBase + chapterHeight * (int) chapterRecords.size() : collapsedRowHeight;
}

int Recordings::RecordingItem::getLayoutHeight() const
{
    return isTimerRunning() ? getHeight() : getTargetHeight();
}

void Recordings::RecordingItem::finishAnimation()
{
    stopTimer();
    setSize (getWidth(), getTargetHeight());
}

void Recordings::RecordingItem::timerCallback()
{
    const auto target = getTargetHeight();
    const auto isExpanded = expanded.get();
    const auto rate = (isExpanded ? 1.0 : -1.0) * chapterHeight * (double) chapterRecords.size() / 150.0;
    const auto now = juce::Time::currentTimeMillis();
    auto height = (double) getHeight() + (double) (now - animationStart) * rate;

    // Without chapters there is no distance to animate over: the row takes its height at once.
    if (rate == 0.0 || (isExpanded ? height >= target : height <= target))
    {
        stopTimer();
        height = target;
    }

    animationStart = now;
    setSize (getWidth(), (int) height);
}

void Recordings::RecordingItem::focusGained (FocusChangeType cause)
{
    if (cause != focusChangedByTabKey || library.selectedIndex.get() < 0)
        return;

    if (player.files.get() != files)
        player.files.set (files);

    player.setPosition (0);
    setIfDifferent (library.selectionStart, (juce::uint64) 0);
    setIfDifferent (library.selectionEnd, player.getLengthInSamples());
    library.selectedIndex.set (owner.indexOf (this));
}

void Recordings::RecordingItem::paint (juce::Graphics& g)
{
    const auto colour = RecordingColours::getTagColour (colourIndex);
    const auto bar = colourBar.toFloat();
    g.setGradientFill (juce::ColourGradient::vertical (colour, bar.getY(), RecordingColours::darkenBy (colour, 1.4f), bar.getBottom()));
    g.fillRoundedRectangle (bar, 2.0f);
}

void Recordings::RecordingItem::resized()
{
    const auto w = getWidth();
    const auto indent = showName.isNotEmpty() ? 58 : 12;
    const auto x1 = indent + 32;

    tickBox.setBounds (indent, 12, 19, 19);
    expandButton.setBounds (indent + 22, 5, 28, 28);

    const auto nameX = expandButton.isVisible() ? x1 + 8 : x1;
    nameLabel.setBounds (nameX, 12, juce::jmax (0, 300 - nameX), 18);
    dateLabel.setBounds (x1, 36, 160, 18);
    problemLabel.setBounds (x1, 36, juce::jmax (0, w - x1 - 10), 18);

    for (size_t i = 0; i < chapters.size(); ++i)
        chapters[i]->setBounds (x1, 64 + chapterHeight * (int) i, juce::jmax (0, w - x1), chapterHeight);

    colourBar = { 4, 4, 6, juce::jmax (0, getHeight() - 8) };

    const auto tagX = juce::jmax (0, w - 210);
    const auto tagWidth = juce::jmin (200, juce::jmax (0, w - tagX));
    formatLabel.setBounds (tagX, 12, tagWidth, 14);
    durationLabel.setBounds (tagX, 36, tagWidth, 14);

    if (clockIcon != nullptr)
        clockIcon->setTransformToFit (juce::Rectangle<float> (362.0f, 26.0f, 19.0f, 19.0f), juce::RectanglePlacement::centred);
}
