#include "devices/videoconsole/model/QuenlorBoardConfig.h"

QuenlorBoardConfig getVideoSourceIdTable (QuenlorBoardConfig::Model model)
{
    // The two smaller variants share one profile: fewer scenes and inputs, no monitor output,
    // no HDMI 4 or USB 5 input, one HDMI output and internal storage.
    static const QuenlorBoardConfig full;
    static const QuenlorBoardConfig smallBoard { 5, 4, false, { -1, 0, 1, 2, 6, 8, 9, 10, 11 }, 1, false };

    switch ((int) model)
    {
        case 1:
        case 2: return smallBoard;
        default: return full;
    }
}
