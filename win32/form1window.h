#pragma once

#include "layout.h"
#include "messagefont.h"

#include <windows.h>

#include <array>
#include <memory>
#include <string>

namespace zolk::form {
class FindRun;
struct Message;
} // namespace zolk::form

namespace zolk::win32 {

class ProgressWindow;

// The program's one window: the numbers in `a` and `b`, the button `Trouver`,
// and their greatest common divisor in `r`. It draws and forwards events; the
// layout, the messages and the run of a press are the form library's.
class Form1Window
{
public:
    explicit Form1Window(HINSTANCE instance);
    ~Form1Window();
    Form1Window(const Form1Window&) = delete;
    Form1Window& operator=(const Form1Window&) = delete;

    void show(int showCommand);

    // The message loop hands every message here first: the keyboard of a
    // dialog (Tab, Alt+T, Esc), and no input to the window while a press is
    // being worked on. True when the message has been dealt with.
    bool preTranslate(MSG& message);

private:
    template<class Owner>
    friend LRESULT CALLBACK routedWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void onCreate();
    void createControls();
    void layOut(UINT dpi);
    void centreOnWorkArea();
    void onDpiChanged(UINT dpi, const RECT& suggested);
    void onActivate(bool active);
    void onCommand(int id, int code);
    [[nodiscard]] LRESULT defaultButton() const;
    [[nodiscard]] bool isBlockedInput(const MSG& message) const;

    void startFind();
    void showProgress();
    void updateProgress();
    void cancelFind();
    void finishFind();
    void endFind();
    void showResult(const std::wstring& text);
    void showFailure(const form::Message& message);

    HWND m_window = nullptr;
    // In the order the window creates and holds them, as the layout lists them.
    std::array<HWND, form::ControlCount> m_controls {};
    MessageFont m_font;
    // Where the focus was when the window was last left, to give it back.
    HWND m_lastFocus = nullptr;

    // The text of a as read at the press: a result may be that text, exactly.
    std::wstring m_textA;
    std::unique_ptr<form::FindRun> m_run;
    std::unique_ptr<ProgressWindow> m_progress;
};

} // namespace zolk::win32
