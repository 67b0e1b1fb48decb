#pragma once

#include <cstdint>

/** What each USB product id is called, in the one table the device registry and the pages
    read. Each place that names a product spells it its own way ("Bensa-100" where the HID
    registry and the console's setup page show it, "Bensa 100" on the video console's
    hosting panel), so a row carries a column for each, empty where that place does not know
    the product. */
namespace UsbProductNames
{
    struct Row
    {
        std::uint16_t productId;
        /** The HID registry's model name (of the maker's vendor id, but for 0x3D, the second
            vendor's only product: the maker's 0x3D is the KV5 Digital's second interface). */
        const char* registry;
        /** What the console's setup page shows for the device on its second USB port. */
        const char* console;
        /** What the video console's USB hosting panel shows for a hosted device. */
        const char* videoConsole;
    };

    inline constexpr const char* none = nullptr;

    // clang-format off
    inline constexpr Row rows[] {
        { 0x03, "KV-USB",                 none,                     none },
        { 0x08, "Marlet",                 none,                     none },
        { 0x0A, "YD-1",                   none,                     "YD 1" },
        { 0x15, "KV-USB Mini",            "KV-USB Mini",            "KV-USB Mini" },
        { 0x1A, "Clipra KVG",             "Clipra KVG",             "Clipra KVG" },
        { 0x1C, "Clipra LUMO II",         "Clipra LUMO II",         "Clipra LUMO II" },
        { 0x1E, "Wireless LUMO II",       none,                     none },
        { 0x1F, "Wireless LUMO II",       none,                     none },
        { 0x22, "Clipra Peska-C",         none,                     none },
        { 0x23, "YD-Micro",               none,                     "YD Micro" },
        { 0x26, none,                     none,                     "Velmaro TARSEN II" },
        { 0x29, "Wireless LUMO II",       none,                     none },
        { 0x2A, "Wireless LUMO II",       "Wireless LUMO II",       "Wireless LUMO II" },
        { 0x2D, "Wireless LUMO II",       none,                     none },
        { 0x2E, "Wireless LUMO II",       none,                     "Wireless LUMO II" },
        { 0x30, "Velmaro Tarsen II",      none,                     none },
        { 0x33, "Bensa-100",              "Bensa-100",              "Bensa 100" },
        { 0x35, "KV-USB+",                "KV-USB+",                "KV-USB+" },
        { 0x37, "Velmaro Tarsen II",      none,                     none },
        { 0x38, "Plektra",                none,                     "PLEKTRA" },
        { 0x39, none,                     none,                     "PLEKTRA" },
        { 0x3A, "Crell-50",               none,                     none },
        { 0x3C, "KV5 Digital",            none,                     none },
        { 0x3D, "TORVEN TX",              none,                     none },
        { 0x3E, "Korrin-50",              "Korrin-50",              "Korrin 50" },
        { 0x44, "Wireless PESKA",         none,                     none },
        { 0x46, "Wireless PESKA",         "Wireless PESKA",         "Wireless PESKA" },
        { 0x4A, "Talvo USB",              "Talvo USB",              "Talvo USB" },
        { 0x4C, "KV1 5th Gen",            none,                     none },
        { 0x4E, none,                     none,                     "Velmaro BRISA" },
        { 0x4F, "Velmaro BRISA",          none,                     none },
        { 0x50, "Velmaro BRISA",          none,                     none },
        { 0x54, "KV1 5th Gen",            "KV1 5th Gen",            "KV1 5th Gen" },
        { 0x55, "Plektra",                none,                     none },
        { 0x56, "Wireless SARN",          none,                     none },
        { 0x58, "Wireless SARN",          "Wireless SARN",          "Wireless SARN" },
        { 0x5A, "Dockett (SARN)",         none,                     none },
        { 0x5F, "Wireless LUMO",          none,                     none },
        { 0x61, "Wireless LUMO",          "Wireless LUMO",          "Wireless LUMO" },
        { 0x63, "Quillet",                none,                     none },
        { 0x65, "ZORV Hub",               none,                     none },
        { 0x69, "Wireless Dravik",        none,                     none },
        { 0x6A, "Wireless Dravik",        "Wireless DRAVIK",        "Wireless DRAVIK" },
        { 0x6E, "ZORVLink II",            none,                     none },
        { 0x70, "ZORVLink II",            "ZORVLink II",            "ZORVLink II" },
        { 0x72, "Velmaro Tarsen II",      none,                     none },
        { 0x73, "Velmaro BRISA",          none,                     none },
        { 0x78, "Velmaro Tarsen II",      none,                     none },
        { 0x79, "Velmaro BRISA",          none,                     none },
        { 0x7A, "Dockett+",               none,                     none },
        { 0x7D, "Wireless DRAVIK CAMERA", "Wireless DRAVIK CAMERA", "Wireless DRAVIK CAMERA" },
        { 0x80, none,                     none,                     "HDMI to USB-C" },
        { 0x81, "Wireless DRAVIK CAMERA", none,                     "Wireless DRAVIK CAMERA" },
    };
    // clang-format on

    /** A place's name of a product id (Row::registry, Row::console or Row::videoConsole), or
        null when that place does not know it. The rows are searched by value, with no pointer
        to a row: a compiler checking for undefined behaviour cannot compare such a pointer
        with null at compile time, where the tables' consistency checks call this. */
    constexpr const char* nameOf (int productId, const char* Row::*place) noexcept
    {
        for (const auto& row : rows)
            if (row.productId == productId)
                return row.*place;

        return nullptr;
    }
}
