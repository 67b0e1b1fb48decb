#pragma once

#include "videoconsole/ui/kit/SettingsDialogs.h"
#include "videoconsole/ui/settings/QuenlorSystemPanel.h"
#include "videoconsole/ui/settings/SystemSubPage.h"

#include <memory>
#include <vector>

class AlertWindowLookAndFeel;

/** The eject button of the storage page: a grey rounded outline around its icon. */
class EjectButton : public juce::Button
{
public:
    explicit EjectButton (std::unique_ptr<juce::Drawable> icon);
    ~EjectButton() override;

    const juce::Drawable* getIcon() const noexcept { return icon.get(); }

    void paintButton (juce::Graphics&, bool, bool) override;

private:
    std::unique_ptr<juce::Drawable> icon;
};

/** The console's two storage media, its media storage (an SD card or internal storage) and
    its USB storage for recordings: one is chosen, its use shown, and it can be erased or
    ejected after a confirmation while the console is neither live nor recording. A
    confirmation acts on the medium it was opened for, and only while that is still there.
    Message thread. */
class QuenlorSystemPanel::StoragePanel : public SystemSubPage,
                                         private juce::Timer
{
public:
    enum class Mode : int
    {
        None = 0,
        Media = 1,
        Usb = 2
    };

    StoragePanel (const VideoConsoleHandle&);
    ~StoragePanel() override;

    Property<Mode> mode { Mode::None };

    juce::TextButton& getMediaButton() noexcept { return mediaButton; }
    juce::TextButton& getUsbButton() noexcept { return usbButton; }
    juce::TextButton& getEraseButton() noexcept { return eraseButton; }
    EjectButton& getEjectButton() noexcept { return ejectButton; }
    juce::Label& getUsageLabel() noexcept { return usageLabel; }
    float getUsedFraction() const noexcept { return usedFraction; }
    /** The confirmation this page has open, or null. */
    juce::AlertWindow* getOpenConfirmation() const { return confirmation.get(); }
    /** Whether a medium came or went less than the settling time ago: the page shows the
        choice and the usage again once it has settled. */
    bool isSettling() const { return isTimerRunning(); }

    /** The card behind the usage, and the bar's colour for a fraction. */
    juce::Rectangle<int> getCardBounds() const;
    static juce::Colour barColour (float usedFraction);

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void deviceChanged (DeviceUID) override;
    void timerCallback() override;
    void updateSources();
    void modeChanged (Mode);
    void updateUsage();
    void updateEraseEject();
    bool hasSdCard() const;
    void confirm (bool erase);
    void act (DeviceUID uid, Mode medium, bool erase);

    juce::Label title, usageLabel;
    juce::TextButton mediaButton, usbButton, eraseButton;
    EjectButton ejectButton;
    std::unique_ptr<AlertWindowLookAndFeel> alertLookAndFeel;
    float usedFraction = 0.0f;
    ConsoleMessageBox confirmation { console.moved() };
    /** Whether the page is shown for a console: only then does a medium's coming or going
        start the settling timer. */
    bool following = false;

    std::vector<sigslot::scoped_connection> modelConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StoragePanel)
};
