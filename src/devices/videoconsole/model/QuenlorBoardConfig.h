#pragma once

#include <vector>

// Two value types of the video console that the session's records hold before the video
// console model needs them, and what each board variant offers. The numbers are the console's
// own codes; only the values named here mean something to the application.

/** How a video console is reached; 2 means over USB. */
enum QuenlorTransportType : int
{
    quenlorTransportUsb = 2
};

/** What one board variant of the console offers; the pages adapt themselves to it. */
struct QuenlorBoardConfig
{
    /** The console's board variant: 0 the full console, 1 and 2 the smaller ones. */
    enum Model : int
    {};

    /** Scene pads the pads panel shows (it holds 7 and hides the rest). */
    int sceneCount = 7;
    /** Camera inputs: input pads shown (of 6) and entries of the input menu. */
    int inputCount = 6;
    /** The output mix selector offers "MONITOR" only when set. */
    bool hasMonitorOutput = true;
    /** The video input numbers offered, in menu order (-1 for none); the output mix selector
        offers "USB 5" only when 7 is among them. */
    std::vector<int> videoInputIds { -1, 0, 1, 2, 3, 6, 7, 8, 9, 10, 11 };
    /** "HDMI B" is offered only from 2. */
    int hdmiOutputCount = 2;
    /** Media storage is an SD card ("SD Card" on the storage page). */
    bool hasSdCard = true;
};

/** What the board variant offers, as a copy; a variant the table does not know gets the full
    console's (variant 0). */
QuenlorBoardConfig getVideoSourceIdTable (QuenlorBoardConfig::Model model);
