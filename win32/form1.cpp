#include "form1.h"

#include "fieldtip.h"
#include "geometry.h"
#include "placement.h"
#include "progresswindow.h"
#include "text.h"
#include "windowproc.h"

#include <commctrl.h>

#include <algorithm>

namespace zolk::win32 {
namespace {

constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX; // fixed size, no maximise box
constexpr DWORD kExStyle = 0;
constexpr int kFirstControlId = 100; // clear of IDOK and IDCANCEL, which the dialog keys send
constexpr UINT kRunDone = WM_APP + 1;
constexpr UINT_PTR kPressTimer = 1; // the one tick the press asks for

int controlId(std::size_t index)
{
    return kFirstControlId + static_cast<int>(index);
}

struct ControlClass {
    const wchar_t* name;
    DWORD style;
    DWORD exStyle;
};

ControlClass controlClass(form::ControlKind kind)
{
    switch (kind) {
    case form::ControlKind::TextField:
        return { L"EDIT", WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE };
    case form::ControlKind::PushButton:
        // A plain push button: neither the default button (Enter) nor the cancel button (Esc).
        return { L"BUTTON", WS_TABSTOP | BS_PUSHBUTTON, 0 };
    case form::ControlKind::Label:
        return { L"STATIC", SS_LEFT | SS_NOPREFIX, 0 };
    }
    return {};
}

HWND createControl(HWND parent, std::size_t index)
{
    const form::ControlSpec& spec = form::kControls.at(index);
    const ControlClass type = controlClass(spec.kind);
    HWND control = createChild(parent, type.name, toUtf16(spec.text).c_str(), type.style, type.exStyle,
                               controlId(index), nullptr);
    if (spec.kind == form::ControlKind::TextField)
        SendMessageW(control, EM_SETLIMITTEXT, 0, 0); // the fields set no limit of their own
    return control;
}

// What a control needs to show its initial text whole, in pixels. The
// initial text, not the current one: a long paste must not grow the window.
form::PixelSize neededSize(HWND control, const form::ControlSpec& spec, UINT dpi)
{
    switch (spec.kind) {
    case form::ControlKind::TextField: {
        const form::PixelSize text = textExtent(control, toUtf16(spec.text));
        const auto margins = static_cast<DWORD>(SendMessageW(control, EM_GETMARGINS, 0, 0));
        const int edgeX = GetSystemMetricsForDpi(SM_CXEDGE, dpi);
        const int edgeY = GetSystemMetricsForDpi(SM_CYEDGE, dpi);
        // One pixel more for the caret after the last character.
        return { text.width + LOWORD(margins) + HIWORD(margins) + 2 * edgeX + 1, text.height + 2 * edgeY };
    }
    case form::ControlKind::PushButton:
        return idealButtonSize(control);
    case form::ControlKind::Label:
        return textExtent(control, toUtf16(spec.text));
    }
    return {};
}

// The access key is taken as the character Alt+T types, as the dialog
// manager takes it: the key itself has gone its native way by then, so that
// letting Alt go does not open the window's menu.
form::Key keyOf(const MSG& message)
{
    const WPARAM key = message.wParam;
    switch (message.message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
        return key == VK_RETURN ? form::Key::Enter : key == VK_ESCAPE ? form::Key::Escape : form::Key::Other;
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
        return key == VK_F4 ? form::Key::CloseWindow : form::Key::Other;
    case WM_SYSCHAR:
        return form::isAccessLetter(static_cast<char32_t>(key)) && (message.lParam & (LPARAM { 1 } << 29)) != 0
            ? form::Key::AccessKey
            : form::Key::Other;
    default: // the characters the other keys type
        return form::Key::Other;
    }
}

} // namespace

Form1::Form1(HINSTANCE instance, form::StartRun startRun)
    : m_press(*this, std::move(startRun))
{
    const std::wstring className = toUtf16(form::kWindowName);
    registerWindowClass<Form1>(instance, className.c_str(), L"IDI_ICON1");
    // The window procedure keeps the handle in m_window from WM_NCCREATE on.
    if (CreateWindowExW(kExStyle, className.c_str(), toUtf16(form::text::kWindowTitle).c_str(), kStyle, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, this)
        == nullptr)
        throwLastError("CreateWindowExW");
}

Form1::~Form1()
{
    if (m_window)
        DestroyWindow(m_window);
}

void Form1::show(int showCommand)
{
    ShowWindow(m_window, showCommand);
    UpdateWindow(m_window);
    m_press.windowShown();
}

bool Form1::filterInput(MSG& message)
{
    if (m_progressWindow && m_progressWindow->preTranslate(message))
        return true;
    return m_press.filterInput(toUserInput(message)) || IsDialogMessageW(m_window, &message) != FALSE;
}

// The message in the keys' table's terms. The title bar's messages and
// those of other windows are no input to the window.
form::UserInput Form1::toUserInput(const MSG& message) const
{
    if (message.hwnd != m_window && IsChild(m_window, message.hwnd) == FALSE)
        return {};
    const auto control
        = static_cast<form::ControlIndex>(std::ranges::find(m_controls, message.hwnd) - m_controls.begin());
    if (message.message >= WM_MOUSEFIRST && message.message <= WM_MOUSELAST)
        return { form::InputKind::Pointer, form::Key::Other, control };
    if (message.message < WM_KEYFIRST || message.message > WM_KEYLAST)
        return { form::InputKind::Other, form::Key::Other, control };
    const bool up = message.message == WM_KEYUP || message.message == WM_SYSKEYUP;
    return { up ? form::InputKind::KeyUp : form::InputKind::KeyDown, keyOf(message), control };
}

void Form1::startPress()
{
    m_press.start(toUtf8(windowText(m_controls[form::ControlA])), toUtf8(windowText(m_controls[form::ControlB])));
}

void Form1::keepTextOfA()
{
    m_textOfA = windowText(m_controls[form::ControlA]);
}

void Form1::pressTrouver()
{
    startPress();
}

LRESULT Form1::onMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        onCreate();
        return 0;
    case WM_COMMAND:
        onCommand(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case WM_ENTERIDLE:
        m_failureMessage.onIdle(wParam, lParam);
        return 0;
    case WM_ACTIVATE:
        onActivate(LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam));
        return 0;
    case WM_TIMER:
        if (wParam == kPressTimer) {
            KillTimer(m_window, kPressTimer); // the press asks again for each tick it wants
            m_press.tick();
        }
        return 0;
    case kRunDone:
        m_press.runDone();
        return 0;
    case WM_SETCURSOR:
        if (onSetCursor(lParam))
            return TRUE;
        break;
    case WM_DPICHANGED:
        onDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
        return 0;
    case WM_DESTROY:
        onDestroy();
        return 0;
    default:
        break;
    }
    return DefWindowProcW(m_window, message, wParam, lParam);
}

void Form1::onCreate()
{
    // The program relies on no result or effect of this call: the manifest
    // already asks for the common controls it uses.
    InitCommonControls();
    createControls();
    placeControls(GetDpiForWindow(m_window));
    placeOnScreen();
}

void Form1::createControls()
{
    for (std::size_t i = 0; i < form::ControlCount; ++i) {
        m_controls.at(i) = createControl(m_window, i);
        const form::ControlSpec& spec = form::kControls.at(i);
        // A field has no label just before it that would give it a name.
        if (spec.kind == form::ControlKind::TextField)
            m_annotations.setName(m_controls.at(i), toUtf16(spec.accessibleName));
    }
    // Tab walks the controls in z-order; the label holds its place but takes no focus.
    HWND previous = HWND_TOP;
    for (const form::ControlIndex index : form::tabOrder()) {
        SetWindowPos(m_controls.at(index), previous, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        previous = m_controls.at(index);
    }

    // Of no size, so never seen, but in the window for assistive technology;
    // after the others, out of their tab order.
    m_announcer = createChild(m_window, L"STATIC", L"", SS_LEFT | SS_NOPREFIX, 0, 0, nullptr);
    SetWindowPos(m_announcer, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    m_annotations.setPoliteLiveRegion(m_announcer);

    m_resultTip = std::make_unique<FieldTip>(m_controls[form::ControlR]);
}

// The whole twip grid grows together, just enough that every text shows whole.
void Form1::placeControls(UINT dpi)
{
    MessageFont font = messageFont(dpi);
    for (HWND control : m_controls)
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), FALSE);
    SendMessageW(m_announcer, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), FALSE);
    m_font = std::move(font);

    std::array<form::PixelSize, form::ControlCount> needed {};
    for (std::size_t i = 0; i < form::ControlCount; ++i)
        needed.at(i) = neededSize(m_controls.at(i), form::kControls.at(i), dpi);
    const double scale = form::pixelsPerTwip(static_cast<int>(dpi), needed);

    for (std::size_t i = 0; i < form::ControlCount; ++i) {
        const form::ControlSpec& control = form::kControls.at(i);
        const form::PixelRect box
            = form::controlPlace(control.kind, form::toPixels(control.twips, scale), needed.at(i));
        MoveWindow(m_controls.at(i), box.left, box.top, box.width, box.height, TRUE);
    }

    const form::PixelSize client = form::clientPixels(scale);
    RECT frame { 0, 0, client.width, client.height };
    AdjustWindowRectExForDpi(&frame, kStyle, FALSE, kExStyle, dpi);
    SetWindowPos(m_window, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(m_window, nullptr, TRUE);
}

void Form1::placeOnScreen()
{
    RECT frame {};
    GetWindowRect(m_window, &frame);
    const form::PixelRect box = pixelRect(frame);
    const form::PixelRect place = form::form1Place(workAreaOf(m_window), { box.width, box.height });
    SetWindowPos(m_window, nullptr, place.left, place.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Moved to a screen of another density: the platform suggests where the
// window goes; its size comes from the grid at the new density.
void Form1::onDpiChanged(UINT dpi, const RECT& suggested)
{
    placeControls(dpi);
    SetWindowPos(m_window, nullptr, suggested.left, suggested.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A plain window does not keep its focus when left, as a dialog does: the
// focus goes back where it was, and at first into a.
void Form1::onActivate(bool active)
{
    if (!active) {
        HWND focus = GetFocus();
        if (IsChild(m_window, focus) != FALSE)
            m_lastFocus = focus;
        return;
    }
    SetFocus(m_lastFocus ? m_lastFocus : m_controls[form::ControlA]);
}

void Form1::onCommand(int id, int code)
{
    if (id == controlId(form::ControlTrouver) && code == BN_CLICKED)
        startPress();
    else if (id == controlId(form::ControlR) && code == EN_CHANGE && !m_settingResult)
        m_press.resultEdited();
}

// Over the window and its controls, the busy cursor while a press is worked
// on; the controls ask their parent first.
bool Form1::onSetCursor(LPARAM lParam) const
{
    if (!m_busy || LOWORD(lParam) != HTCLIENT)
        return false;
    SetCursor(LoadCursorW(nullptr, IDC_APPSTARTING));
    return true;
}

void Form1::onDestroy()
{
    m_press.close(); // stops the run and waits for it: closing ends the program promptly
    for (HWND control : m_controls)
        m_annotations.clear(control);
    m_annotations.clear(m_announcer);
    PostQuitMessage(0);
}

void Form1::postRunDone()
{
    // Posted to this window: if the window goes first, the notice goes with it.
    PostMessageW(m_window, kRunDone, 0, 0);
}

void Form1::scheduleTick(std::chrono::milliseconds delay)
{
    SetTimer(m_window, kPressTimer, static_cast<UINT>(delay.count()), nullptr);
}

void Form1::cancelTick()
{
    KillTimer(m_window, kPressTimer);
}

void Form1::setBusy(bool busy)
{
    m_busy = busy;
    // The cursor changes at once, not at the mouse's next move: the control
    // under it is asked for its cursor as a move would.
    POINT at {};
    GetCursorPos(&at);
    HWND under = WindowFromPoint(at);
    if (under != m_window && IsChild(m_window, under) == FALSE)
        return;
    const LPARAM point = MAKELPARAM(at.x, at.y);
    auto hit = static_cast<SHORT>(SendMessageW(under, WM_NCHITTEST, 0, point));
    if (hit == HTTRANSPARENT) { // a label: the window under it answers
        under = m_window;
        hit = static_cast<SHORT>(SendMessageW(under, WM_NCHITTEST, 0, point));
    }
    SendMessageW(under, WM_SETCURSOR, reinterpret_cast<WPARAM>(under), MAKELPARAM(hit, WM_MOUSEMOVE));
}

void Form1::showProgress()
{
    static_assert(!form::kProgressWindowModal, "the progress window leaves Form1 enabled");
    // Annuler, Esc and the close button all come while the window shows,
    // when closing it is cancelling its run.
    m_progressWindow
        = std::make_unique<ProgressWindow>(m_window, m_font.get(), m_annotations, [this] { m_press.progressClosed(); });
}

void Form1::setProgress(const form::ProgressState& state)
{
    if (m_progressWindow)
        m_progressWindow->setProgress(state);
}

void Form1::hideProgress()
{
    m_progressWindow.reset(); // the window, active again, gives the focus back
}

// Whether the field shows the text whole, between its margins.
bool Form1::fits(HWND field, const std::wstring& text) const
{
    RECT client {};
    GetClientRect(field, &client);
    const auto margins = static_cast<DWORD>(SendMessageW(field, EM_GETMARGINS, 0, 0));
    return textExtent(field, text).width <= client.right - client.left - LOWORD(margins) - HIWORD(margins);
}

void Form1::showResult(const form::NewResult& result)
{
    HWND r = m_controls[form::ControlR];
    const std::wstring text = result.isTextOfA ? m_textOfA : toUtf16(result.text);
    m_settingResult = true;
    SetWindowTextW(r, text.c_str());
    m_settingResult = false;
    // The caret at the start, so that the beginning of a long result shows.
    SendMessageW(r, EM_SETSEL, 0, 0);
    SendMessageW(r, EM_SCROLLCARET, 0, 0);

    m_resultTip->set(toUtf16(form::resultToolTip(result, fits(r, toUtf16(result.toolTip)))));

    SetWindowTextW(m_announcer, toUtf16(result.announcement).c_str());
    announceLiveRegionChange(m_announcer);
}

void Form1::clearResultTip()
{
    m_resultTip->clear();
}

void Form1::showMessage(const form::Message& message)
{
    m_failureMessage.show(m_window, message);
    m_press.messageClosed();
}

void Form1::closeMessage()
{
    m_failureMessage.close();
}

void Form1::focusField(form::ControlIndex field)
{
    HWND control = m_controls.at(field);
    SetFocus(control);
    SendMessageW(control, EM_SETSEL, 0, -1);
}

} // namespace zolk::win32
