#include "videoconsole/model/FrameRateTable.h"

const std::map<int, float>& getFrameRateTable()
{
    static const std::map<int, float> table { { 23, 23.98f }, { 24, 24.0f }, { 25, 25.0f }, { 29, 29.97f }, { 30, 30.0f }, { 50, 50.0f }, { 59, 59.94f }, { 60, 60.0f } };
    return table;
}
