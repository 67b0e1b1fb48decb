#include "videoconsole/ui/settings/SystemSubPage.h"

SystemSubPage::SystemSubPage (const VideoConsoleHandle& s) : console (s), deviceUID (s.followed())
{
    setVisible (false);
    shownConnection = shown.changed.connect ([this] (bool v) { shownChanged (v); });
}

SystemSubPage::~SystemSubPage() = default;

void SystemSubPage::stopFollowing()
{
    shownConnection.disconnect();

    if (identityConnection.connected())
    {
        identityConnection.disconnect();
        deviceChanged (noDeviceUID);
    }

    setVisible (false);
}

void SystemSubPage::shownChanged (bool isShown)
{
    identityConnection.disconnect();
    auto uid = noDeviceUID;

    if (isShown)
    {
        identityConnection = deviceUID.changed.connect ([this] (DeviceUID u) { deviceChanged (u); });
        uid = deviceUID.get();
    }

    deviceChanged (uid);
    setVisible (isShown);
}

//==============================================================================
PageMessageBox::~PageMessageBox()
{
    dismiss();
}

void PageMessageBox::show (juce::Component& associated, const juce::String& message, const juce::StringArray& buttons,
                           std::function<void (int)> onResult)
{
    dismiss();

    auto options = juce::MessageBoxOptions().withIconType (juce::MessageBoxIconType::NoIcon).withMessage (message).withAssociatedComponent (&associated);

    for (const auto& b : buttons)
        options = options.withButton (b);

    auto* manager = juce::ModalComponentManager::getInstance();
    const auto before = manager->getNumModalComponents();
    juce::AlertWindow::showAsync (options, [onResult = std::move (onResult)] (int result) {
        if (onResult != nullptr)
            onResult (result);
    });

    // On the message thread the box is made and goes modal before showAsync returns: it is
    // the topmost modal component now.
    if (manager->getNumModalComponents() > before)
        box = dynamic_cast<juce::AlertWindow*> (manager->getModalComponent (0));
}

void PageMessageBox::dismiss()
{
    if (auto* b = box.getComponent())
    {
        box = nullptr;
        b->exitModalState (0);
    }
}
