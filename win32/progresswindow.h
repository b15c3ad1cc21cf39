#pragma once

#include "press.h"

#include <windows.h>

#include <functional>

namespace zolk::win32 {

class Annotations;

// Shows that a press is being worked on, with a button to stop it: the line
// of text, the bar with its figure beside it, and the cancel button, with
// the form library's texts; placed as the form library says, clear of the
// owner's title bar.
class ProgressWindow
{
public:
    // `cancel` is called when the user asks to stop: the cancel button, Esc
    // or the close button. The window stays until it is destroyed.
    ProgressWindow(HWND owner, HFONT font, Annotations& annotations, std::function<void()> cancel);
    ~ProgressWindow();
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    // The keyboard of a dialog for this window; true when `message` was its.
    bool preTranslate(MSG& message);

    // Without steps, the bar only shows that work goes on.
    void setProgress(const form::ProgressState& state);

private:
    template<class Owner>
    friend LRESULT CALLBACK routedWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void createControls(HFONT font);
    void placeControls(HWND owner);

    HWND m_window = nullptr;
    HWND m_label = nullptr;
    HWND m_bar = nullptr;
    HWND m_percent = nullptr;
    HWND m_cancelButton = nullptr;
    bool m_marquee = true;
    Annotations& m_annotations;
    std::function<void()> m_cancel;
};

} // namespace zolk::win32
