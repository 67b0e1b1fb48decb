#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "devices/videoconsole/model/QuenlorBoardConfig.h"
#include "devices/videoconsole/model/QuenlorValueTypes.h"
#include "engine/session/VideoConsoleHandle.h"
#include "videoconsole/ui/settings/QuenlorVideoPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

class QuenlorInfo;

/** The source list of an output card: a dark menu whose current entry is green, and a box
    with a thin chevron. */
class PopupLookAndFeel : public juce::LookAndFeel_V4
{
public:
    /** The triangle drawn on entries that open a sub-menu. */
    explicit PopupLookAndFeel (std::unique_ptr<juce::Drawable> subMenuArrow);
    ~PopupLookAndFeel() override;

    juce::Font getPopupMenuFont() override;
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    void drawPopupMenuItem (juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive, bool isHighlighted,
                            bool isTicked, bool hasSubMenu, const juce::String& text, const juce::String& shortcutKeyText,
                            const juce::Drawable* icon, const juce::Colour* textColour) override;
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW, int buttonH,
                       juce::ComboBox&) override;

private:
    std::unique_ptr<juce::Drawable> subMenuArrow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PopupLookAndFeel)
};

/** One video output: its connector picture and name, and the list of what it carries. The
    list always shows `outputType`; a choice sets it. Entry ids are the output type plus 1. */
class VideoOutputItem : public juce::Component, private juce::ComboBox::Listener
{
public:
    using VideoOutputType = QuenlorTypes::VideoOutputType;

    VideoOutputItem (juce::String name, std::unique_ptr<juce::Drawable> connector, int pictureHeight, bool offersOff);
    ~VideoOutputItem() override;

    /** Bound by the page to the console's setting of this output. */
    Property<VideoOutputType> outputType { VideoOutputType (1) };
    /** "Preview" greyed out (instant switching has no preview). */
    Property<bool> previewDisabled { false };
    /** The camera inputs offered, in order. */
    Property<int> inputCount { 0 };
    /** The camera inputs' names; an empty one is listed as "Camera <number>". */
    std::array<Property<juce::String>, 6> inputNames;

    juce::ComboBox& getList() noexcept { return list; }
    const juce::String& getOutputName() const noexcept { return outputName; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void rebuildMenu();
    void comboBoxChanged (juce::ComboBox*) override;

    juce::String outputName;
    std::unique_ptr<juce::Drawable> connector, arrow;
    int pictureHeight;
    bool offersOff;
    // Declared before the list it draws, so that it outlives it.
    PopupLookAndFeel popupLookAndFeel;
    juce::ComboBox list;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VideoOutputItem)
};

/** What each video output of the selected console carries, one card per output, bound both
    ways to the settings of the window's current console. The board (how many cards and
    inputs) is the slot's, taken again at each move of the current console
    from the first on. */
class QuenlorVideoPanel::OutputsPanel : public juce::Component
{
public:
    /** The cards in their order on the page. */
    enum Card : int
    {
        hdmiA = 0,
        hdmiB = 1,
        usb1 = 2,
        ndi = 3
    };

    /** Both outlive the page. */
    OutputsPanel (const VideoConsoleHandle&);
    ~OutputsPanel() override;

    VideoOutputItem& getCard (Card c) noexcept { return *cards[(size_t) c]; }
    juce::Label& getNote() noexcept { return note; }

    void resized() override;

private:
    /** Follows the board of the slot holding the key. */
    void followBoard (DeviceUID uid);
    void boardModelChanged (QuenlorBoardConfig::Model model);
    void switchingModeChanged (QuenlorTypes::SwitchingModeType m);
    void updateNdiAvailability();

    VideoConsoleHandle console;
    /** The window's current-console model. */
    QuenlorInfo& current;
    juce::Label title;
    std::array<std::unique_ptr<VideoOutputItem>, 4> cards;
    juce::Label note;
    std::vector<sigslot::scoped_connection> modelConnections;
    sigslot::scoped_connection deviceConnection, boardConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OutputsPanel)
};
