#pragma once

#include "core/DeviceUID.h"
#include "core/Property_Base.h"
#include "engine/session/CurrentWireless.h"
#include "engine/session/WirelessHandle.h"
#include "wireless/WLumo2SettingsBase.h"
#include "wireless/WirelessVolumeButton.h"

#include <memory>
#include <vector>

/** The settings page of the PESKA wireless system: its receiver (kind 7) and a transmitter
    connected by itself (kind 8). Both show the gain assistance ("Tovimo", with a link to the
    help page on the gain modes) and the LEDs; the receiver adds its own microphone ("PESKA
    Mic"), the level and the merged/split output, and one panel for each transmitter heard
    through it. The page is 230 px high once bound to a present device; its container gives
    it its width. A key the session does not hold is written nothing. Message thread. */
class WPeskaSettings : public WLumo2SettingsBase
{
public:
    /** The settings of one transmitter heard through the receiver (a kind 22 or 23 key), by
        its product: the pad (LUMO II transmitters), the gain assistance (PESKA transmitters),
        or the gain assistance and the manual microphone gain (SARN-platform transmitters and
        the Quillet). Switching the assistance off on a transmitter with a gain control brings
        back its last manual gain. With the null key only the dimmed slot badge shows. */
    class TxThruSettings : public juce::Component,
                           private juce::Button::Listener
    {
    public:
        TxThruSettings (WirelessHandle records, bool secondSlot);
        ~TxThruSettings() override;

        Property<DeviceUID> transmitterUid;
        /** Where the information glyph leads: the help page on the gain modes. */
        Property<juce::String> helpPage;

        static constexpr int width = 152;
        static constexpr int height = 126;

        /** The gain-assistance button's text and icon for a mode (the page's button too). */
        static void showGainAssistMode (SettingsButton& button, WirelessDeviceTypes::GainAssistMode mode);
        /** The pad button's state and text for a pad setting (0: the pad is on). */
        static void showPad (SettingsButton& button, juce::uint8 padSetting);

        void mouseDown (const juce::MouseEvent&) override;
        void lookAndFeelChanged() override;
        void resized() override;

        // The parts tests look at.
        SettingsButton& getTovimoButton() noexcept { return tovimoButton; }
        SettingsButton& getPadButton() noexcept { return padButton; }
        WirelessVolumeButton& getMicGain() noexcept { return micGain; }
        juce::TextEditor& getTovimoLabel() noexcept { return tovimoLabel; }
        juce::TextEditor& getPadLabel() noexcept { return padLabel; }
        juce::TextEditor& getMicGainLabel() noexcept { return micGainLabel; }
        juce::Drawable& getBadge() noexcept { return *txBadge; }
        juce::Drawable& getInfoIcon() noexcept { return *infoIcon; }

    private:
        void showTransmitter();
        void showProductCode (juce::uint16 code);
        void followGainAssistMode (WirelessDeviceTypes::GainAssistMode mode);
        void writeMicGain (int gain);
        void buttonClicked (juce::Button*) override;

        WirelessHandle records;
        /** The transmitter transmitterUid names. */
        CurrentWireless transmitter { records, transmitterUid };
        std::unique_ptr<juce::Drawable> txBadge, infoIcon;
        juce::TextEditor tovimoLabel, padLabel, micGainLabel;
        SettingsButton tovimoButton, padButton;
        WirelessVolumeButton micGain { "dB", 0, 30 };

        std::vector<sigslot::scoped_connection> connections;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TxThruSettings)
    };

    WPeskaSettings (WirelessHandle records, sigslot::signal_st<>& wirelessDiagnosticsRequested, Property<DeviceUID>& powerTarget,
                    Property<bool>& pagesAccessible);
    ~WPeskaSettings() override;

    static constexpr int headerStripHeight = 137;
    static constexpr int pageHeight = 230;

    /** Where the information glyphs lead (the page's and its panels'): the help page on the
        gain modes. An address the launcher refuses opens nothing. */
    Property<juce::String> helpPage;

    /** Gives the panels the transmitters heard through the receiver now; a panel whose slot
        holds the same transmitter keeps its binding. */
    void refreshTransmitterPanels();

    void mouseDown (const juce::MouseEvent&) override;
    void lookAndFeelChanged() override;
    void resized() override;
    void buttonClicked (juce::Button*) override;

    // The parts tests look at.
    SettingsButton& getTovimoButton() noexcept { return *tovimoButton; }
    SettingsButton& getPeskaMicButton() noexcept { return *peskaMicButton; }
    juce::TextEditor& getOutputModeLabel() noexcept { return outputModeLabel; }
    TxThruSettings& getTransmitterPanel (int n) noexcept { return n == 0 ? *tx1Panel : *tx2Panel; }
    juce::Drawable& getRxBadge() noexcept { return *rxBadge; }
    juce::Drawable& getTxBadge() noexcept { return *txBadge; }
    juce::Drawable& getOutputIcon() noexcept { return *outputIcon; }
    juce::Drawable& getInfoIcon() noexcept { return *infoIcon; }

private:
    void showPeskaDevice();
    void showReceiverMic (juce::uint8 on);
    void showOutputModeAvailable (bool available);

    std::unique_ptr<juce::Drawable> rxBadge, txBadge, outputIcon, infoIcon;
    juce::TextEditor peskaMicLabel, tovimoLabel;
    std::unique_ptr<SettingsButton> peskaMicButton, tovimoButton;
    std::unique_ptr<TxThruSettings> tx1Panel, tx2Panel;

    std::vector<sigslot::scoped_connection> connections;
    sigslot::scoped_connection deviceListConnection, pageMoved, helpPageConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (WPeskaSettings)
};
