#pragma once

#include "accessibility.h"
#include "failuremessage.h"
#include "keys.h"
#include "layout.h"
#include "messagefont.h"
#include "press.h"

#include <windows.h>

#include <array>
#include <memory>
#include <string>

namespace zolk::win32 {

class FieldTip;
class ProgressWindow;

// The program's one window: the numbers in `a` and `b`, the button `Trouver`,
// and their greatest common divisor in `r`. It draws what the press tells it
// and forwards its events to the press; the layout, the texts and the rules
// are the form library's.
class Form1 : private form::PressView
{
public:
    // `startRun` starts the run of a press; tests give their own.
    explicit Form1(HINSTANCE instance, form::StartRun startRun = form::FindRun::start);
    ~Form1() override;
    Form1(const Form1&) = delete;
    Form1& operator=(const Form1&) = delete;

    // Shows the window for the first time.
    void show(int showCommand);

    [[nodiscard]] HWND handle() const noexcept { return m_window; }
    [[nodiscard]] HWND controlWindow(form::ControlIndex index) const { return m_controls.at(index); }
    // The control a screen reader speaks when a new result shows.
    [[nodiscard]] HWND announcer() const noexcept { return m_announcer; }

    // The message loop hands every message here first: the keys' table, and
    // the keyboard of a dialog (Tab, the progress window's Esc). True when
    // the message has been dealt with.
    bool filterInput(MSG& message);

private:
    template<class Owner>
    friend LRESULT CALLBACK routedWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) noexcept;
    LRESULT onMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void onCreate();
    void createControls();
    void placeControls(UINT dpi);
    void placeOnScreen();
    void onDpiChanged(UINT dpi, const RECT& suggested);
    void onActivate(bool active);
    void onCommand(int id, int code);
    bool onSetCursor(LPARAM lParam) const;
    void onDestroy();
    void startPress();
    [[nodiscard]] form::UserInput toUserInput(const MSG& message) const;
    [[nodiscard]] bool fits(HWND field, const std::wstring& text) const;

    // What the press asks of the window.
    void postRunDone() override;
    void scheduleTick(std::chrono::milliseconds delay) override;
    void cancelTick() override;
    void setBusy(bool busy) override;
    void pressTrouver() override;
    void keepTextOfA() override;
    void showProgress() override;
    void setProgress(const form::ProgressState& state) override;
    void hideProgress() override;
    void showResult(const form::NewResult& result) override;
    void clearResultTip() override;
    void showMessage(const form::Message& message) override;
    void closeMessage() override;
    void focusField(form::ControlIndex field) override;

    HWND m_window = nullptr;
    // In the order the window creates and holds them, as the layout lists them.
    std::array<HWND, form::ControlCount> m_controls {};
    // Not drawn: holds what a screen reader says of a new result.
    HWND m_announcer = nullptr;
    MessageFont m_font;
    // Where the focus was when the window was last left, to give it back.
    HWND m_lastFocus = nullptr;
    Annotations m_annotations;
    FailureMessage m_failureMessage { m_annotations };
    std::unique_ptr<FieldTip> m_resultTip;
    // r's text is being set by the window, not edited by the user.
    bool m_settingResult = false;
    bool m_busy = false;

    // The text of a as read at the press: a result may be that text, exactly.
    std::wstring m_textOfA;
    std::unique_ptr<ProgressWindow> m_progressWindow;
    // Last, so that it goes first: a run still going calls back into the window.
    form::Press m_press;
};

} // namespace zolk::win32
