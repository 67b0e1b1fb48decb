#pragma once

#include "audio/recordings/CorvaneContents.h"
#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class ColourFilter;
class Recordings;

/** The bar over the recording list: tick the new, all or no recordings, choose the order,
    filter by colour. Shown while the library holds two recordings or more. */
class RecordingSelectionPanel : public juce::Component,
                                private juce::Button::Listener,
                                private juce::ComboBox::Listener
{
public:
    RecordingSelectionPanel (CorvaneContents&, Recordings&, Property<int>& colourFilter, sigslot::signal_st<>& expandAllShows,
                             sigslot::signal_st<>& clearSelection);
    ~RecordingSelectionPanel() override;

    juce::TextButton& getNewButton() noexcept { return newButton; }
    juce::TextButton& getAllButton() noexcept { return allButton; }
    juce::TextButton& getNoneButton() noexcept { return noneButton; }
    juce::ComboBox& getSortBox() noexcept { return sortBox; }
    ColourFilter& getColourFilter() noexcept { return *colourFilterButton; }

    void selectNone();

    void paint (juce::Graphics&) override;
    void resized() override;
    void lookAndFeelChanged() override;

private:
    void buttonClicked (juce::Button*) override;
    void comboBoxChanged (juce::ComboBox*) override;
    void onNewRecordingsCountChanged (int count);
    void onSortTypeChanged (CorvaneContents::SortType type);
    void onSelectedIndexChanged (int index);
    void showEverything();

    CorvaneContents& library;
    Recordings& recordings;
    Property<int>& colourFilter;
    sigslot::signal_st<>& expandAllShows;

    juce::TextButton newButton { "New" }, allButton { "All" }, noneButton { "None" };
    juce::ComboBox sortBox;
    std::unique_ptr<ColourFilter> colourFilterButton;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RecordingSelectionPanel)
};
