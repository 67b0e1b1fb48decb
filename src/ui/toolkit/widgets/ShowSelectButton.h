#pragma once

#include "model/SyncProperty.h"
#include "ui/toolkit/lookandfeel/VLT2LookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

/** Shows the name of the console's current show, read from the console tree, and carries
    the show menu. It never opens the menu itself: owners listen to its clicks (the button
    toggles on each) and show `getMenu()`, whose ids stand for editing the show (1),
    changing it (2) and managing the shows (3). The name property must outlive the button.
    Message thread only. */
class ShowSelectButton : public juce::Button,
                         public SyncPropertyBase<juce::String>::Listener
{
public:
    enum MenuIds
    {
        editShowId = 1,
        changeShowId = 2,
        manageShowsId = 3
    };

    explicit ShowSelectButton (SyncPropertyBase<juce::String>& showName);
    ~ShowSelectButton() override;

    juce::PopupMenu& getMenu() noexcept { return menu; }
    const juce::Label& getLabel() const noexcept { return label; }
    juce::Rectangle<int> getIconArea() const noexcept { return iconArea; }

    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void resized() override;

    /** Only a change of the show name touches the label. */
    void syncPropertyChanged (SyncPropertyBase<juce::String>*) override;

private:
    SyncPropertyBase<juce::String>* showName;
    juce::Label label;
    juce::Rectangle<int> iconArea;
    juce::PopupMenu menu;
    std::unique_ptr<VLT2LookAndFeel> menuLookAndFeel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShowSelectButton)
};
