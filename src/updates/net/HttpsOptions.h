#pragma once

#include <juce_core/juce_core.h>

/** How every update fetch reaches the maker's server: HTTPS only (redirects included),
    certificates always verified, and only a 200 answer counts as a body. A body counts as
    whole only when its end is known: its declared length was reached, its chunked encoding
    ended, or (for a body that ends with the connection) TLS closed with close-notify. Kept
    apart from the fetch, so that what holds these options includes nothing of it. */
struct HttpsOptions
{
    /** PEM file of the certificate authorities to trust; empty: the system's. */
    juce::String caBundle;
    int connectTimeoutMs = 1000;
    /** Limit for the whole transfer; 0: none (the caller's watchdog decides). */
    int timeoutMs = 0;
    int maxRedirects = 5;
};
