#include "app/shell/pages/SettingsPage.h"

#include "app/shell/sidebar/DeviceList.h"
#include "core/DeviceUID.h"
#include "engine/session/BaseSessionInfo.h"
#include "engine/session/Session.h"
#include "transport/hid/HidDevices.h"
#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/lookandfeel/CorvaneStyles.h"
#include "ui/toolkit/theme/ColourTheme.h"
#include "ui/toolkit/widgets/FillComponent.h"
#include "updates/manifests/FirmwareDataOTA.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

namespace
{
    /** The kinds whose page fills the whole container, over the header and the firmware row. */
    bool fillsContainer (juce::int32 kind) { return isKindIn (kind, { 1, 2, 3, 30, 31, 32 }); }

    juce::String formatVersion (FirmwareVersion v)
    {
        return juce::String::formatted ("%d.%d.%d", (int) v.major, (int) v.minor, (int) v.patch);
    }

    void setUpLabel (juce::Label& label, bool bold, juce::Justification justification)
    {
        label.setFont (getFontWithPointHeight (14.0f, bold));
        label.setJustificationType (justification);
        label.setBorderSize ({});
    }

    /** Where a page sits: in the scrolled column above the firmware row, over the whole
        container (below the save button), or in the header (below the column). */
    enum class Layer
    {
        column,
        whole,
        header
    };

    struct Placement
    {
        SettingsModelPage SettingsModelPages::*page;
        Layer layer;
    };

    // Bottom first within each layer.
    constexpr Placement placements[] = {
        { &SettingsModelPages::ydMicro, Layer::column },
        { &SettingsModelPages::clLumo2, Layer::column },
        { &SettingsModelPages::kvUsbPlus, Layer::column },
        { &SettingsModelPages::wLumo2, Layer::column },
        { &SettingsModelPages::wPeska, Layer::column },
        { &SettingsModelPages::wDravik, Layer::column },
        { &SettingsModelPages::wSarn, Layer::column },
        { &SettingsModelPages::vlT2, Layer::whole },
        { &SettingsModelPages::talvoUsb, Layer::whole },
        { &SettingsModelPages::kv1FifthGen, Layer::whole },
        { &SettingsModelPages::quenlor, Layer::whole },
        { &SettingsModelPages::txPairing1, Layer::header },
        { &SettingsModelPages::txPairing2, Layer::header },
    };

    constexpr int firmwareRowExtra = 78;
    constexpr int headerHeight = 90;
    constexpr int pairingLeft = 471;
    constexpr int pairingWidth = 208;
}

SettingsPage::SettingsPage (Session& s, HidDevices& devices, FirmwareDataOTA* firmware, sigslot::signal_st<>& firmwareUpdateRequested,
                            SettingsModelPages modelPages)
    : session (s),
      hidDevices (devices),
      firmwareData (firmware),
      firmwareTitle ({}, juce::translate ("Firmware")),
      updateButton (juce::translate ("Update Now")),
      firmwareBand (std::make_unique<FillComponent> (getColour (14), FillComponent::rectangle, 0.0f)),
      pages (std::move (modelPages)),
      saveButton (juce::translate ("SAVE_TO_MICROPHONE")),
      contentBackground (std::make_unique<FillComponent> (getColour (32), FillComponent::rectangle, 0.0f))
{
    setOpaque (true);
    updateButton.setComponentID (CorvaneStyles::regularFontStyle);

    setUpLabel (firmwareTitle, true, juce::Justification::centredRight);
    setUpLabel (versionLabel, false, juce::Justification::centredLeft);
    setUpLabel (upToDateLabel, false, juce::Justification::centredLeft);
    setUpLabel (updateLabel, false, juce::Justification::centredLeft);
    versionLabel.setAccessible (false);

    content.addAndMakeVisible (*contentBackground);
    content.addAndMakeVisible (*firmwareBand);
    content.addAndMakeVisible (firmwareTitle);
    content.addAndMakeVisible (versionLabel);
    content.addChildComponent (upToDateLabel);
    content.addAndMakeVisible (updateLabel);
    content.addAndMakeVisible (updateButton);

    addChildComponent (saveButton);
    viewport.setViewedComponent (&content, false);
    viewport.setScrollBarsShown (true, false);
    addAndMakeVisible (viewport);

    // Pages given built take their places now; the others when first shown.
    for (const auto& place : placements)
        if ((pages.*place.page).component != nullptr)
            adopt (pages.*place.page);

    updateButton.onClick = [&firmwareUpdateRequested] { firmwareUpdateRequested(); };
    saveButton.onClick = [this] {
        saveButton.setEnabled (false);

        if (pages.kvUsbPlus.saveRequested != nullptr)
            (*pages.kvUsbPlus.saveRequested)();
    };

    connections.emplace_back (device.changed.connect ([this] (DeviceUID key) { setDevice (key); }));

    applyColours();
    setDevice (device.get());
}

SettingsModelPage& SettingsPage::built (SettingsModelPage& page)
{
    if (page.component == nullptr && page.build)
    {
        auto made = page.build();
        page.component = std::move (made.component);
        page.build = nullptr;

        // The page's own links; one given with the recipe stays where the page has none.
        const auto take = [] (auto*& link, auto* given) {
            if (given != nullptr)
                link = given;
        };
        take (page.device, made.device);
        take (page.shown, made.shown);
        take (page.saveRequested, made.saveRequested);
        take (page.settingsChanged, made.settingsChanged);

        if (page.component != nullptr)
            adopt (page);
    }

    return page;
}

void SettingsPage::adopt (SettingsModelPage& page)
{
    const auto* place = std::find_if (std::begin (placements), std::end (placements),
                                      [&] (const Placement& p) { return &(pages.*p.page) == &page; });
    jassert (place != std::end (placements));

    auto& parent = place->layer == Layer::column ? content : static_cast<juce::Component&> (*this);

    // Below the first page of its layer above it that is built, else below the layer's
    // upper neighbour (the save button over the whole-container pages, the column over the
    // header's); the column's pages go on top of the firmware row.
    auto* above = place->layer == Layer::whole  ? static_cast<juce::Component*> (&saveButton)
                : place->layer == Layer::header ? static_cast<juce::Component*> (&viewport)
                                                : nullptr;

    for (auto* next = place + 1; next != std::end (placements) && next->layer == place->layer; ++next)
    {
        if (auto* c = (pages.*next->page).component.get(); c != nullptr && c->getParentComponent() == &parent)
        {
            above = c;
            break;
        }
    }

    parent.addChildComponent (*page.component, above != nullptr ? parent.getIndexOfChildComponent (above) : -1);

    // The two bigger wireless pages change their own height with their content.
    if (&page == &pages.wDravik || &page == &pages.wSarn)
        page.component->addComponentListener (this);

    if (page.settingsChanged != nullptr)
        connections.emplace_back (page.settingsChanged->connect ([this] { saveButton.setEnabled (true); }));

    resized();
}

juce::Component* SettingsPage::getPage (SettingsModelPage SettingsModelPages::*which)
{
    return built (pages.*which).component.get();
}

SettingsPage::~SettingsPage()
{
    // Hidden pages follow no device: leave every page with the null key before they go.
    device.set (DeviceUID());

    for (auto* page : { &pages.wDravik, &pages.wSarn })
        if (page->component != nullptr)
            page->component->removeComponentListener (this);

    nameConnection.disconnect();
    connections.clear();
}

void SettingsPage::applyColours()
{
    firmwareBand->colour.set (getColour (14));
    contentBackground->colour.set (getColour (32));

    for (auto* label : { &firmwareTitle, &versionLabel, &upToDateLabel })
        label->setColour (juce::Label::textColourId, getColour (64));

    updateLabel.setColour (juce::Label::textColourId, getColour (25));
    updateKindBadge();
}

void SettingsPage::lookAndFeelChanged()
{
    applyColours();
}

void SettingsPage::updateKindBadge()
{
    const auto kind = session.findSessionInfo (device.get()).uid.kind;
    kindBadge = createRxTxBadgeDrawable (kind);

    if (kindBadge != nullptr)
        kindBadge->replaceColour (getColour (0), getColour (6));
}

void SettingsPage::setDevice (DeviceUID key)
{
    // The last device's name goes before the next one's is looked up.
    nameConnection.disconnect();
    updateKindBadge();

    auto& entry = session.findSessionInfo (key);
    const auto known = entry.uid.isDevice() && entry.uid == key;
    // A device the session does not hold is shown with the default entry's version.
    const auto current = known ? entry.firmwareVersion : FirmwareVersion {};
    FirmwareVersion available {};

    if (const auto info = hidDevices.getDeviceInfo (key.id); info.has_value() && firmwareData != nullptr)
        available = firmwareData->getVersionForDevice ((int) info->productId);

    const auto updateAvailable = current < available;

    versionLabel.setText (juce::translate ("Version") + " " + formatVersion (current), juce::dontSendNotification);
    updateLabel.setText (juce::translate ("Update available") + " (Version " + formatVersion (available) + ")", juce::dontSendNotification);
    upToDateLabel.setVisible (! updateAvailable);
    updateLabel.setVisible (updateAvailable);
    updateButton.setVisible (updateAvailable);

    if (known)
    {
        nameConnection = entry.name.changed.connect ([this] (const juce::String& name) { setDeviceName (name); });
        setDeviceName (entry.name.get());
    }

    firmwareTitle.setDescription (firmwareTitle.getText() + " " + versionLabel.getText() + " "
                                  + (updateAvailable ? updateLabel.getText() : upToDateLabel.getText()));

    const auto kind = key.kind;
    const auto inCase = known && entry.wireless.inChargeCase.get();

    auto show = [this, key] (SettingsModelPage& page, bool visible) {
        // A page not built yet has nothing to hide and follows no device.
        if (visible)
            built (page);

        if (page.component != nullptr)
            page.component->setVisible (visible);

        if (page.device != nullptr)
            page.device->set (visible ? key : DeviceUID());

        if (page.shown != nullptr && page.component != nullptr)
            page.shown->set (page.component->isVisible());
    };

    show (pages.ydMicro, kind == 24);
    show (pages.vlT2, isKindIn (kind, { 1, 2, 3 }));
    show (pages.clLumo2, kind == 25);
    show (pages.kvUsbPlus, kind == 27);
    show (pages.wLumo2, isKindIn (kind, { 5, 6 }));
    show (pages.wPeska, isKindIn (kind, { 7, 8 }));
    show (pages.wDravik, kind == 15);
    show (pages.wSarn, isKindIn (kind, { 10, 11, 12, 13, 14 }));

    const auto pairing = isKindIn (kind, { 7, 15 }) || (isKindIn (kind, { 10, 13 }) && ! inCase);
    show (pages.txPairing1, pairing);
    show (pages.txPairing2, pairing);
    show (pages.talvoUsb, kind == 30);
    show (pages.kv1FifthGen, kind == 31);
    show (pages.quenlor, kind == 32);

    saveButton.setVisible (kind == 27 && pages.kvUsbPlus.component != nullptr);
    saveButton.setEnabled (false);
    viewport.setVisible (! fillsContainer (kind));

    resized();
    repaint();
}

void SettingsPage::setDeviceName (const juce::String& name)
{
    const auto kind = device.get().kind;
    displayName = getDefaultDeviceName (name, kind);

    const auto label = getRxTxLabel (kind);
    setDescription (juce::translate ("Settings") + " " + displayName + " " + label);
    upToDateLabel.setText (juce::translate ("DEVICE_UP_TO_DATE").replace ("<WHAT>", displayName), juce::dontSendNotification);
    repaint();
}

void SettingsPage::resized()
{
    const auto bounds = getLocalBounds();
    const auto w = bounds.getWidth();
    const auto h = bounds.getHeight();

    for (auto* page : { &pages.vlT2, &pages.talvoUsb, &pages.kv1FifthGen, &pages.quenlor })
        if (page->component != nullptr)
            page->component->setBounds (bounds);

    // The small pages stack in the scrolled column, the firmware row under them.
    auto y = 0;

    for (auto* page : { &pages.ydMicro, &pages.clLumo2, &pages.wLumo2, &pages.wPeska, &pages.wSarn, &pages.wDravik, &pages.kvUsbPlus })
    {
        if (page->component != nullptr && page->component->isVisible())
        {
            const auto pageHeight = page->component->getHeight();
            page->component->setBounds (0, y, w, pageHeight);
            y += pageHeight;
        }
    }

    firmwareBand->setBounds (0, y + 7, w, 64);
    const auto rowTop = y + 20;
    const auto titleWidth = juce::jmin (w, 192);
    const auto gap = juce::jmin (w - titleWidth, 13);
    const auto column = titleWidth + gap;
    const auto columnWidth = juce::jmin (w - column, 325);
    firmwareTitle.setBounds (0, rowTop, titleWidth, 19);
    versionLabel.setBounds (column, rowTop, columnWidth, 19);
    upToDateLabel.setBounds (column, rowTop + 19, columnWidth, 19);
    updateLabel.setBounds (column, rowTop + 19, columnWidth, 19);
    const auto spaceRight = juce::jmin (w - column - columnWidth, 123);
    updateButton.setBounds (column + columnWidth + (spaceRight - 123) / 2, rowTop + 5, 123, 28);

    // The header: the transmitters' pairing panels right of the title.
    const auto header = juce::jmin (h, headerHeight);
    const auto firstLeft = juce::jmin (w, pairingLeft);
    const auto firstWidth = juce::jmin (w - firstLeft, pairingWidth);

    if (pages.txPairing1.component != nullptr)
        pages.txPairing1.component->setBounds (firstLeft, 0, firstWidth, header);

    if (pages.txPairing2.component != nullptr)
        pages.txPairing2.component->setBounds (firstLeft + firstWidth, 0, juce::jmin (w - firstLeft - firstWidth, pairingWidth), header);

    viewport.setBounds (0, header, w, h - header);
    content.setBounds (0, 0, w, juce::jmax (h - header, y + firmwareRowExtra));
    contentBackground->setBounds (content.getLocalBounds());

    const auto saveWidth = getLookAndFeel().getTextButtonWidthToFitText (saveButton, 27);
    saveButton.setBounds (w - 10 - saveWidth, 10, saveWidth, 27);
}

void SettingsPage::paint (juce::Graphics& g)
{
    g.fillAll (getColour (32));
    g.setColour (getColour (6));

    const auto w = getWidth();
    const auto boldFont = getFontWithPointHeight (28.0f, true);
    const auto regularFont = getFontWithPointHeight (28.0f, false);
    const auto title = juce::translate ("Settings") + " |";
    const auto textHeight = (int) std::ceil (boldFont.getHeight());
    const auto titleWidth = juce::jmin ((int) std::ceil (boldFont.getStringWidthFloat (title)), w - 64);

    g.setFont (boldFont);
    g.drawText (title, 32, 24, titleWidth, textHeight, juce::Justification::centredLeft, false);

    // The name never reaches closer than 61 px to the first pairing panel.
    auto nameLeft = 32 + titleWidth + 8;
    auto nameRight = w;

    if (pages.txPairing1.component != nullptr && pages.txPairing1.component->isVisible())
        nameRight = juce::jmin (nameRight, pages.txPairing1.component->getX() - 61);

    nameLeft = juce::jmin (nameLeft, nameRight);
    const auto nameWidth = (int) std::ceil (regularFont.getStringWidthFloat (displayName));
    const auto room = juce::jmax (0, nameRight - nameLeft);
    const auto shortened = nameWidth > room;
    const auto drawnWidth = juce::jmin (nameWidth, room);

    g.setFont (regularFont);
    g.drawText (displayName, nameLeft, 24, drawnWidth, textHeight, juce::Justification::centredLeft, true);

    if (kindBadge != nullptr && ! shortened)
    {
        const juce::Rectangle<float> box ((float) (nameLeft + drawnWidth + 10), 26.0f + (float) (textHeight - 25) / 2.0f, 41.0f, 25.0f);
        kindBadge->drawWithin (g, box, juce::RectanglePlacement::centred, 1.0f);
    }
}

void SettingsPage::componentMovedOrResized (juce::Component&, bool, bool wasResized)
{
    if (wasResized)
        resized();
}
