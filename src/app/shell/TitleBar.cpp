#include "app/shell/TitleBar.h"

#include "engine/CorvaneEngine.h"
#include "engine/groups/CurrentShowState.h"
#include "resources/VelmaroResources.h"
#include "ui/toolkit/lookandfeel/VLT2LookAndFeel.h"
#include "ui/toolkit/pictures/DevicePictures.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/ShowSelectButton.h"
#include "ui/toolkit/widgets/TitleBarButtons.h"

namespace
{
    /** Each channel kept at 5/6, truncated; alpha unchanged. */
    juce::Colour darkenedForPress (juce::Colour c)
    {
        return juce::Colour ((juce::uint8) (c.getRed() * 5 / 6), (juce::uint8) (c.getGreen() * 5 / 6),
                             (juce::uint8) (c.getBlue() * 5 / 6), c.getAlpha());
    }

    std::unique_ptr<juce::Drawable> recoloured (const juce::Drawable& icon, juce::Colour from, juce::Colour to)
    {
        auto copy = icon.createCopy();
        copy->replaceColour (from, to);
        return copy;
    }
}

//==============================================================================
CorvaneLookAndFeelWithTitlebar::CorvaneLookAndFeelWithTitlebar (Property<juce::Colour>& sidebarColour,
                                                                sigslot::signal_st<>& backRequested,
                                                                Property<bool>& appSettingsVisible,
                                                                Property<VLT2UIMode>& uiMode,
                                                                CurrentShowState& currentShow,
                                                                Property<DeviceUID>& selectedDevice,
                                                                Property<DeviceUID>& settingsDevice,
                                                                Property<bool>& pagesAccessible,
                                                                Property<juce::String>& busyText)
    : bindings { sidebarColour, backRequested, appSettingsVisible, uiMode, currentShow,
                 selectedDevice, settingsDevice, pagesAccessible, busyText }
{
}

void CorvaneLookAndFeelWithTitlebar::drawDocumentWindowTitleBar (juce::DocumentWindow&, juce::Graphics& g, int width, int height,
                                                                 int, int, const juce::Image*, bool)
{
    g.setColour (bindings.sidebarColour.get());
    g.fillRect (0, 0, width, height);
}

juce::Button* CorvaneLookAndFeelWithTitlebar::createDocumentWindowButton (int buttonType)
{
    // JUCE owns what it is handed here.
    switch (buttonType)
    {
        case juce::DocumentWindow::closeButton: return std::make_unique<CloseButton>().release();
        case juce::DocumentWindow::minimiseButton: return std::make_unique<MinimiseButton>().release();
        case juce::DocumentWindow::maximiseButton: return std::make_unique<CustomPanel> (bindings).release();
        default: return nullptr;
    }
}

void CorvaneLookAndFeelWithTitlebar::positionDocumentWindowButtons (juce::DocumentWindow&, int x, int y, int w, int h,
                                                                    juce::Button* minimiseButton, juce::Button* maximiseButton,
                                                                    juce::Button* closeButton, bool)
{
    // Left to right, each item taking only what width remains, so a narrow bar shrinks the
    // later items first.
    int remaining = juce::jmax (0, w);
    int position = x;

    const auto take = [&] (int wanted) {
        const int got = juce::jmin (remaining, wanted);
        remaining -= got;
        position += got;
        return got;
    };

    const int buttonY = y + (h - titleBarButtonSize) / 2;

    take (20);
    const int closeX = position;
    const int closeW = take (titleBarButtonSize);

    if (closeButton != nullptr)
        closeButton->setBounds (closeX, buttonY, closeW, titleBarButtonSize);

    take (11);
    const int minimiseX = position;
    const int minimiseW = take (titleBarButtonSize);

    if (minimiseButton != nullptr)
        minimiseButton->setBounds (minimiseX, buttonY, minimiseW, titleBarButtonSize);

    if (maximiseButton != nullptr)
    {
        const int left = juce::jmax (panelLeft, position);
        maximiseButton->setBounds (left, y, juce::jmax (0, x + w - left), h);
    }
}

//==============================================================================
CorvaneLookAndFeelWithTitlebar::CustomPanel::CustomPanel (const Bindings& shared)
    : juce::Button ({}),
      bindings (shared)
{
    setInterceptsMouseClicks (false, true);
    addChildComponent (container);

    const auto normal = getColour (1);
    const auto pressed = darkenedForPress (normal);

    if (auto back = VelmaroResources::createDrawable ("titlebar/back.svg"))
    {
        const auto plain = recoloured (*back, getColour (0), normal);
        const auto down = recoloured (*back, getColour (0), pressed);
        backButton.setImages (plain.get(), plain.get(), down.get(), plain.get(), plain.get(), plain.get(), down.get(), plain.get());
    }

    backButton.setEdgeIndent (10);
    backButton.onClick = [this] { bindings.backRequested(); };
    container.addChildComponent (backButton);

    logo = VelmaroResources::createDrawable ("titlebar/logo.svg");

    if (auto settings = VelmaroResources::createDrawable ("titlebar/settings.svg"))
    {
        const auto down = recoloured (*settings, normal, pressed);
        settingsButton.setImages (settings.get(), settings.get(), down.get(), settings.get(),
                                  settings.get(), settings.get(), down.get(), settings.get());
    }

    settingsButton.onClick = [this] { bindings.appSettingsVisible.set (! bindings.appSettingsVisible.get()); };
    addAndMakeVisible (settingsButton);

    showSelector = std::make_unique<ShowSelectButton> (bindings.currentShow.currentShowName);
    showSelectorLookAndFeel = std::make_unique<VLT2LookAndFeel>();
    showSelector->setLookAndFeel (showSelectorLookAndFeel.get());
    container.addChildComponent (*showSelector);

    bindings.currentShow.currentShowIcon.addListener (this);

    connections.emplace_back (bindings.uiMode.changed.connect ([this] (VLT2UIMode) { updateShowSelector(); }));
    connections.emplace_back (bindings.selectedDevice.changed.connect ([this] (DeviceUID) {
        updateBackButton();
        updateShowSelector();
    }));
    connections.emplace_back (bindings.settingsDevice.changed.connect ([this] (DeviceUID) { updateBackButton(); }));
    connections.emplace_back (bindings.pagesAccessible.changed.connect ([this] (bool b) { setButtonsAccessible (b); }));
    connections.emplace_back (bindings.busyText.changed.connect ([this] (const juce::String& busy) { applyBusyText (busy); }));
    connections.emplace_back (bindings.sidebarColour.changed.connect ([this] (juce::Colour c) { applySidebarColour (c); }));

    applySidebarColour (bindings.sidebarColour.get());
}

CorvaneLookAndFeelWithTitlebar::CustomPanel::~CustomPanel()
{
    bindings.currentShow.currentShowIcon.removeListener (this);
    connections.clear();
    showSelector->setLookAndFeel (nullptr);
}

void CorvaneLookAndFeelWithTitlebar::CustomPanel::updateShowSelector()
{
    const auto kind = bindings.selectedDevice.get().kind;
    const auto mode = (int) bindings.uiMode.get();
    const bool shown = (kind == 1 || kind == 2) && mode >= 1 && mode <= 4;

    showSelector->setVisible (shown);
    showIconVisible = shown;
    repaint();
}

void CorvaneLookAndFeelWithTitlebar::CustomPanel::updateBackButton()
{
    backButton.setVisible (bindings.selectedDevice.get().isDevice() || bindings.settingsDevice.get().isDevice());
}

void CorvaneLookAndFeelWithTitlebar::CustomPanel::setButtonsAccessible (bool accessible)
{
    backButton.setAccessible (accessible);
    showSelector->setAccessible (accessible);
}

void CorvaneLookAndFeelWithTitlebar::CustomPanel::applyBusyText (const juce::String& busy)
{
    const bool idle = busy.isEmpty();

    for (auto* button : { &backButton, &settingsButton })
    {
        button->setEnabled (idle);
        button->setAlpha (idle ? 1.0f : 0.5f);
    }
}

void CorvaneLookAndFeelWithTitlebar::CustomPanel::applySidebarColour (juce::Colour colour)
{
    const bool plain = colour.getARGB() == plainSidebarColour;
    container.setVisible (! plain);
    container.setInterceptsMouseClicks (false, ! plain);
    repaint();
}

void CorvaneLookAndFeelWithTitlebar::CustomPanel::showIconChanged()
{
    showIcon = createShowIconDrawable (bindings.currentShow.currentShowIcon.getValue());
    repaint();
}

void CorvaneLookAndFeelWithTitlebar::CustomPanel::syncPropertyChanged (SyncPropertyBase<int>*)
{
    showIconChanged();
}

void CorvaneLookAndFeelWithTitlebar::CustomPanel::resized()
{
    const int w = getWidth();
    const int h = getHeight();

    container.setBounds (getLocalBounds());

    const int backZone = juce::jmin (w, 100);
    backButton.setBounds (juce::Rectangle<int> (0, 0, backZone, h)
                              .withSizeKeepingCentre (juce::jmin (50, backZone), juce::jmin (50, h)));

    // From the right edge: margin, Settings, gap, show selector; each shrinks to what is left.
    int remaining = w;
    int right = w;

    const auto take = [&] (int wanted) {
        const int got = juce::jmin (remaining, wanted);
        remaining -= got;
        right -= got;
        return got;
    };

    const auto centredHeight = [h] (int height) {
        const int fitted = juce::jmin (h, (h - height) % 2 != 0 ? height + 1 : height);
        return juce::jmax (0, fitted);
    };

    take (23);
    const int settingsW = take (21);
    const int settingsH = centredHeight (21);
    settingsButton.setBounds (right, (h - settingsH) / 2, settingsW, settingsH);

    take (15);
    const int selectorW = take (120);
    const int selectorH = centredHeight (20);
    showSelector->setBounds (right, (h - selectorH) / 2, selectorW, selectorH);

    const int side = juce::jmin (juce::jmax (0, right - backZone), h);
    const int inset = (int) std::floor (0.15 * h);
    const auto square = juce::Rectangle<int> (right - side, 0, side, h).withSizeKeepingCentre (side, side);
    iconArea = square.reduced (inset);   // never below 0 wide or high
}

void CorvaneLookAndFeelWithTitlebar::CustomPanel::paintButton (juce::Graphics& g, bool, bool)
{
    if (! container.isVisible())
        return;

    g.setGradientFill (juce::ColourGradient::vertical (juce::Colour (0xFF292929), 0.0f,
                                                       juce::Colour (0xFF121212), (float) getHeight()));
    g.fillAll();

    if (logo != nullptr)
        logo->drawWithin (g, getLogoArea(), juce::RectanglePlacement::centred, 1.0f);

    g.setColour (juce::Colours::black);
    g.fillEllipse (443.0f, 41.0f, 12.0f, 12.0f);
    g.setColour (juce::Colour (0xFFE3DCB8));
    g.fillEllipse (443.5f, 41.5f, 11.0f, 11.0f);
    g.setColour (juce::Colour (0xFFAF9763));
    g.fillEllipse (444.0f, 42.0f, 10.0f, 10.0f);

    if (showIconVisible && showIcon != nullptr)
        showIcon->drawWithin (g, iconArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}
