#pragma once

#include "console/pads/PadEffectEditor.h"
#include "console/pads/VoiceEffectFace.h"

#include <array>
#include <memory>

class RobotLookAndFeel;

/** The robot: three sizes, chosen with a three-step knob or with the three robot pictures
    above it, and a lever power switch. Switching it on switches the voice disguise and the
    pitch shift off. */
class RobotFace : public VoiceEffectFace
{
public:
    /** The size a stored "robotMix" reads as: 0 only for exactly 0, 1 only for exactly the
        float nearest one third, 2 for anything else. */
    static int sizeOf (float mix) noexcept;
    /** The value a size stores: 0, 0.33333334 or 0.6666667. */
    static float mixOf (int size) noexcept;

    /** One size's robot picture; the selected one is recoloured and glows around its outline. */
    class RobotTypeButton : public juce::Button
    {
    public:
        explicit RobotTypeButton (int type);

        void setSelected (bool selected);
        bool isSelected() const noexcept { return selected; }
        int getType() const noexcept { return type; }

        void resized() override;
        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        juce::Rectangle<int> pictureBounds;

    private:
        const int type;
        bool selected = false;
        std::unique_ptr<juce::Drawable> picture;
        juce::Path outline;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RobotTypeButton)
    };

    /** A lever over a hexagonal plate, a bar above and a ring below: up when on. */
    class PowerSwitch : public EffectPowerSwitch
    {
    public:
        PowerSwitch();

        void resized() override;
        void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        juce::Rectangle<int> onMarkBounds, offMarkBounds, plateBounds, leverOnBounds, leverOffBounds;

    private:
        void showState() override;

        std::unique_ptr<juce::Drawable> onMark, offMark, lever, plate;
    };

    RobotFace();
    ~RobotFace() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    PowerSwitch& getPowerSwitch() const noexcept { return static_cast<PowerSwitch&> (*powerSwitch); }
    RobotTypeButton& getTypeButton (int size) noexcept { return *typeButtons[(size_t) size]; }

    /** Where the grille's slots start: fixed, whatever the width. */
    static int grilleSlotX (int slot) noexcept { return slot < 9 ? 150 + 13 * slot : 412 + 13 * slot; }
    static constexpr int numGrilleSlots = 18;

    juce::Path slotPath, separatorTopPath, separatorBottomPath, dotPath;
    juce::Point<int> knobCentre;
    juce::Rectangle<int> titleBounds, switchBounds;
    juce::Slider typeKnob;

private:
    void bindTo (VlSyncEffects::EffectsParameters<0>&) override;
    void knobFollowed (const KnobLink&, float shown) override;
    void switchingOn() override;
    void choose (int size);

    std::unique_ptr<RobotLookAndFeel> knobLook;
    std::array<std::unique_ptr<RobotTypeButton>, 3> typeButtons;
    std::unique_ptr<juce::Drawable> title;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RobotFace)
};

/** The robot of the selected effect pad. */
class RobotInterface : public PadEffectEditor<RobotFace>
{
public:
    RobotInterface (SyncTree* tree, Property<int>& selectedPadIndex, SyncArray::Indexed<VlSyncTypes::Pad>& pads);
};
