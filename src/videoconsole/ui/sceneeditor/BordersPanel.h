#pragma once

#include "core/Property_Base.h"
#include "ui/toolkit/widgets/FillComponent.h"
#include "videoconsole/ui/kit/TextToggle.h"
#include "videoconsole/ui/kit/VLZephanLookAndFeel.h"
#include "videoconsole/ui/transform/Spinners.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

struct SceneEdit;

/** One colour of the border colour picker; framed in cyan while it is the scene's colour. */
class SwatchButton : public juce::Button
{
public:
    explicit SwatchButton (juce::Colour colour);
    ~SwatchButton() override;

    Property<bool> selected { false };
    const juce::Colour colour;

    void paintButton (juce::Graphics&, bool isHighlighted, bool isDown) override;

private:
    sigslot::scoped_connection connection;
};

/** The scene's border colour as a chip beside a colour wheel; a click opens the picker. */
class ColourButton : public juce::Button
{
public:
    explicit ColourButton (Property<juce::Colour>& colour);
    ~ColourButton() override;

    void paintButton (juce::Graphics&, bool isHighlighted, bool isDown) override;

private:
    Property<juce::Colour>& colour;
    std::unique_ptr<juce::Drawable> icon;
    sigslot::scoped_connection connection;
};

/** Twenty border colours in four rows; a choice sets the colour and closes the call-out box
    that holds the picker. 244 x 206. */
class ColourPicker : public juce::Component
{
public:
    explicit ColourPicker (Property<juce::Colour>& colour);
    ~ColourPicker() override;

    static const std::array<juce::uint32, 20> swatchColours;

    void paint (juce::Graphics&) override;
    void resized() override;
    void updateSwatches();

    std::vector<std::unique_ptr<SwatchButton>> swatches;

private:
    Property<juce::Colour>& colour;
    VLZephanLookAndFeel lookAndFeel;
    sigslot::scoped_connection connection;
};

/** The border thickness, 1 to 100, with its bars icon. */
class ThicknessSpinner : public IntSpinner
{
public:
    explicit ThicknessSpinner (Property<int>& size);
    ~ThicknessSpinner() override;

    void paint (juce::Graphics&) override;

private:
    std::unique_ptr<juce::Drawable> icon;
};

/** The scene's corner radius, 0 to 1, shown and typed as a percentage. */
class CornersSpinner : public FloatSpinner
{
public:
    explicit CornersSpinner (Property<float>& radius);
    ~CornersSpinner() override;

    void paint (juce::Graphics&) override;
    void refreshText() override;

protected:
    /** "40" is 0.4. */
    void applyTypedNumber (double typed) override;

private:
    std::unique_ptr<juce::Drawable> icon;
};

/** The borders of a saved scene: whether they are applied, their colour, thickness and (for
    template layouts) the scene's corner radius. Bound to the scene while the host's `active`
    is true; colour and thickness follow "APPLY BORDERS". */
class BordersPanel : public juce::Component
{
public:
    /** Both must outlive the panel. */
    BordersPanel (SceneEdit& edit, Property<bool>& active);
    ~BordersPanel() override;

    Property<bool> cornersVisible { false };

    void setActive (bool active);
    void setControlsEnabled (bool enabled);
    void setCornersVisible (bool visible);
    void showColourPicker();

    void resized() override;

    juce::Label title, colourLabel, thicknessLabel, cornersLabel;
    FillComponent separator { juce::Colour (0xff6c6c6cu), FillComponent::rectangle, 3.0f };
    TextToggle applyToggle { TextToggle::labelledSwitch };
    ColourButton colourButton;
    ColourPicker colourPicker;
    ThicknessSpinner thicknessSpinner;
    CornersSpinner cornersSpinner;

private:
    SceneEdit& edit;
    sigslot::scoped_connection enableConnection;
    std::vector<sigslot::scoped_connection> connections;
    juce::Component::SafePointer<juce::CallOutBox> openBox;

    JUCE_DECLARE_NON_COPYABLE (BordersPanel)
};
