#pragma once

// cereal's JSON archives, with one change to how they read numbers.
//
// cereal asks RapidJSON for its full-precision decimal reader by default. In RapidJSON 1.1 that
// reader crashes on some numbers a damaged or hand-edited file can hold (a long significand with
// a large negative exponent, or a zero significand with an exponent). Our JSON files hold only
// integers and texts, which the ordinary reader reads exactly, so that is the one we use.
//
// Include this before anything else that includes RapidJSON: the flags are fixed by the first
// include. cereal also makes RapidJSON's assertions throw, which is how malformed input is caught.
#ifndef RAPIDJSON_PARSE_DEFAULT_FLAGS
#define RAPIDJSON_PARSE_DEFAULT_FLAGS kParseNanAndInfFlag
#endif

#include <cereal/archives/json.hpp>
