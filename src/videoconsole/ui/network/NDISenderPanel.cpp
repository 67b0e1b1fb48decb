#include "videoconsole/ui/network/NDISenderPanel.h"

#include "devices/videoconsole/model/QuenlorInfo.h"
#include "engine/session/VideoConsoleHandle.h"
#include "ui/toolkit/lookandfeel/AlertWindowLookAndFeel.h"
#include "videoconsole/ui/kit/SettingsLook.h"
#include "videoconsole/ui/kit/VLZTextEditor.h"
#include "videoconsole/ui/network/IPv4AddressCheck.h"
#include "videoconsole/ui/network/NdiAddressChecks.h"
#include "videoconsole/ui/network/NdiPageLook.h"
#include "videoconsole/ui/network/NetworkArtwork.h"

using NDISenderPanel = QuenlorNetworkPanel::NDISenderPanel;

namespace NdiSenderDefaults
{
    /** The model's own multicast defaults, which "Default" writes. */
    const QuenlorInfo::NDISenderInfo& record()
    {
        static const QuenlorInfo::NDISenderInfo defaults;
        return defaults;
    }

    juce::String text (int field)
    {
        const auto& d = record();
        return field == 0 ? d.multicastIP.get() : field == 1 ? d.multicastNetmask.get()
                                                             : d.multicastTTL.get();
    }
}

NDISenderPanel::NDISenderPanel (const VideoConsoleHandle& s)
    : console (s),
      current (s.info()),
      groups ([this]() -> Property<juce::String>& { return model().ndiSender.groupNames; }),
      alertLookAndFeel (makeSettingsAlertLookAndFeel())
{
    NdiPageLook::styleHeader (connectionHeader, juce::translate ("CONNECTION"));
    NdiPageLook::styleHeader (streamHeader, juce::translate ("NDI STREAM"));
    NdiPageLook::styleHeader (groupHeader, juce::translate ("SENDER GROUP"));
    NdiPageLook::styleLabel (typeLabel, juce::translate ("Type"));
    NdiPageLook::styleCombo (typeCombo, { { "TCP", tcp }, { "Multicast", multicast } });
    NdiPageLook::styleWarning (warning);
    typeCombo.addListener (this);

    static constexpr const char* fieldNames[] = { "Multicast Ip", "Multicast Netmask", "Multicast TTL" };

    for (size_t i = 0; i < fields.size(); ++i)
    {
        const auto restriction = i < 2 ? VLZTextEditor::InputRestriction { IPv4Input::maxLength, IPv4Input::allowedCharacters }
                                       : VLZTextEditor::InputRestriction { 3, "0123456789" };
        fields[i] = std::make_unique<VLZTextEditor> (fieldNames[i], std::nullopt, restriction, 0, NdiPageLook::labelWidth);
        fieldConnections.emplace_back (fields[i]->text.changed.connect ([this] (const juce::String&) { refreshConnectionButtons(); }));
    }

    NdiPageLook::styleButton (defaultButton, juce::translate ("Default"));
    NdiPageLook::styleButton (applyButton, juce::translate ("Apply"));
    defaultButton.onClick = [this] { applyDefaultMulticast(); };
    applyButton.onClick = [this] { applyConnection(); };

    NdiPageLook::styleLabel (streamLabels[hx], "NDI|HX");
    NdiPageLook::styleLabel (streamLabels[videoCodec], juce::translate ("Video Codec"));
    NdiPageLook::styleLabel (streamLabels[bitrate], juce::translate ("Encoding Quality"));
    NdiPageLook::styleLabel (streamLabels[audioCodec], juce::translate ("Audio Codec"));
    NdiPageLook::styleCombo (streamCombos[hx], { { "HX(v2)", 0 }, { "HX3", 1 } });
    NdiPageLook::styleCombo (streamCombos[videoCodec], { { "H264", 0 }, { "HEVC", 1 } });
    NdiPageLook::styleCombo (streamCombos[bitrate], { { "High", 2 }, { "Medium", 1 }, { "Low", 0 } });
    NdiPageLook::styleCombo (streamCombos[audioCodec], { { "AAC", 0 }, { "PCM", 1 } });

    for (auto& c : streamCombos)
        c.addListener (this);

    for (auto* c : std::initializer_list<juce::Component*> { &connectionHeader, &lines[0], &typeLabel, &typeCombo, fields[0].get(),
                                                             fields[1].get(), fields[2].get(), &defaultButton, &applyButton, &streamHeader,
                                                             &lines[1], &groupHeader, &lines[2], &groups })
        addAndMakeVisible (c);

    for (size_t i = 0; i < streamCombos.size(); ++i)
    {
        addAndMakeVisible (streamLabels[i]);
        addAndMakeVisible (streamCombos[i]);
    }

    addChildComponent (warning);
    setLookAndFeel (alertLookAndFeel.get());
    bindToModel();
    showConsole();

    // What the page shows is read again when the current console moves: a typed value of the console shown
    // before goes with it.
    deviceConnection = console.moved().connect ([this] { showConsole(); });
    refreshConnectionButtons();
}

NDISenderPanel::~NDISenderPanel()
{
    setLookAndFeel (nullptr);
    deviceConnection.disconnect();
    modelConnections.clear();
    fieldConnections.clear();
    typeCombo.removeListener (this);

    for (auto& c : streamCombos)
        c.removeListener (this);
}

QuenlorInfo& NDISenderPanel::model()
{
    return current;
}

void NDISenderPanel::bindToModel()
{
    // The window's current console, bound once: it announces what differs when it moves.
    auto& n = current.ndiSender;
    const auto text = [this] (int field) { return [this, field] (const juce::String& t) { multicastTextChanged (field, t); }; };
    const auto stream = [this] (Stream which) { return [this, which] (auto v) { NdiPageLook::selectValue (streamCombos[(size_t) which], (int) v); }; };

    modelConnections.emplace_back (n.connection.changed.connect ([this] (QuenlorInfo::NDIConnectionType t) { connectionTypeChanged ((int) t); }));
    modelConnections.emplace_back (n.multicastIP.changed.connect (text (0)));
    modelConnections.emplace_back (n.multicastNetmask.changed.connect (text (1)));
    modelConnections.emplace_back (n.multicastTTL.changed.connect (text (2)));
    modelConnections.emplace_back (n.hx.changed.connect (stream (hx)));
    modelConnections.emplace_back (n.videoCodec.changed.connect (stream (videoCodec)));
    modelConnections.emplace_back (n.bitrate.changed.connect (stream (bitrate)));
    modelConnections.emplace_back (n.audioCodec.changed.connect (stream (audioCodec)));
    modelConnections.emplace_back (n.groupNames.changed.connect ([this] (const juce::String& g) { groups.groupsChanged (g); }));
}

void NDISenderPanel::showConsole()
{
    auto& n = current.ndiSender;
    connectionTypeChanged ((int) n.connection.get());
    multicastTextChanged (0, n.multicastIP.get());
    multicastTextChanged (1, n.multicastNetmask.get());
    multicastTextChanged (2, n.multicastTTL.get());
    NdiPageLook::selectValue (streamCombos[hx], (int) n.hx.get());
    NdiPageLook::selectValue (streamCombos[videoCodec], (int) n.videoCodec.get());
    NdiPageLook::selectValue (streamCombos[bitrate], (int) n.bitrate.get());
    NdiPageLook::selectValue (streamCombos[audioCodec], (int) n.audioCodec.get());
    groups.groupsChanged (n.groupNames.get());
}

void NDISenderPanel::connectionTypeChanged (int v)
{
    consoleType = v;
    NdiPageLook::selectValue (typeCombo, v);
    refreshConnectionButtons();
}

void NDISenderPanel::multicastTextChanged (int field, const juce::String& t)
{
    // Addresses are shown as the console's parsed value: 239.255.000.001 as 239.255.0.1, and
    // an empty one as 0.0.0.0.
    if (field == 0)
        consoleAddress = juce::IPAddress (t);
    else if (field == 1)
        consoleNetmask = juce::IPAddress (t);
    else
        consoleTtl = t;

    fields[(size_t) field]->text.set (field == 0 ? consoleAddress.toString() : field == 1 ? consoleNetmask.toString()
                                                                                          : t);
    refreshConnectionButtons();
}

bool NDISenderPanel::fieldsDifferFromConsole() const
{
    return juce::IPAddress (fields[0]->text.get()) != consoleAddress || juce::IPAddress (fields[1]->text.get()) != consoleNetmask
        || fields[2]->text.get() != consoleTtl;
}

void NDISenderPanel::refreshConnectionButtons()
{
    const auto selected = NdiPageLook::selectedValue (typeCombo);
    const bool isMulticast = selected == multicast;

    for (auto& f : fields)
        f->setEnabled (isMulticast);

    const bool allEntered = fields[0]->text.get().isNotEmpty() && fields[1]->text.get().isNotEmpty() && fields[2]->text.get().isNotEmpty();
    const bool differs = selected != consoleType || fieldsDifferFromConsole();
    NdiPageLook::enableLit (applyButton, differs && (selected == tcp || allEntered));

    bool notDefaults = false;

    for (int i = 0; i < 3; ++i)
    {
        const auto typed = fields[(size_t) i]->text.get();
        notDefaults = notDefaults || (i < 2 ? normalizeIPv4 (typed) : typed) != NdiSenderDefaults::text (i);
    }

    NdiPageLook::enableLit (defaultButton, isMulticast && notDefaults);
    warning.setVisible (isMulticast);
}

void NDISenderPanel::applyConnection()
{
    const auto selected = NdiPageLook::selectedValue (typeCombo);

    // TCP uses none of the multicast settings: they are neither checked nor written, so a
    // console that reports none can still be switched to TCP.
    if (selected == tcp)
    {
        model().ndiSender.connection.set ((QuenlorInfo::NDIConnectionType) tcp);
        return;
    }

    const auto refusal = validateMulticastSettings (fields[0]->text.get(), fields[1]->text.get(), fields[2]->text.get());

    if (refusal.isNotEmpty())
    {
        NetworkArtwork::showRefusal (*this, refusal);
        return;
    }

    bool typedDefaults = selected == multicast;

    for (int i = 0; i < 3; ++i)
        typedDefaults = typedDefaults && fields[(size_t) i]->text.get() == NdiSenderDefaults::text (i);

    const auto& n = model().ndiSender;
    const bool consoleDiffers = juce::IPAddress (n.multicastIP.get()) != juce::IPAddress (NdiSenderDefaults::text (0))
                             || juce::IPAddress (n.multicastNetmask.get()) != juce::IPAddress (NdiSenderDefaults::text (1))
                             || n.multicastTTL.get() != NdiSenderDefaults::text (2);

    if (typedDefaults && consoleDiffers)
    {
        juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                          .withIconType (juce::MessageBoxIconType::NoIcon)
                                          .withMessage (juce::translate ("Applying default multicast configuration"))
                                          .withButton (juce::translate ("Cancel"))
                                          .withButton (juce::translate ("Continue"))
                                          .withAssociatedComponent (this),
                                      [safe = juce::Component::SafePointer<NDISenderPanel> (this), selected] (int result) {
                                          if (result == 1 && safe != nullptr)
                                              safe->commitConnection (selected);
                                      });
        return;
    }

    commitConnection (selected);
}

void NDISenderPanel::commitConnection (int type)
{
    auto& n = model().ndiSender;

    if (type >= 0)
        n.connection.set ((QuenlorInfo::NDIConnectionType) type);

    const auto address = juce::IPAddress (fields[0]->text.get()).toString();
    const auto netmask = juce::IPAddress (fields[1]->text.get()).toString();
    const auto ttl = fields[2]->text.get();

    // Multicast sends all three as entered, each once, even those the console holds already;
    // TCP writes only what changed.
    if (type == multicast)
        writeMulticast (address, netmask, ttl);
    else
    {
        n.multicastIP.set (address);
        n.multicastNetmask.set (netmask);
        n.multicastTTL.set (ttl);
    }
}

void NDISenderPanel::writeMulticast (const juce::String& address, const juce::String& netmask, const juce::String& ttl)
{
    // Forced on the console's own model, so that it is sent and every page's name for it
    // announces it; forced on a name, the value would be announced by that name alone.
    auto& n = console.namedInfo().ndiSender;
    n.multicastIP.forceSet (address);
    n.multicastNetmask.forceSet (netmask);
    n.multicastTTL.forceSet (ttl);
}

void NDISenderPanel::applyDefaultMulticast()
{
    writeMulticast (NdiSenderDefaults::text (0), NdiSenderDefaults::text (1), NdiSenderDefaults::text (2));
    model().ndiSender.connection.set ((QuenlorInfo::NDIConnectionType) multicast);
}

void NDISenderPanel::comboBoxChanged (juce::ComboBox* combo)
{
    if (combo == &typeCombo)
    {
        refreshConnectionButtons();
        return;
    }

    const auto v = NdiPageLook::selectedValue (*combo);

    if (v < 0)
        return;

    auto& n = model().ndiSender;

    if (combo == &streamCombos[hx])
        n.hx.set ((QuenlorInfo::NDISenderHxType) v);
    else if (combo == &streamCombos[videoCodec])
        n.videoCodec.set ((QuenlorInfo::NDISenderVideoCodecType) v);
    else if (combo == &streamCombos[bitrate])
        n.bitrate.set ((QuenlorInfo::NDISenderBitrateType) v);
    else if (combo == &streamCombos[audioCodec])
        n.audioCodec.set ((QuenlorInfo::NDISenderAudioCodecType) v);
}

void NDISenderPanel::resized()
{
    const auto w = getWidth();
    const auto field = juce::jmax (0, w - 360);
    const auto x = NdiPageLook::labelWidth + 5;
    int y = 14;

    connectionHeader.setBounds (0, y, w, 25);
    y += 25;
    lines[0].setBounds (0, y, field, 1);
    y += 1 + 20;
    typeLabel.setBounds (0, y, NdiPageLook::labelWidth, 25);
    typeCombo.setBounds (x, y, field, 25);
    y += 25;

    for (auto& f : fields)
    {
        y += 10;
        f->setBounds (0, y, x + field, 25);
        y += 25;
    }

    y += 10;
    applyButton.setBounds (juce::jmax (0, w - 180 - 78), y, 78, 27);
    defaultButton.setBounds (juce::jmax (0, w - 180 - 78 - 15 - 78), y, 78, 27);
    y += 27;
    warning.setBounds (0, y, w, 24);
    y += 24;
    streamHeader.setBounds (0, y, w, 25);
    y += 25;
    lines[1].setBounds (0, y, field, 1);
    y += 1;

    for (size_t i = 0; i < streamCombos.size(); ++i)
    {
        y += 10;
        streamLabels[i].setBounds (0, y, NdiPageLook::labelWidth, 25);
        streamCombos[i].setBounds (x, y, field, 25);
        y += 25;
    }

    y += 20;
    groupHeader.setBounds (0, y, w, 25);
    y += 25;
    lines[2].setBounds (0, y, field, 1);
    y += 1 + 10;
    groups.setBounds (0, y, w, NDIGroupsEditor::height + 2);
}
