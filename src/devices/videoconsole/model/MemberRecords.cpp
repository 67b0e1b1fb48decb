#include "devices/videoconsole/model/MemberRecords.h"

namespace QuenlorTypes
{
    //==============================================================================
    std::array<Property<OutputMixSelection>, 13> AudioSettings::outputMixSelectionDefaults()
    {
        std::array<Property<OutputMixSelection>, 13> selections {};

        // Output mixes 5, 7 and 8 start selected.
        for (const size_t i : { 4, 6, 7 })
            selections[i].value = OutputMixSelection (1);

        return selections;
    }

    AudioSettings& AudioSettings::operator= (const AudioSettings& o)
    {
        RecordMembers::copy (*this, o);
        return *this;
    }

    //==============================================================================
    NDISenderInfo::NDISenderInfo() : hold (std::make_shared<HoldableOnChange>())
    {
        connectToHold (*hold, connection);
        connectToHold (*hold, multicastIP);
        connectToHold (*hold, multicastNetmask);
        connectToHold (*hold, multicastTTL);
    }

    NDISenderInfo::NDISenderInfo (const NDISenderInfo& other) : NDISenderInfo()
    {
        *this = other;
    }

    NDISenderInfo& NDISenderInfo::operator= (const NDISenderInfo& o)
    {
        RecordMembers::copy (outputMembers (*this), outputMembers (o));

        const auto scope = hold->hold();
        RecordMembers::copy (heldMembers (*this), heldMembers (o));
        return *this;
    }

    //==============================================================================
    NDIGeneralInfo& NDIGeneralInfo::operator= (const NDIGeneralInfo& o)
    {
        RecordMembers::copy (*this, o);
        return *this;
    }
}
