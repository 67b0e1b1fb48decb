#pragma once

#include "audio/recordings/RecordingEntry.h"
#include "core/Property_Base.h"
#include "recordings/ui/RecordingNameFilter.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class CorvaneContents;
class FilePlayer;

/** One line under an expanded recording: a 30-minute part or a marker. A click loads the
    recording (without shift) and sets the selection to the line's range; shift extends the
    selection without moving the play position. The line's range is at the file's rate; the
    play position and the selection count the output's samples. */
class Chapter : public juce::Button
{
public:
    Chapter (const RecordingChapter& chapter, Property<bool>& isCurrent, Property<juce::uint64>& selectionStart,
             Property<juce::uint64>& selectionEnd, FilePlayer& player, double sampleRate, const juce::String& name,
             const juce::StringArray& files);
    ~Chapter() override;

    const juce::Label& getNameLabel() const noexcept { return nameLabel; }
    const juce::Label& getTimeLabel() const noexcept { return timeLabel; }
    /** Whether the line is drawn bold: its recording is current and the selection covers it. */
    bool isHighlighted() const;

    void paintButton (juce::Graphics&, bool isMouseOver, bool isButtonDown) override;
    void resized() override;
    void lookAndFeelChanged() override;
    void clicked (const juce::ModifierKeys&) override;

private:
    void updateFont();
    /** A position of the line at the output's rate, within the loaded recording. */
    juce::uint64 toOutput (int64_t filePosition) const;

    const RecordingChapter chapter;
    const double fileRate;
    Property<bool>& isCurrent;
    Property<juce::uint64>& selectionStart;
    Property<juce::uint64>& selectionEnd;
    FilePlayer& player;
    const juce::StringArray files;
    std::unique_ptr<juce::Drawable> icon;
    juce::Label nameLabel, timeLabel;
    juce::Font regularFont, boldFont;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Chapter)
};

//==============================================================================
/** The scrolling list of the library's recordings: one row per entry, in the library's order,
    under one header per run of entries of the same show. It turns clicks into the library's
    selection and keeps the rows in step with the selection, colour and name.

    Row i always stands for entry i. With many rows animating at once, the re-layouts that
    their size changes ask for are gathered into one per message-loop pass. Message thread. */
class Recordings : public juce::Component,
                   private juce::ComponentListener,
                   private juce::AsyncUpdater
{
public:
    class RecordingItem;
    class ShowItem;

    Recordings (CorvaneContents&, FilePlayer&, Property<int>& colourFilter, sigslot::signal_st<>& expandAllShows);
    ~Recordings() override;

    static constexpr int headerHeight = 64;
    static constexpr int collapsedRowHeight = 64;
    static constexpr int expandedRowBase = 79;
    static constexpr int chapterHeight = 30;

    /** The number of ticked rows; every row follows it. */
    Property<int> tickedCount { 0 };

    /** Today's date for the rows' "TODAY" (tests pin it). */
    std::function<juce::Time()> clock = [] { return juce::Time::getCurrentTime(); };

    void rebuild();
    void clear();
    void tickAll();
    void untickAll();
    /** Ticks the rows never exported that can be; ticked rows stay ticked. */
    void tickNew();
    void expandAllShows();
    void updateVisibility();

    const std::vector<std::unique_ptr<RecordingItem>>& getItems() const noexcept { return items; }
    const std::vector<std::unique_ptr<ShowItem>>& getShows() const noexcept { return shows; }
    CorvaneContents& getLibrary() noexcept { return library; }
    FilePlayer& getPlayer() noexcept { return player; }
    juce::Viewport& getViewport() noexcept { return viewport; }
    juce::Component& getContent() noexcept { return content; }
    int indexOf (const RecordingItem*) const;
    /** Lays out now what the rows' size changes asked for (normally done once per loop pass). */
    void flushLayout();

    void paint (juce::Graphics&) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent&) override;
    void lookAndFeelChanged() override;

private:
    void onSelectedIndexChanged (int index);
    void onSelectedColourChanged (int colour);
    void onSelectedNameChanged (const juce::String& name);
    void onPlayerFilesChanged (const juce::StringArray& files);
    void componentMovedOrResized (juce::Component&, bool wasMoved, bool wasResized) override;
    void handleAsyncUpdate() override;
    void applyScrollBarColours();

    CorvaneContents& library;
    FilePlayer& player;
    Property<int>& colourFilter;
    std::vector<std::unique_ptr<RecordingItem>> items;
    std::vector<std::unique_ptr<ShowItem>> shows;
    juce::Viewport viewport;
    juce::Component content;
    bool rebuilding = false;
    bool layingOut = false;
    std::vector<sigslot::scoped_connection> connections, showConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Recordings)
};

//==============================================================================
/** A show's header: expand button, the show's picture and its name. */
class Recordings::ShowItem : public juce::Component
{
public:
    ShowItem (const juce::String& showName, int iconNumber);
    ~ShowItem() override;

    Property<bool> expanded { true };

    const juce::String& getShowName() const noexcept { return showName; }
    juce::DrawableButton& getExpandButton() noexcept { return expandButton; }
    void updateIcon();

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    const juce::String showName;
    std::unique_ptr<juce::Drawable> picture;
    juce::DrawableButton expandButton { "expand", juce::DrawableButton::ImageFitted };
    sigslot::scoped_connection expandedConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShowItem)
};

//==============================================================================
/** One recording of the list: tick box, expand button, name, date, duration, format tag,
    colour bar and, while expanded, its chapter lines. Its height animates towards 64
    (collapsed) or 79 + 30 per chapter (expanded). A recording whose audio cannot be read says
    why in place of its date and duration; one the reader recovered says so in its tag. */
class Recordings::RecordingItem : public juce::Component,
                                  private juce::Button::Listener,
                                  private juce::Label::Listener,
                                  private juce::Timer
{
public:
    RecordingItem (Recordings& owner, const RecordingEntry& entry, CorvaneContents& library, FilePlayer& player);
    ~RecordingItem() override;

    Property<bool> isCurrent { false };
    Property_Base<std::recursive_mutex, bool> ticked { false };
    Property_Base<std::recursive_mutex, bool> expanded { false };
    Property_Base<std::recursive_mutex, juce::String> name;

    int colourIndex = 0;

    /** The height the row is heading for. */
    int getTargetHeight() const;
    /** The height laid out: the animated one while the animation runs. */
    int getLayoutHeight() const;
    bool isAnimating() const { return isTimerRunning(); }
    /** Ends the height animation at its target (benchmarks, tests). */
    void finishAnimation();

    const juce::String& getShowName() const noexcept { return showName; }
    const juce::StringArray& getFiles() const noexcept { return files; }
    const std::string& getKey() const noexcept { return key; }
    int getNumChapters() const noexcept { return (int) chapterRecords.size(); }
    juce::Rectangle<int> getColourBar() const noexcept { return colourBar; }

    juce::Label& getNameLabel() noexcept { return nameLabel; }
    juce::Label& getFormatLabel() noexcept { return formatLabel; }
    juce::Label& getDateLabel() noexcept { return dateLabel; }
    juce::Label& getDurationLabel() noexcept { return durationLabel; }
    /** Why the recording cannot be read; shown in place of its date and duration. */
    juce::Label& getProblemLabel() noexcept { return problemLabel; }
    /** The recording's audio can be read: it can be played and exported. */
    bool isReadable() const noexcept { return readProblem.isEmpty(); }
    juce::ToggleButton& getTickBox() noexcept { return tickBox; }
    juce::DrawableButton& getExpandButton() noexcept { return expandButton; }
    const std::vector<std::unique_ptr<Chapter>>& getChapters() const noexcept { return chapters; }
    bool hasClockIcon() const noexcept { return clockIcon != nullptr; }

    void setExpandedIcon (bool isExpanded);
    void updateDescription();

    /** The chapter lines' names for these chapter kinds, in order. */
    static juce::StringArray chapterNames (const std::vector<RecordingChapter>& chapters);
    /** The date text of a modification time, with today's date as "TODAY". */
    static juce::String dateText (juce::int64 modificationTime, juce::Time now);

    void paint (juce::Graphics&) override;
    void resized() override;
    void lookAndFeelChanged() override;
    void focusGained (FocusChangeType) override;

private:
    void timerCallback() override;
    void buttonClicked (juce::Button*) override;
    void labelTextChanged (juce::Label*) override {}
    void editorShown (juce::Label*, juce::TextEditor&) override;
    void editorHidden (juce::Label*, juce::TextEditor&) override;
    void onNameChanged (const juce::String&);
    void onTickedChanged (bool);
    void onTickedCountChanged (int);
    void applyColours();

    Recordings& owner;
    CorvaneContents& library;
    FilePlayer& player;
    const std::vector<RecordingChapter> chapterRecords;
    const juce::StringArray files;
    const std::string key;
    const juce::String showName;
    // The tick state as this row's own handler last saw it: counting the ticked rows reads
    // these rather than each row's property, whose lock may be held by the row that is
    // notifying.
    bool tickedSeen = false;
    const bool renamable;
    const juce::String readProblem, readNote;

    juce::Label nameLabel, formatLabel, dateLabel, durationLabel, problemLabel;
    juce::ToggleButton tickBox;
    juce::DrawableButton expandButton { "expand", juce::DrawableButton::ImageFitted };
    std::vector<std::unique_ptr<Chapter>> chapters;
    std::unique_ptr<juce::Drawable> clockIcon;
    RecordingNameFilter nameFilter;

    juce::int64 animationStart = 0;
    juce::Rectangle<int> colourBar;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RecordingItem)
};
