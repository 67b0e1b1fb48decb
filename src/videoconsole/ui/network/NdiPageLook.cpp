#include "videoconsole/ui/network/NdiPageLook.h"

#include "ui/toolkit/fonts/FontFactory.h"
#include "ui/toolkit/lookandfeel/CorvaneStyles.h"

namespace NdiPageLook
{
    void styleHeader (juce::Label& l, const juce::String& text)
    {
        l.setText (text, juce::dontSendNotification);
        l.setFont (getFontWithPointHeight (15.0f, false));
        l.setJustificationType (juce::Justification::centredLeft);
    }

    void styleLabel (juce::Label& l, const juce::String& text)
    {
        styleHeader (l, text);
    }

    void styleCombo (juce::ComboBox& c, std::initializer_list<std::pair<const char*, int>> items)
    {
        c.setComponentID (CorvaneStyles::quenlorStyle);
        c.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0xff283237u));

        for (const auto& [text, value] : items)
            c.addItem (text, value + 1);
    }

    void styleWarning (juce::Label& l)
    {
        l.setText (juce::translate ("Multicast should only be enabled if the network router supports Multicast operation"),
                   juce::dontSendNotification);
        l.setFont (getFontWithPointHeight (11.42f, false));
        l.setColour (juce::Label::textColourId, juce::Colour (0xfff4c10du));
        l.setJustificationType (juce::Justification::centredLeft);
    }

    void styleButton (juce::TextButton& b, const juce::String& text)
    {
        b.setButtonText (text);
        b.getProperties().set (CorvaneStyles::fontSizeKey, 15.0);
        b.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff308fffu));
    }

    void selectValue (juce::ComboBox& c, int value)
    {
        if (c.indexOfItemId (value + 1) >= 0)
            c.setSelectedId (value + 1, juce::sendNotificationAsync);
        else
            c.setSelectedId (0, juce::sendNotificationAsync);
    }

    int selectedValue (const juce::ComboBox& c)
    {
        const auto id = c.getSelectedId();
        return id > 0 && c.indexOfItemId (id) >= 0 ? id - 1 : -1;
    }

    void enableLit (juce::Button& b, bool enabled)
    {
        b.setEnabled (enabled);
        b.setToggleState (enabled, juce::dontSendNotification);
    }
}
