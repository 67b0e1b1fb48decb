#include "devices/CommsTargeteable.h"

#include <gtest/gtest.h>

namespace
{
    struct ModelWithKnownId : public CommsTargeteable
    {
        ModelWithKnownId (HidDevices* devices, int id) : CommsTargeteable (devices, id) {}
    };

    struct ModelAttachedLater : public CommsTargeteable
    {
        ModelAttachedLater() : CommsTargeteable (nullptr)
        {
            deviceId.changed.connect ([this] (int id) { attachedTo.push_back (id); });
        }

        std::vector<int> attachedTo;
    };
}

TEST (CommsTargeteable, AModelGivenItsIdReportsItWithoutNotifying)
{
    ModelWithKnownId model (nullptr, 1234);
    int notifications = 0;
    model.deviceId.changed.connect ([&] (int) { ++notifications; });

    EXPECT_EQ (model.deviceId.get(), 1234);
    EXPECT_EQ (notifications, 0);
}

TEST (CommsTargeteable, AModelAttachedLaterIsToldOnceOfItsId)
{
    ModelAttachedLater model;
    EXPECT_EQ (model.deviceId.get(), -1);
    EXPECT_EQ (model.hidDevices, nullptr);

    model.deviceId.set (77);
    model.deviceId.set (77);

    EXPECT_EQ (model.attachedTo, std::vector<int> { 77 });
}
