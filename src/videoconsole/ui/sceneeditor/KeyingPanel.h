#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "engine/session/VideoConsoleHandle.h"
#include "videoconsole/ui/sceneeditor/KeyingColourSelector.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

class FillComponent;
class KeyBgButton;
class ParameterSlider;
class QuenlorInfo;
class TextToggle;
class VLZephanDialogues;
struct KeyingState;

/** The scene builder's keying section for the keyed video input: keying on and off, the key
    type, the background, the key box adjustment and the keyer's sliders; in the console's
    engineering mode also every raw keyer value as a typed field. It edits the scene builder's
    `KeyingState` (whose input the scene builder keeps bound to the console's), bound only while
    `active` is true, and keeps the console's limit of two keyed inputs. Message thread only. */
class KeyingPanel : public juce::Component,
                    private juce::TextEditor::Listener
{
public:
    using ColourSelector = ::KeyingColourSelector;

    /** The controls shown and hidden together, by key type, ADVANCED and engineering mode. */
    enum Group
    {
        chromaMasking = 0,
        chromaMaskingRows,
        chromaAdjustment,
        chromaAdjustmentRows,
        lumaMain,
        lumaMaskingRows,
        lumaAdjustment,
        lumaAdjustmentRows,
        groupCount
    };

    /** Keying cannot be switched on while this many other inputs are keyed, outside
        engineering mode. */
    static constexpr int maxKeyedInputs = 2;

    /** All four must outlive the panel. */
    KeyingPanel (const VideoConsoleHandle&, VLZephanDialogues& dialogues, KeyingState& state);
    ~KeyingPanel() override;

    /** Set by the host while the section is open; the panel is bound and shown only then. */
    Property<bool> active { false };

    /** The height the panel wants; the host lays it out again when it changes. */
    Property<int> preferredHeight { 0 };

    TextToggle& getKeyingToggle() const noexcept { return *keyingToggle; }
    ColourSelector& getColourSelector() const noexcept { return *selector; }
    juce::TextButton& getResetButton() noexcept { return resetButton; }
    KeyBgButton& getBackgroundButton() const noexcept { return *backgroundButton; }
    TextToggle& getAdvancedToggle() const noexcept { return *advancedToggle; }

    /** A control of a group by its caption as written before translation ("KEY LIFT"), or
        null. A typed field's editor is found by its row label. */
    ParameterSlider* findSlider (Group, const juce::String& caption) const;
    TextToggle* findToggle (Group, const juce::String& caption) const;
    juce::TextEditor* findRowEditor (Group, const juce::String& label) const;

    /** The ADJUST button of chromaMasking or lumaMain, else null. */
    juce::TextButton* findAdjustButton (Group) const;

    /** The members of a group. */
    const std::vector<juce::Component*>& getGroup (Group g) const { return groups[(size_t) g]; }

    void mouseDown (const juce::MouseEvent&) override;
    void resized() override;

private:
    struct Row;
    struct Slider;
    struct Toggle;
    struct Masking;
    struct LayoutItem;

    void textEditorTextChanged (juce::TextEditor&) override {}
    void textEditorReturnKeyPressed (juce::TextEditor&) override;
    void textEditorEscapeKeyPressed (juce::TextEditor&) override {}
    void textEditorFocusLost (juce::TextEditor&) override;

    void connectModel (bool connect);
    void currentMoved();
    void onKeyModeChanged (int mode);
    void onKeyingToggled (bool on);
    void onGreyscaleToggled (bool on);
    void onAdjustBoxChanged (bool adjusting);
    void onLumaSaturationChanged (float value);
    void refreshEnabledState();
    void updateEnablement();
    void update();
    void reset();
    void clearAdjustBox();
    bool isEngineeringMode() const;
    int countKeyedInputs() const;
    void showLimitDialogue();

    Row& addRow (Group, const char* label, std::vector<Property<float>*> values, float minimum, float maximum);
    Slider& addSlider (Group, const char* caption, bool upperCase, float minimum, float maximum, int steps, bool inverted,
                       std::vector<Property<float>*> values);
    Toggle& addToggle (Group, const char* caption, Property<bool>* value);
    Masking& addMasking (Group);
    void trackRow (Row&);
    void bindSlider (Slider&);
    void bindToggle (Toggle&);
    int layOut (const std::vector<LayoutItem>& items, int y, int w);

    /** Keeps the current-console model alive: every copy of the handle shares it. */
    VideoConsoleHandle console;
    /** The window's current-console model. */
    QuenlorInfo& current;
    VLZephanDialogues& dialogues;
    KeyingState& state;

    std::unique_ptr<TextToggle> keyingToggle;
    std::unique_ptr<FillComponent> keyingDivider;
    std::unique_ptr<ColourSelector> selector;
    juce::TextButton resetButton;
    juce::Label backgroundLabel;
    std::unique_ptr<FillComponent> backgroundDivider;
    std::unique_ptr<KeyBgButton> backgroundButton;
    std::unique_ptr<TextToggle> advancedToggle;
    std::unique_ptr<FillComponent> advancedDivider;

    std::vector<std::unique_ptr<Row>> rows;
    std::vector<std::unique_ptr<Slider>> sliders;
    std::vector<std::unique_ptr<Toggle>> toggles;
    std::vector<std::unique_ptr<Masking>> maskings;
    std::array<std::vector<juce::Component*>, groupCount> groups;
    std::vector<LayoutItem> lumaTop, chromaMaskingItems, lumaMaskingItems, adjustmentItems;
    Toggle* greyscale = nullptr;

    sigslot::scoped_connection keyModeConnection, bypassConnection, advancedConnection, movedConnection, updateModeConnection;
    std::vector<sigslot::scoped_connection> connections, bindings, fixedConnections;

    int lastKeyMode = 1;
    bool refreshing = false, settingGreyscale = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (KeyingPanel)
    JUCE_DECLARE_NON_COPYABLE (KeyingPanel)
};
