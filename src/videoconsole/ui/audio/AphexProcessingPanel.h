#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "devices/videoconsole/model/QuenlorValueTypes.h"
#include "engine/session/VideoConsoleHandle.h"
#include "processors/AphexDSPPanel.h"
#include "processors/AphexDynamicsPanels.h"
#include "processors/AphexTonePanels.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class QuenlorInfo;
class VLZephanDialogues;
namespace QuenlorTypes
{
    struct AudioSource;
}

/** The processing area of the video console's source page: for the one audio source shown,
    the three voice knobs in basic mode, or in advanced mode one processor at a time on its
    editor panel (picked from a pop-up list), or, for some devices the console hosts on USB, a
    row of switch buttons. Beside them the PROCESSING, ADVANCED and ACTIVE switches.

    While `active`, the panel binds its editor panels to the source record of the window's
    current-console model, which carries them from console to console, and follows the source:
    a move to another undoes every link to the old record before the new one is linked. It
    unbinds exactly the source it bound, also when it is destroyed, so no link outlives it.
    The question that leaves advanced mode answers on the console and source it asked about.
    Button states come from the model:
    no button flips itself. Knob positions reach the model only through setInputLevel, at the
    meter rate. Message thread only. */
class AphexProcessingPanel : public juce::Component,
                             public juce::Button::Listener
{
public:
    enum ProcessingType : int
    {
        HighPassFilter = 0,
        DeEsser = 1,
        NoiseGate = 2,
        Compressor = 3,
        Eq = 4,
        Exciter = 5,
        Panning = 6,
        NoiseGateSwitch = 8,
        CompressorSwitch = 9,
        ExciterSwitch = 10,
        None = 11
    };

    /** One line of the processor pop-up: icon, name and ON or OFF. */
    class TypeItem : public juce::Component
    {
    public:
        explicit TypeItem (int type);
        ~TypeItem() override;

        Property<bool> isOn { false };
        Property<bool> isSelected { false };

        const int type;
        const juce::String name;

        void paint (juce::Graphics&) override;

    private:
        std::unique_ptr<juce::Drawable> icon, selectedIcon;
        juce::Point<int> iconSize;
        std::vector<sigslot::scoped_connection> connections;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TypeItem)
    };

    /** The name of the shown processor over a pop-up list of the offered ones. */
    class TypeSelector : public juce::Component
    {
    public:
        explicit TypeSelector (Property<ProcessingType>& current);
        ~TypeSelector() override;

        /** The types offered, in offer order. */
        Property<std::vector<ProcessingType>> availableTypes;
        /** Bit n: processor n is on. */
        Property<std::uint8_t> enabledMask { 0 };

        TypeItem& getItem (int type) { return *items.at (type); }

        /** The list as mouseDown shows it (its items belong to the selector). */
        juce::PopupMenu createMenu();
        /** What a choice from the list does: r > 0 selects type r - 1. */
        void menuItemChosen (int result);

        void paint (juce::Graphics&) override;
        void mouseDown (const juce::MouseEvent&) override;

    private:
        Property<ProcessingType>& currentType;
        std::map<int, std::unique_ptr<TypeItem>> items;
        std::unique_ptr<juce::LookAndFeel_V4> menuLookAndFeel;
        std::vector<sigslot::scoped_connection> connections;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TypeSelector)
    };

    using SourceProperty = Property<QuenlorTypes::AudioSourceType>;

    /** The session, the properties and the dialogue object must outlive the panel. */
    AphexProcessingPanel (const VideoConsoleHandle&, SourceProperty& source, Property<bool>& keepOpen,
                          VLZephanDialogues& dialogues);
    ~AphexProcessingPanel() override;

    static juce::String getProcessingTypeName (ProcessingType);

    /** Raised by the owner while the panel is on screen; nothing is bound while it is false. */
    Property<bool> active { false };
    Property<ProcessingType> processingType { None };

    /** The meter refresh: hands the shown panel's knob values to the model and passes the
        shown source's input level to its graph. */
    void setInputLevel (float level);

    /** Shows what the bound source offers; see the class comment. */
    void update();
    /** Resets the bound source's processing to its defaults and sets depth, sparkle, punch and
        the processing switch for its input type. */
    void updateInputComboType();

    /** The record bound now (the current console's), or null. */
    QuenlorTypes::AudioSource* getBoundRecord() const;
    int getBoundSource() const noexcept { return boundSource; }

    void paint (juce::Graphics&) override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

    //==============================================================================
    std::unique_ptr<juce::Drawable> logo;
    bool logoVisible = true;

    ToggleWithHold processingToggle { nullptr, 0 };
    juce::Label processingLabel;
    AphexDSPPanel dspPanel;
    ToggleWithHold hpfButton, deesserButton, noiseGateButton, compressorButton, eqButton;
    ToggleWithHold exciterButton1, exciterButton2, panningButton;
    ToggleWithHold noiseGateSwitch, compressorSwitch, exciterSwitch1, exciterSwitch2;
    AphexHPFPanel hpfPanel;
    AphexDeesserPanel deesserPanel;
    AphexNoiseGatePanel noiseGatePanel;
    AphexCompressorPanel compressorPanel;
    AphexEQPanel eqPanel;
    AphexExciterPanel exciterPanel;
    AphexPanningPanel panningPanel;

    /** The twelve buttons in chain order. */
    std::vector<ToggleWithHold*> chainButtons;
    int buttonsPerRow = 4;
    std::unique_ptr<TypeSelector> typeSelector;
    ToggleWithHold activeToggle { nullptr, 0 };
    juce::Label activeLabel;
    ToggleWithHold advancedToggle { nullptr, 0 };
    juce::Label advancedLabel;

private:
    void activeChanged (bool isActive);
    void bindTo (int source);
    void unbind();
    /** Resets a source's processing for its input type (updateInputComboType). */
    static void resetForInputType (QuenlorTypes::AudioSource&);
    void productChanged (std::uint16_t productId);
    void processingChanged (bool on);
    void advancedChanged (bool on);
    void onFlagChanged (int processor, bool on);
    void toggleOnFlag (int processor);
    void askToLeaveAdvancedMode();

    /** The processor panel of a type 0 to 6. */
    AphexBasePanel& panelOf (int type);
    /** The on flag of a processor's group in a record (8 to 10 name the gate, compressor and
        exciter), or null. */
    static Property<bool>* onFlagOf (QuenlorTypes::AudioSource&, int type);
    /** The processor type of each chain button, in chain order. */
    static int chainTypeOf (size_t chainPosition);

    VideoConsoleHandle console;
    /** The window's current-console model, bound once. */
    QuenlorInfo& current;
    SourceProperty& source;
    Property<bool>& keepOpen;
    VLZephanDialogues& dialogues;

    int boundSource = -1;

    sigslot::scoped_connection sourceChangedConnection;
    std::vector<sigslot::scoped_connection> modelConnections;
    std::vector<sigslot::scoped_connection> ownConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AphexProcessingPanel)
};
