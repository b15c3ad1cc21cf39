/*
 * Makes the window, shows it and runs the message loop until WM_QUIT, letting the form take input
 * first.
 */
#include "form1.h"

#include <windows.h>

#include <exception>

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR /*commandLine*/, int showCommand)
{
    try {
        zolk::win32::Form1 form(instance);
        form.show(showCommand);
        MSG message {};
        while (GetMessageW(&message, nullptr, 0, 0) > 0) {
            // Messages the form has dealt with are neither translated nor dispatched.
            if (form.filterInput(message))
                continue;
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        // WM_QUIT's wParam is the exit code.
        return static_cast<int>(message.wParam);
    } catch (const std::exception&) {
        return 1; // the window could not be made
    }
}
