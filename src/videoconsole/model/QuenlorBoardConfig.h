#pragma once

// Two value types of the video console that the session's records hold before the video
// console model needs them. The numbers are the console's own codes; only the values named
// here mean something to the application. The board configuration record and its table grow
// here when the pages that read them come.

/** How a video console is reached; 2 means over USB. */
enum QuenlorTransportType : int
{
    quenlorTransportUsb = 2
};

/** The console's board configuration; for now only its board variant. */
struct QuenlorBoardConfig
{
    /** The console's board variant. */
    enum Model : int
    {};
};
