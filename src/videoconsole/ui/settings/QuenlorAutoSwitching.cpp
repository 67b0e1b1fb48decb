#include "videoconsole/ui/settings/QuenlorAutoSwitching.h"

#include "devices/videoconsole/model/QuenlorInfo.h"
#include "engine/ApplicationSettings.h"
#include "engine/session/VideoConsoleMirror.h"
#include "engine/session/VideoConsoleHandle.h"
#include "processors/ParameterRotary.h"
#include "resources/VelmaroResources.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/lookandfeel/CorvaneStyles.h"
#include "ui/toolkit/widgets/FillComponent.h"
#include "videoconsole/ui/kit/SettingsLook.h"
#include "videoconsole/ui/kit/VLZephanLookAndFeel.h"
#include "videoconsole/ui/kit/VideoFonts.h"
#include "videoconsole/ui/settings/QuenlorAutoSwitchingWidgets.h"

namespace autoswitching
{
    constexpr int sourceCount = 33, vlt2ChannelCount = 16;
    constexpr int columnX = 152, columnRightMargin = 156;
    constexpr int linkWidth = 142, linkPitch = 146, linkHeight = 88, scrollBarThickness = 4;

    /** The channels of a TARSEN II console that can be linked: not the combined combos. */
    constexpr bool isLinkableVlt2Channel (int j) { return j < 4 || j > 6; }

    constexpr bool hasBit (std::uint64_t mask, int bit) { return (mask >> bit) & 1u; }

    const char* const itemNames[] { "A", "B", "C", "D", "E", "F", "G", "1", "2", "3", "4", "5", "6" };
    const char* const priorityNames[] { "Low", "Medium", "High" };

    void styleButton (juce::TextButton& b, juce::LookAndFeel& lf, juce::Colour colour)
    {
        b.setLookAndFeel (&lf);
        b.getProperties().set (CorvaneStyles::fontSizeKey, 18.0);
        b.setColour (juce::TextButton::buttonColourId, colour);
        b.setColour (juce::TextButton::buttonOnColourId, colour);
    }
}

//==============================================================================
QuenlorAutoSwitching::QuenlorAutoSwitching (const VideoConsoleHandle& s, ApplicationSettings& appSettings)
    : console (s),
      current (console.info()),
      settings (appSettings),
      skipButton (juce::translate ("Skip")),
      nextButton (juce::translate ("Next")),
      backButton (juce::translate ("Back")),
      dontShowToggle (juce::translate ("Do not show again")),
      getStartedButton (juce::translate ("Get Started")),
      autoIcon (VelmaroResources::createDrawable ("video/settings/autoswitch-icon.svg")),
      exampleBars { VelmaroResources::createDrawable ("video/settings/autoswitch-example-1.svg"),
                    VelmaroResources::createDrawable ("video/settings/autoswitch-example-2.svg"),
                    VelmaroResources::createDrawable ("video/settings/autoswitch-example-3.svg") },
      autoButtonPicture (VelmaroResources::createDrawable ("video/settings/autoswitch-auto-button.svg")),
      minHold (std::make_unique<MinHoldToggle>()),
      placeholder (std::make_unique<Button> (juce::String())),
      separator1 (std::make_unique<FillComponent> (juce::Colour (0xff434343u), FillComponent::rectangle, 3.0f)),
      priorityTitle ({}, juce::translate ("Select Priority")),
      linksTitle ({}, juce::translate ("Audio Links")),
      separator2 (std::make_unique<FillComponent> (juce::Colour (0xff434343u), FillComponent::rectangle, 3.0f)),
      addLinkButton (std::make_unique<AddLinkButton>()),
      lookAndFeel (std::make_unique<VLZephanLookAndFeel>())
{
    using namespace autoswitching;
    setVisible (false);

    styleButton (skipButton, *lookAndFeel, juce::Colour (0xff424242u));
    styleButton (nextButton, *lookAndFeel, juce::Colour (0xff424242u));
    styleButton (backButton, *lookAndFeel, juce::Colour (0xff424242u));
    styleButton (getStartedButton, *lookAndFeel, juce::Colour (0xff308fffu));

    for (auto* b : { &skipButton, &nextButton, &backButton, &getStartedButton })
    {
        addChildComponent (*b);
        b->addListener (this);
    }

    dontShowToggle.setLookAndFeel (lookAndFeel.get());
    addChildComponent (dontShowToggle);

    addChildComponent (*minHold);

    for (int i = 0; i < itemCount; ++i)
    {
        itemButtons.push_back (std::make_unique<Button> (itemNames[i]));
        itemButtons.back()->addListener (this);
        addChildComponent (*itemButtons.back());
    }

    placeholder->setEnabled (false);
    addChildComponent (*placeholder);

    titleBadge.setLookAndFeel (lookAndFeel.get());
    titleBadge.getProperties().set (CorvaneStyles::fontSizeKey, 20.0);
    titleBadge.setColour (juce::TextButton::buttonColourId, juce::Colour (0xffd9d9d9u));
    titleBadge.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffd9d9d9u));
    titleBadge.setColour (juce::TextButton::textColourOffId, juce::Colours::black);
    titleBadge.setColour (juce::TextButton::textColourOnId, juce::Colours::black);
    titleBadge.setInterceptsMouseClicks (false, false);
    addChildComponent (titleBadge);

    onOffLabel.setFont (makeVideoFont (20.0f));
    onOffLabel.setColour (juce::Label::textColourId, juce::Colours::white);
    onOffLabel.setJustificationType (juce::Justification::centred);
    addChildComponent (onOffLabel);

    // Drawn as a switch by the application's own look-and-feel, which knows the id.
    enableSwitch.setComponentID (CorvaneStyles::iosStyle);
    enableSwitch.setClickingTogglesState (false);
    enableSwitch.addListener (this);
    addChildComponent (enableSwitch);

    addChildComponent (*separator1);
    addChildComponent (*separator2);

    for (auto* title : { &priorityTitle, &linksTitle })
    {
        title->setFont (getFontWithPointHeight (20.0f, true));
        title->setColour (juce::Label::textColourId, juce::Colours::white);
        title->setJustificationType (juce::Justification::centredLeft);
        addChildComponent (*title);
    }

    for (int p = 2; p >= 0; --p)
    {
        auto& toggle = priorityToggles[(size_t) p];
        toggle = std::make_unique<ToggleWithHold> (nullptr, 0);
        toggle->onColour = juce::Colour (0xff1fef81u);
        toggle->addListener (this);
        addChildComponent (*toggle);

        auto& label = priorityLabels[(size_t) p];
        label = std::make_unique<juce::Label> (juce::String(), juce::translate (priorityNames[p]));
        label->setFont (getFontWithPointHeight (20.0f, false));
        label->setColour (juce::Label::textColourId, juce::Colours::white);
        label->setJustificationType (juce::Justification::centred);
        label->addMouseListener (this, false);
        addChildComponent (*label);
    }

    viewport.setViewedComponent (&linksStrip, false);
    viewport.setScrollBarsShown (false, true);
    viewport.setScrollBarThickness (scrollBarThickness);
    viewport.getHorizontalScrollBar().setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xff6c6c6cu));
    addChildComponent (viewport);

    addLinkButton->addListener (this);
    addChildComponent (*addLinkButton);

    ownConnections.emplace_back (shown.changed.connect ([this] (bool b) { shownChanged (b); }));
    ownConnections.emplace_back (mode.changed.connect ([this] (Mode m) { modeChanged (m); }));
    ownConnections.emplace_back (selectedItem.changed.connect ([this] (int i) { selectedItemChanged (i); }));
    // The board is the slot's, not the console model's: only that is taken again at each move.
    ownConnections.emplace_back (console.moved().connect ([this] { boardChanged (console.key()); }));

    bindToModel();
    modeChanged (mode.get());
    selectedItemChanged (selectedItem.get());
}

QuenlorAutoSwitching::~QuenlorAutoSwitching()
{
    ownConnections.clear();

    for (auto* list : { &itemConnections, &sourceConnections, &sceneConnections, &inputConnections, &otherConnections })
        list->clear();

    for (auto* c : std::initializer_list<juce::Component*> { &skipButton, &nextButton, &backButton, &getStartedButton, &dontShowToggle,
                                                             &titleBadge })
        c->setLookAndFeel (nullptr);

    linkItems.clear();
}

bool QuenlorAutoSwitching::hasConsole() const
{
    return console.key() != noDeviceUID;
}

//==============================================================================
void QuenlorAutoSwitching::shownChanged (bool isShown)
{
    if (isShown)
    {
        const auto skipIntroduction = settings.dontShowQNAutoSwitching.get();
        mode.set (skipIntroduction ? Mode::Editor : Mode::Introduction);
        dontShowToggle.setToggleState (skipIntroduction, juce::dontSendNotification);
    }

    setVisible (isShown);
}

void QuenlorAutoSwitching::modeChanged (Mode m)
{
    const auto introduction = m == Mode::Introduction, instructions = m == Mode::Instructions, editor = m == Mode::Editor;
    skipButton.setVisible (introduction);
    nextButton.setVisible (introduction);
    backButton.setVisible (instructions);
    dontShowToggle.setVisible (instructions);
    getStartedButton.setVisible (instructions);

    for (juce::Component* c : std::initializer_list<juce::Component*> { minHold.get(), placeholder.get(), &titleBadge, &onOffLabel,
                                                                        &enableSwitch, separator1.get(), separator2.get(), &priorityTitle,
                                                                        &linksTitle, &viewport, &linksStrip, addLinkButton.get() })
        c->setVisible (editor);

    for (size_t p = 0; p < priorityToggles.size(); ++p)
    {
        priorityToggles[p]->setVisible (editor);
        priorityLabels[p]->setVisible (editor);
    }

    updateSelectorVisibility();
    repaint();
}

void QuenlorAutoSwitching::updateSelectorVisibility()
{
    const auto editor = mode.get() == Mode::Editor;

    for (int i = 0; i < itemCount; ++i)
    {
        const auto limit = i < 7 ? board.sceneCount : board.inputCount;
        const auto indexInRow = i < 7 ? i : i - 7;
        itemButtons[(size_t) i]->setVisible (editor && indexInRow < limit);
    }

    resized();
}

//==============================================================================
void QuenlorAutoSwitching::bindToModel()
{
    // The window's current console, bound once: it announces what differs when it moves.
    auto& model = current;
    auto& group = model.autoSwitching;
    bindProperties (group.minHold, minHold->value, &otherConnections);

    for (auto& item : group.items)
    {
        itemConnections.emplace_back (item.enabled.changed.connect ([this] (bool) { updateEnabledState(); }));
        itemConnections.emplace_back (item.priority.changed.connect ([this] (QuenlorInfo::AutoSwitchingPriority) { updatePriority(); }));
        itemConnections.emplace_back (item.linksMask.changed.connect ([this] (std::uint64_t) { requestLinksRebuild(); }));
    }

    for (auto& source : model.audioSources)
    {
        sourceConnections.emplace_back (source.enabled.changed.connect ([this] (bool) { requestLinksRebuild(); }));
        sourceConnections.emplace_back (source.name.changed.connect ([this] (const std::string&) { requestLinksRebuild(); }));
    }

    for (auto& scene : model.scenes)
        sceneConnections.emplace_back (scene.name.changed.connect ([this] (const juce::String&) { updateTitle(); }));

    for (auto& input : model.videoInputs)
        inputConnections.emplace_back (input.name.changed.connect ([this] (const juce::String&) { updateTitle(); }));
}

void QuenlorAutoSwitching::boardChanged (DeviceUID uid)
{
    if (uid == noDeviceUID)
        return;

    board = getVideoSourceIdTable (console.on (uid).mirror().boardModel.get());

    updateTitle();
    updateEnabledState();
    updatePriority();
    rebuildLinks();
    updateSelectorVisibility();
}

void QuenlorAutoSwitching::selectedItemChanged (int item)
{
    updateTitle();
    updateEnabledState();
    updatePriority();
    rebuildLinks();

    for (int i = 0; i < itemCount; ++i)
        itemButtons[(size_t) i]->selected.set (i == item);
}

void QuenlorAutoSwitching::updateTitle()
{
    if (! hasConsole())
        return;

    const auto item = selectedItem.get();
    auto& model = current;
    const auto isScene = item < 7;
    const auto name = isScene ? model.scenes[(size_t) item].name.get() : model.videoInputs[(size_t) (item - 7)].name.get();
    titleBadge.setButtonText (name.isNotEmpty() ? name
                                                : (isScene ? juce::translate ("Scene ") : juce::translate ("Input "))
                                                      + autoswitching::itemNames[item]);
    resized();
}

void QuenlorAutoSwitching::updateEnabledState()
{
    if (! hasConsole())
        return;

    auto& items = current.autoSwitching.items;

    for (int i = 0; i < itemCount; ++i)
        itemButtons[(size_t) i]->setToggleState (items[(size_t) i].enabled.get(), juce::dontSendNotification);

    const auto enabled = items[(size_t) selectedItem.get()].enabled.get();
    onOffLabel.setText (enabled ? juce::translate ("ON") : juce::translate ("OFF"), juce::dontSendNotification);
    enableSwitch.setToggleState (enabled, juce::dontSendNotification);
    priorityTitle.setEnabled (enabled);
    linksTitle.setEnabled (enabled);

    for (size_t p = 0; p < priorityToggles.size(); ++p)
    {
        priorityToggles[p]->setEnabled (enabled);
        priorityToggles[p]->setAlpha (enabled ? 1.0f : 0.5f);
        priorityLabels[p]->setEnabled (enabled);
    }

    rebuildLinks();
}

void QuenlorAutoSwitching::updatePriority()
{
    if (! hasConsole())
        return;

    const auto priority = (int) current.autoSwitching.items[(size_t) selectedItem.get()].priority.get();

    for (int p = 0; p < 3; ++p)
        priorityToggles[(size_t) p]->setToggleState (priority == p, juce::dontSendNotification);
}

//==============================================================================
void QuenlorAutoSwitching::requestLinksRebuild()
{
    // Never inside the signal that asked: the link item whose remove button sent it is still
    // running its click. One rebuild for a burst of changes.
    if (std::exchange (linksRebuildPending, true))
        return;

    juce::MessageManager::callAsync ([safe = juce::Component::SafePointer<QuenlorAutoSwitching> (this)] {
        if (safe != nullptr && std::exchange (safe->linksRebuildPending, false))
            safe->rebuildLinks();
    });
}

void QuenlorAutoSwitching::rebuildLinks()
{
    using namespace autoswitching;
    linksRebuildPending = false;
    linksStrip.removeAllChildren();
    linkItems.clear();

    if (! hasConsole())
    {
        resized();
        return;
    }

    auto& model = current;
    const auto& item = model.autoSwitching.items[(size_t) selectedItem.get()];
    const auto mask = item.linksMask.get();
    const auto itemEnabled = item.enabled.get();
    std::vector<std::pair<std::unique_ptr<LinkItem>, int>> built;

    for (int i = 0; i < sourceCount; ++i)
    {
        if (! hasBit (mask, i))
            continue;

        auto& source = model.audioSources[(size_t) i];
        auto link = std::make_unique<LinkItem> (juce::String (source.name.get()));
        link->active.set (source.enabled.get());
        built.emplace_back (std::move (link), i);
    }

    for (int j = 0; j < vlt2ChannelCount; ++j)
    {
        if (! isLinkableVlt2Channel (j) || ! hasBit (mask, vlt2FirstBit + j))
            continue;

        auto link = std::make_unique<LinkItemVlt2> (getVlt2ChannelName (j));
        link->active.set (true);
        built.emplace_back (std::move (link), vlt2FirstBit + j);
    }

    for (auto& [link, bit] : built)
    {
        link->removeClicked.connect ([this, b = bit] { removeLink (b); });
        link->setEnabled (itemEnabled);
        linksStrip.addAndMakeVisible (*link);
        linkItems.push_back (std::move (link));
    }

    resized();
}

void QuenlorAutoSwitching::removeLink (int bit)
{
    auto& mask = current.autoSwitching.items[(size_t) selectedItem.get()].linksMask;
    mask.set (mask.get() & ~(std::uint64_t (1) << bit));
}

juce::PopupMenu QuenlorAutoSwitching::buildLinkMenu (QuenlorInfo& model, int item)
{
    using namespace autoswitching;
    const auto mask = model.autoSwitching.items[(size_t) juce::jlimit (0, itemCount - 1, item)].linksMask.get();
    juce::PopupMenu menu;

    for (int i = 0; i < sourceCount; ++i)
    {
        auto& source = model.audioSources[(size_t) i];

        if (source.enabled.get())
            menu.addItem (i + 1, juce::String (source.name.get()), ! hasBit (mask, i));
    }

    juce::PopupMenu vlt2;

    for (int j = 0; j < vlt2ChannelCount; ++j)
        if (isLinkableVlt2Channel (j))
            vlt2.addItem (vlt2FirstBit + 1 + j, getVlt2ChannelName (j), ! hasBit (mask, vlt2FirstBit + j));

    menu.addSubMenu ("Velmaro TARSEN II", vlt2);
    return menu;
}

void QuenlorAutoSwitching::addLink (int menuResult)
{
    if (menuResult <= 0 || menuResult > 64)
        return;

    auto& mask = current.autoSwitching.items[(size_t) selectedItem.get()].linksMask;
    mask.set (mask.get() | (std::uint64_t (1) << (menuResult - 1)));
}

void QuenlorAutoSwitching::showLinkMenu()
{
    auto menu = buildLinkMenu (current, selectedItem.get());
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (addLinkButton.get()).withMinimumWidth (200),
                        [safe = juce::Component::SafePointer<QuenlorAutoSwitching> (this)] (int result) {
                            if (safe != nullptr)
                                safe->addLink (result);
                        });
}

//==============================================================================
void QuenlorAutoSwitching::buttonClicked (juce::Button* b)
{
    auto& model = current;
    auto& item = model.autoSwitching.items[(size_t) selectedItem.get()];

    if (b == &skipButton)
    {
        mode.set (Mode::Editor);
    }
    else if (b == &nextButton)
    {
        mode.set (Mode::Instructions);
    }
    else if (b == &backButton)
    {
        mode.set (Mode::Introduction);
    }
    else if (b == &getStartedButton)
    {
        settings.dontShowQNAutoSwitching.set (dontShowToggle.getToggleState());
        mode.set (Mode::Editor);
    }
    else if (b == &enableSwitch)
    {
        item.enabled.set (! item.enabled.get());
    }
    else if (b == addLinkButton.get())
    {
        showLinkMenu();
    }
    else
    {
        for (int p = 0; p < 3; ++p)
            if (b == priorityToggles[(size_t) p].get())
                item.priority.set ((QuenlorInfo::AutoSwitchingPriority) p);

        for (int i = 0; i < itemCount; ++i)
            if (b == itemButtons[(size_t) i].get())
                selectedItem.set (i);
    }
}

void QuenlorAutoSwitching::mouseDown (const juce::MouseEvent& e)
{
    for (size_t p = 0; p < priorityLabels.size(); ++p)
        if (e.eventComponent == priorityLabels[p].get() && priorityToggles[p]->isEnabled())
            buttonClicked (priorityToggles[p].get());
}

//==============================================================================
void QuenlorAutoSwitching::paint (juce::Graphics& g)
{
    fillSettingsBackground (g, *this);

    if (mode.get() == Mode::Introduction)
        paintIntroduction (g);
    else if (mode.get() == Mode::Instructions)
        paintInstructions (g);
    else
    {
        if (autoIcon != nullptr)
            autoIcon->drawWithin (g, juce::Rectangle<float> ((float) autoswitching::columnX, 41.0f, 58.0f, 51.0f), juce::RectanglePlacement::centred, 1.0f);

        g.setColour (juce::Colours::white);
        g.setFont (makeVideoFont (28.0f));
        g.drawText (juce::translate ("Auto Switching"), autoswitching::columnX + 70, 41, 400, 44, juce::Justification::centredLeft, true);
    }
}

void QuenlorAutoSwitching::paintIntroduction (juce::Graphics& g)
{
    g.setColour (juce::Colours::white);
    g.setFont (makeVideoFont (28.0f));
    g.drawText (juce::translate ("Auto Switching"), 321, 41, 400, 44, juce::Justification::centredLeft, true);

    const juce::Rectangle<int> text ((getWidth() - 642) / 2, 95, 642, 62);
    g.setFont (makeVideoFont (20.0f));
    g.drawFittedText (juce::translate ("Link microphones to all camera angles that they appear in. Set ") + "\n"
                          + juce::translate ("priorities to influence how frequently camera angles are used. "),
                      text, juce::Justification::centredLeft, 2);

    auto y = text.getBottom() + 10;

    if (autoIcon != nullptr)
        autoIcon->drawWithin (g, juce::Rectangle<float> (61.0f, 61.0f).withCentre ({ getWidth() / 2.0f, y + 30.5f }),
                              juce::RectanglePlacement::centred, 1.0f);

    y += 61 + 30;
    const int heights[] { 35, 35, 57 }, gaps[] { 30, 28, 0 };
    const char* levels[] { "HIGH", "MED", "LOW" };
    const int barWidths[] { 425, 426, 478 };

    for (int row = 0; row < 3; ++row)
    {
        const juce::Rectangle<int> label (124, y, 67, heights[row]);
        g.setColour (juce::Colours::white);
        g.setFont (makeVideoFont (20.0f));

        if (row < 2)
        {
            g.drawText (row == 0 ? "HOST" : "GUEST", label, juce::Justification::centred, true);
        }
        else
        {
            g.drawText ("HOST", label.withHeight (20), juce::Justification::centred, true);
            g.drawText ("+", label.withY (y + 20).withHeight (20), juce::Justification::centred, true);
            g.drawText ("GUEST", label.withY (y + 37).withHeight (20), juce::Justification::centred, true);
        }

        const auto barX = label.getRight() + (row < 2 ? 31 : 15);
        const juce::Rectangle<float> bar ((float) barX, (float) (y + (heights[row] - 35) / 2), (float) barWidths[row], 35.0f);

        if (exampleBars[(size_t) row] != nullptr)
            exampleBars[(size_t) row]->drawWithin (g, bar, juce::RectanglePlacement::centred, 1.0f);

        g.setColour (juce::Colour (0xff6c6c6cu));
        g.drawText (levels[row], juce::Rectangle<int> ((int) bar.getRight() + 52, y, 67, heights[row]), juce::Justification::centred, true);
        y += heights[row] + gaps[row];
    }
}

void QuenlorAutoSwitching::paintInstructions (juce::Graphics& g)
{
    g.setColour (juce::Colours::white);
    g.setFont (makeVideoFont (28.0f));
    g.drawText (juce::translate ("Auto Switching"), 321, 41, 400, 44, juce::Justification::centredLeft, true);

    const juce::StringArray blocks {
        juce::translate ("SETUP YOUR SWITCHING PREFERENCES") + "\n" + juce::translate ("Turn on desired inputs / scenes, set priorities and link audio ")
            + "\n" + juce::translate ("channels. "),
        juce::translate ("ACTIVATE AUTO-SWITCHING") + "\n" + juce::translate ("Press and hold the AUTO button on the device. The button will ")
            + "\n" + juce::translate ("remain blue while auto-switching is active."),
        juce::translate ("DEACTIVATE AUTO-SWITCHING") + "\n"
            + juce::translate ("Pressing any input or scene buttons on the device will deactivate ") + "\n"
            + juce::translate ("auto-switching and return the device to manual operation."),
    };
    const auto lineWidth = juce::jmin (637, getWidth() - 68);
    auto y = 110;

    for (int b = 0; b < 3; ++b)
    {
        g.setColour (juce::Colours::white);
        g.setFont (makeVideoFont (17.0f));
        g.drawText (juce::String (b + 1), 68, y, 30, 24, juce::Justification::topLeft, false);
        g.drawMultiLineText (blocks[b], 108, y + 16, lineWidth - 40);

        if (b == 1 && autoButtonPicture != nullptr)
            autoButtonPicture->drawWithin (g, juce::Rectangle<float> ((float) (68 + lineWidth - 91), (float) y, 91.0f, 90.0f),
                                           juce::RectanglePlacement::centred, 1.0f);

        y += 90;

        if (b < 2)
        {
            g.setColour (juce::Colour (0xffb7b7b7u));
            g.fillRect (68, y, lineWidth, 2);
            y += 12;
        }
    }
}

void QuenlorAutoSwitching::resized()
{
    using namespace autoswitching;
    skipButton.setBounds (124, 549, 134, 40);
    backButton.setBounds (124, 549, 134, 40);
    nextButton.setBounds (632, 549, 134, 40);
    getStartedButton.setBounds (632, 549, 134, 40);
    dontShowToggle.setBounds (360, 560, 170, 22);

    const auto columnRight = juce::jmax (columnX, getWidth() - columnRightMargin);
    const auto columnWidth = columnRight - columnX;
    minHold->setBounds (columnRight - juce::jmin (161, columnWidth), 45, juce::jmin (161, columnWidth), 35);

    // The item buttons: the scenes, then the inputs 9 px below, the placeholder after them.
    int visibleButtons = 0;

    for (auto& b : itemButtons)
        visibleButtons += b->isVisible() ? 1 : 0;

    const auto perRow = juce::jmax (1, (visibleButtons + 1) / 2);
    const auto buttonWidth = juce::jmax (0, (getWidth() - 305 - 4 * perRow) / perRow);
    const auto row1 = 45 + 35 + 58, row2 = row1 + 75 + 9;
    int sceneX = columnX, inputX = columnX;

    for (int i = 0; i < itemCount; ++i)
    {
        auto& b = *itemButtons[(size_t) i];

        if (! b.isVisible())
            continue;

        auto& x = i < 7 ? sceneX : inputX;
        b.setBounds (x, i < 7 ? row1 : row2, buttonWidth, 75);
        x += buttonWidth + 4;
    }

    placeholder->setBounds (inputX, row2, buttonWidth, 75);

    // The title row.
    auto y = row2 + 75 + 42;
    const auto badgeWidth = juce::jlimit (138, 400, titleBadge.getBestWidthForHeight (33) + 10);
    titleBadge.setBounds (columnX, y, badgeWidth, 33);
    enableSwitch.setBounds (columnRight - 46, y + (33 - 26) / 2, 46, 26);
    onOffLabel.setBounds (enableSwitch.getX() - 70, y, 70, 33);

    y += 33 + 17;
    separator1->setBounds (columnX, y, juce::jmin (590, columnWidth), 1);
    y += 1 + 19;
    priorityTitle.setBounds (columnX, y, 138, 33);
    const int gapsBefore[] { 42, 57, 40 };   // High, Medium, Low
    auto x = priorityTitle.getRight();

    for (int p = 2, n = 0; p >= 0; --p, ++n)
    {
        x += gapsBefore[n];
        priorityToggles[(size_t) p]->setBounds (x, y + (33 - 26) / 2, 26, 26);
        x += 26;
        const auto labelWidth = priorityLabels[(size_t) p]->getFont().getStringWidth (priorityLabels[(size_t) p]->getText()) + 16;
        priorityLabels[(size_t) p]->setBounds (x, y, labelWidth, 33);
        x += labelWidth;
    }

    y += 33 + 19;
    separator2->setBounds (columnX, y, juce::jmin (590, columnWidth), 1);
    y += 1 + 17;
    linksTitle.setBounds (columnX, y, 200, 33);
    y += 33 + 12;

    const auto links = (int) linkItems.size();

    for (int i = 0; i < links; ++i)
        linkItems[(size_t) i]->setBounds (i * linkPitch, 0, linkWidth, linkHeight);

    const auto stripWidth = links > 0 ? (links - 1) * linkPitch + linkWidth : 0;
    linksStrip.setSize (stripWidth, linkHeight);
    const auto viewportWidth = juce::jmin (stripWidth, 580, columnWidth);
    viewport.setBounds (columnX, y, viewportWidth, linkHeight + scrollBarThickness);
    const auto addX = links > 0 ? viewport.getRight() + 10 : columnX;
    addLinkButton->setBounds (addX, y + (links >= 5 ? scrollBarThickness : 0), 38, 45);
}
