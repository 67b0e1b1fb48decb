#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "engine/session/VideoConsoleHandle.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class DeviceSelection;
class NameEditor;
class QuenlorInfo;
class QuenlorLogo;
class QuenlorShowWindow;

/** The show tile: the current show's logo, its name (renamed in place with the pencil) and, on
    a click, the show window. It widens with the name and locks editing while the console
    records, is live or has no media storage ready. Message thread. */
class QuenlorShowButton : public juce::Button
{
public:
    /** windowOpen follows the show window; busyText is the host's, shown on the window. */
    QuenlorShowButton (const VideoConsoleHandle&, DeviceSelection&, Property<bool>& windowOpen, Property<juce::String>& busyText,
                       juce::Font nameFont);
    ~QuenlorShowButton() override;

    /** Show editing is allowed. */
    Property<bool> enabledState { false };

    NameEditor& getNameEditor() noexcept { return *nameEditor; }
    juce::DrawableButton& getRenameButton() noexcept { return renameButton; }
    QuenlorLogo& getLogo() noexcept { return *logo; }
    QuenlorShowWindow& getShowWindow() noexcept { return *window; }

    void clicked() override;
    void paintButton (juce::Graphics&, bool highlighted, bool down) override;
    void resized() override;

private:
    void bindToModel();
    void updateWidth();
    void updateEnabledState();
    void enabledStateChanged (bool);

    /** Keeps the current-console model alive: every copy of the handle shares it. */
    VideoConsoleHandle console;
    /** The page's current-console model. */
    QuenlorInfo& current;
    Property<bool>& windowOpen;
    const juce::Font nameFont;
    std::unique_ptr<QuenlorLogo> logo;
    std::unique_ptr<NameEditor> nameEditor;
    juce::DrawableButton renameButton;
    std::unique_ptr<QuenlorShowWindow> window;
    std::unique_ptr<juce::TextEditor::InputFilter> nameFilter;
    sigslot::scoped_connection windowConnection, deviceConnection;
    std::vector<sigslot::scoped_connection> consoleConnections, ownConnections;

    JUCE_DECLARE_NON_COPYABLE (QuenlorShowButton)
};
