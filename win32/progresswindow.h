#pragma once

#include <windows.h>

#include <functional>
#include <optional>

namespace zolk::win32 {

// Shows that a press is being worked on, with a button to stop it: "Calcul en
// cours…", a bar, and "Annuler". It sits just below its owner, so that the
// owner's title bar stays in sight.
class ProgressWindow
{
public:
    // `cancel` is called when the user asks to stop: Annuler, Esc or the
    // close button. The window stays until it is destroyed.
    ProgressWindow(HWND owner, HFONT font, std::function<void()> cancel);
    ~ProgressWindow();
    ProgressWindow(const ProgressWindow&) = delete;
    ProgressWindow& operator=(const ProgressWindow&) = delete;

    // The keyboard of a dialog for this window; true when `message` was its.
    bool preTranslate(MSG& message);

    // From 0 to 1, or nothing while the length of the run is unknown: the bar
    // then just shows that work goes on.
    void setFraction(std::optional<double> fraction);

private:
    template<class Owner>
    friend LRESULT CALLBACK routedWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void createControls(HFONT font);
    void layOut(HWND owner);

    HWND m_window = nullptr;
    HWND m_label = nullptr;
    HWND m_bar = nullptr;
    HWND m_cancelButton = nullptr;
    bool m_marquee = true;
    std::function<void()> m_cancel;
};

} // namespace zolk::win32
