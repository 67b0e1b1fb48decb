#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The NDI group list of the sender and receiver pages: a "Public" switch, the other groups
    as text and "Apply", which stores the list. Its owner tells it each list the console
    reports (groupsChanged) and where "Apply" writes (the target). Message thread. */
class NDIGroupsEditor : public juce::Component,
                        public juce::TextEditor::Listener
{
public:
    /** The selected console's group list property, looked up at each "Apply". */
    using Target = std::function<Property<juce::String>&()>;

    explicit NDIGroupsEditor (Target target);
    ~NDIGroupsEditor() override;

    static constexpr int height = 75;

    /** The console's list: remembered, shown as the switch and the other groups. */
    void groupsChanged (const juce::String& groups);

    juce::ToggleButton& getPublicToggle() noexcept { return publicToggle; }
    juce::TextEditor& getGroupsField() noexcept { return groupsField; }
    juce::TextButton& getApplyButton() noexcept { return applyButton; }

    void textEditorTextChanged (juce::TextEditor&) override;
    void resized() override;

private:
    void refreshApply();
    void apply();

    Target target;
    juce::Label publicLabel;
    juce::ToggleButton publicToggle;
    juce::TextEditor groupsField;
    juce::TextButton applyButton;
    juce::String storedGroups;
    bool storedPublic = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (NDIGroupsEditor)
};
