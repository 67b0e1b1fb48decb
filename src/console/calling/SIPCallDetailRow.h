#pragma once

#include "console/calling/SIPCallButtons.h"
#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <vector>

namespace SIPUtils
{
    /** The transport, codec and bit-rate choice of a SIP call, as the call-by-address page and
        the phone-book entry page show it: three values (indices of the call option tables),
        three buttons that show their labels and open their menus, and the rule that every
        codec but Opus runs at a fixed 64 kbit/s with the bit-rate button disabled. The owner
        adds the buttons to itself and lays them out with layOut. Message thread. */
    class CallDetailRow
    {
    public:
        enum class Detail
        {
            transport,
            codec,
            bitrate
        };

        static constexpr int defaultTransport = 1;   // UDP
        static constexpr int defaultCodec = 0;       // Opus
        static constexpr int defaultBitrate = 4;     // 128 kbit/s
        static constexpr int fixedBitrate = 3;       // 64 kbit/s, for every codec but Opus

        CallDetailRow();
        ~CallDetailRow();

        Property<int> transport { defaultTransport };
        Property<int> codec { defaultCodec };
        Property<int> bitrate { defaultBitrate };

        CallDetailButton& getButton (Detail detail) noexcept;
        std::array<CallDetailButton*, 3> getButtons() noexcept { return { &transportButton, &codecButton, &bitrateButton }; }

        /** Opens the detail's menu with its value ticked; the menu's answer goes to menuChosen. */
        void openMenu (Detail detail);
        /** A menu's answer: item id n makes the value n - 1; 0 or less (dismissed) changes nothing. */
        void menuChosen (Detail detail, int itemId);

        /** Transport and codec a third of the row less the gaps each, 10 px apart, the bit
            rate in the rest. */
        void layOut (juce::Rectangle<int> row);

    private:
        CallDetailButton transportButton, codecButton, bitrateButton;
        juce::PopupMenu menu;
        std::vector<sigslot::scoped_connection> connections;

        JUCE_DECLARE_NON_COPYABLE (CallDetailRow)
    };
}
