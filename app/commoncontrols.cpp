/*
 * Outside Windows, InitCommonControls does nothing and returns 0.
 */
#include "commoncontrols.h"

#ifndef _WIN32
std::int32_t InitCommonControls() noexcept
{
    return 0;
}
#endif
