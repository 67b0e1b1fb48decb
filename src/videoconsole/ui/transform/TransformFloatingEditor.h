#pragma once

#include "videoconsole/ui/transform/Spinners.h"
#include "videoconsole/ui/transform/TransformEditState.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

/** The 26-pixel bar under the edited layer: the toggle between moving the layer and moving
    the picture inside its crop, the crop or stretch selector, the X and Y spinners, the W and
    H spinners with their aspect lock, and the corner radius. A keyed input has neither the
    toggle nor the selector. It sits in the handle parent, placed by the transform editor. */
class TransformFloatingEditor : public juce::Component
{
public:
    /** The mode toggle: a grey move symbol, cyan while the picture moves. */
    class Button : public juce::Button
    {
    public:
        Button();
        ~Button() override;
        void paintButton (juce::Graphics&, bool isHighlighted, bool isDown) override;

    private:
        std::unique_ptr<juce::Drawable> idleIcon, activeIcon;
    };

    /** Crop or stretch, as two image buttons that mirror the crop type. */
    class CropModeSelector : public juce::Component
    {
    public:
        explicit CropModeSelector (Property<TransformEditCropType>& cropType);
        ~CropModeSelector() override;

        void paint (juce::Graphics&) override;
        void resized() override;

        juce::DrawableButton cropButton { {}, juce::DrawableButton::ImageStretched };
        juce::DrawableButton stretchButton { {}, juce::DrawableButton::ImageStretched };

    private:
        sigslot::scoped_connection connection;
    };

    /** The corner radius, 0 to 540 canvas pixels, half a pixel per drag step. */
    class CornersSpinner : public FloatSpinner
    {
    public:
        CornersSpinner (Property<QuenlorTypes::TransformInfo>& transform, Property<float>& radius);
        ~CornersSpinner() override;

        void paint (juce::Graphics&) override;
        void setValue (float value) override;
        void nudge (int steps) override;
        void refreshText() override;

    private:
        Property<QuenlorTypes::TransformInfo>* transform;
        Property<float>* radius;
        std::unique_ptr<juce::Drawable> cornerIcon;
        sigslot::scoped_connection connection;
    };

    /** `hostKind`: 0 a composition layer, 1 an overlay, 2 a keyed input. */
    TransformFloatingEditor (TransformEditState& state, int hostKind);
    ~TransformFloatingEditor() override;

    void resized() override;

    Button modeButton;
    CropModeSelector cropModeSelector;
    std::unique_ptr<XYSpinner> xySpinner;
    std::unique_ptr<WHSpinner> whSpinner;
    Property<float> radiusValue { 0.0f };
    std::unique_ptr<CornersSpinner> cornersSpinner;

private:
    std::vector<sigslot::scoped_connection> connections;
};
