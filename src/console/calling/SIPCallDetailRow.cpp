#include "console/calling/SIPCallDetailRow.h"

#include "console/calling/SIPCallOptions.h"
#include "engine/groups/CallingGroups.h"

namespace SIPUtils
{
    CallDetailRow::CallDetailRow()
    {
        auto showText = [] (CallDetailButton& button, const juce::String& text) {
            if (button.getText() != text)
                button.setText (text);
        };

        connections.emplace_back (transport.changed.connect ([this, showText] (int t) { showText (transportButton, sipTransportToString (t, true)); }));
        connections.emplace_back (bitrate.changed.connect ([this, showText] (int b) { showText (bitrateButton, bitrateToString (b, true)); }));
        connections.emplace_back (codec.changed.connect ([this, showText] (int c) {
            showText (codecButton, codecToString (c, true));

            if (c < 0 || c >= numCodecs)
                return;

            const auto opus = c == defaultCodec;
            bitrate.set (opus ? defaultBitrate : fixedBitrate);
            bitrateButton.setEnabled (opus);
            bitrateButton.setAlpha (opus ? 1.0f : 0.4f);
        }));

        transportButton.setText (sipTransportToString (transport.get(), true));
        codecButton.setText (codecToString (codec.get(), true));
        bitrateButton.setText (bitrateToString (bitrate.get(), true));

        transportButton.onClick = [this] { openMenu (Detail::transport); };
        codecButton.onClick = [this] { openMenu (Detail::codec); };
        bitrateButton.onClick = [this] { openMenu (Detail::bitrate); };
    }

    CallDetailRow::~CallDetailRow() = default;

    CallDetailButton& CallDetailRow::getButton (Detail detail) noexcept
    {
        switch (detail)
        {
            case Detail::transport: return transportButton;
            case Detail::codec: return codecButton;
            case Detail::bitrate: break;
        }

        return bitrateButton;
    }

    void CallDetailRow::openMenu (Detail detail)
    {
        menu = juce::PopupMenu();

        // The answer may come after the page is gone: it is dropped then.
        auto answer = [row = this, button = juce::Component::SafePointer<CallDetailButton> (&getButton (detail)), detail] (int id) {
            if (button != nullptr)
                row->menuChosen (detail, id);
        };

        switch (detail)
        {
            case Detail::transport: showTransportMenu (menu, transport.get(), std::move (answer)); break;
            case Detail::codec: showCodecMenu (menu, codec.get(), std::move (answer)); break;
            case Detail::bitrate: showBitrateMenu (menu, bitrate.get(), std::move (answer)); break;
        }
    }

    void CallDetailRow::menuChosen (Detail detail, int itemId)
    {
        const auto count = detail == Detail::transport ? numTransports : detail == Detail::codec ? numCodecs
                                                                                                 : numBitrates;

        if (itemId <= 0 || itemId > count)
            return;

        switch (detail)
        {
            case Detail::transport: transport.set (itemId - 1); break;
            case Detail::codec: codec.set (itemId - 1); break;
            case Detail::bitrate: bitrate.set (itemId - 1); break;
        }
    }

    void CallDetailRow::layOut (juce::Rectangle<int> row)
    {
        const auto third = juce::jmax (0, (row.getWidth() - 20) / 3);
        transportButton.setBounds (row.removeFromLeft (third));
        row.removeFromLeft (10);
        codecButton.setBounds (row.removeFromLeft (third));
        row.removeFromLeft (10);
        bitrateButton.setBounds (row);
    }
}
