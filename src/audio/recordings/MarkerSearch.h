#pragma once

/** What the recordings pages' previous and next buttons step through. */
enum class MarkerSearch
{
    /** The user's markers and the start marker. */
    markers = 0,
    /** The starts of dropout ranges. */
    dropouts = 1
};
