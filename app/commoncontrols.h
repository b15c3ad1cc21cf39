// The common-controls initialisation that the window makes once at start.
// On Windows it is the system's own entry point in comctl32; elsewhere there
// are no common controls to register and a stand-in of ours answers 0.
// Nothing in the program depends on its result.
#pragma once

#include <cstdint>

#ifdef _WIN32
extern "C" __declspec(dllimport) std::int32_t __stdcall InitCommonControls();
#else
std::int32_t InitCommonControls() noexcept;
#endif
