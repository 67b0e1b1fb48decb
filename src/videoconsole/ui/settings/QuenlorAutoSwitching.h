#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "devices/videoconsole/model/QuenlorBoardConfig.h"
#include "engine/session/VideoConsoleHandle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class ApplicationSettings;
class FillComponent;
class QuenlorInfo;
class ToggleWithHold;
class VLZephanLookAndFeel;

/** The display name of a channel of a connected Velmaro TARSEN II console (-1: none). */
juce::String getVlt2ChannelName (int channel);

/** The video console's auto switching: two introduction screens, then the editor of the
    console's 13 auto switching items (scenes A to G, inputs 1 to 6): each item's switch, its
    priority and the audio sources linked to it, and the minimum hold of a shot. The console
    switches; the page edits its settings in the mirror. On screen while `shown`, which the
    settings page sets. Message thread. */
class QuenlorAutoSwitching : public juce::Component, private juce::Button::Listener
{
public:
    enum class Mode : int
    {
        Introduction = 0,
        Instructions = 1,
        Editor = 2
    };

    class MinHoldToggle;
    class Button;
    class LinkItem;
    class LinkItemVlt2;
    class AddLinkButton;

    static constexpr int itemCount = 13;
    /** The first bit of a TARSEN II channel in a links mask. */
    static constexpr int vlt2FirstBit = 48;

    /** All three outlive the page. */
    QuenlorAutoSwitching (const VideoConsoleHandle&, ApplicationSettings&);
    ~QuenlorAutoSwitching() override;

    /** Set by the settings page only. */
    Property<bool> shown { false };
    Property<Mode> mode { Mode::Introduction };
    /** The item being edited: 0 to 6 the scenes, 7 to 12 the video inputs. */
    Property<int> selectedItem { 0 };

    /** The menu of what the item can be linked to: the console's enabled sources (ids 1 to 33,
        greyed when linked) and the TARSEN II channels in a submenu (ids 49 to 64). */
    static juce::PopupMenu buildLinkMenu (QuenlorInfo& info, int item);
    /** The link menu's result: links what the id names; 0 (dismissed) changes nothing. */
    void addLink (int menuResult);
    /** Builds the links strip again from the console's model, now. */
    void rebuildLinks();

    MinHoldToggle& getMinHoldToggle() noexcept { return *minHold; }
    Button& getItemButton (int item) noexcept { return *itemButtons[(size_t) item]; }
    Button& getPlaceholderButton() noexcept { return *placeholder; }
    juce::TextButton& getTitleBadge() noexcept { return titleBadge; }
    juce::Label& getOnOffLabel() noexcept { return onOffLabel; }
    juce::ToggleButton& getEnableSwitch() noexcept { return enableSwitch; }
    ToggleWithHold& getPriorityToggle (int priority) noexcept { return *priorityToggles[(size_t) priority]; }
    juce::Label& getPriorityLabel (int priority) noexcept { return *priorityLabels[(size_t) priority]; }
    const std::vector<std::unique_ptr<LinkItem>>& getLinkItems() const noexcept { return linkItems; }
    AddLinkButton& getAddLinkButton() noexcept { return *addLinkButton; }
    juce::TextButton& getSkipButton() noexcept { return skipButton; }
    juce::TextButton& getNextButton() noexcept { return nextButton; }
    juce::TextButton& getBackButton() noexcept { return backButton; }
    juce::TextButton& getGetStartedButton() noexcept { return getStartedButton; }
    juce::ToggleButton& getDontShowToggle() noexcept { return dontShowToggle; }
    juce::Viewport& getViewport() noexcept { return viewport; }

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void buttonClicked (juce::Button*) override;

    void shownChanged (bool isShown);
    void modeChanged (Mode m);
    void bindToModel();
    /** Takes the board of the slot holding the key and shows the console afresh on it. */
    void boardChanged (DeviceUID uid);
    void selectedItemChanged (int item);
    void updateSelectorVisibility();
    void updateTitle();
    void updateEnabledState();
    void updatePriority();
    void requestLinksRebuild();
    void removeLink (int bit);
    void showLinkMenu();
    bool hasConsole() const;

    void paintIntroduction (juce::Graphics&);
    void paintInstructions (juce::Graphics&);

    VideoConsoleHandle console;
    /** The window's current-console model, bound once. */
    QuenlorInfo& current;
    ApplicationSettings& settings;
    juce::TextButton skipButton, nextButton, backButton;
    juce::ToggleButton dontShowToggle;
    juce::TextButton getStartedButton;
    std::unique_ptr<juce::Drawable> autoIcon;
    std::array<std::unique_ptr<juce::Drawable>, 3> exampleBars;
    std::unique_ptr<juce::Drawable> autoButtonPicture;
    std::unique_ptr<MinHoldToggle> minHold;
    std::vector<std::unique_ptr<Button>> itemButtons;
    std::unique_ptr<Button> placeholder;
    juce::TextButton titleBadge;
    juce::Label onOffLabel;
    juce::ToggleButton enableSwitch;
    std::unique_ptr<FillComponent> separator1;
    juce::Label priorityTitle, linksTitle;
    /** Low, medium, high: indexed by the priority they set. */
    std::array<std::unique_ptr<ToggleWithHold>, 3> priorityToggles;
    std::array<std::unique_ptr<juce::Label>, 3> priorityLabels;
    std::unique_ptr<FillComponent> separator2;
    juce::Viewport viewport;
    juce::Component linksStrip;
    std::vector<std::unique_ptr<LinkItem>> linkItems;
    std::unique_ptr<AddLinkButton> addLinkButton;
    std::unique_ptr<VLZephanLookAndFeel> lookAndFeel;
    QuenlorBoardConfig board;
    bool linksRebuildPending = false;
    std::vector<sigslot::scoped_connection> itemConnections, sourceConnections, sceneConnections, inputConnections, otherConnections;
    std::vector<sigslot::scoped_connection> ownConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (QuenlorAutoSwitching)
};
