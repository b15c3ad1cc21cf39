#include "form1window.h"

#include "fieldtip.h"
#include "geometry.h"
#include "messages.h"
#include "progresswindow.h"
#include "text.h"
#include "windowproc.h"

#include <commctrl.h>

#include <system_error>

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
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE));
    HWND control = CreateWindowExW(type.exStyle, type.name, toUtf16(spec.text).c_str(),
                                   WS_CHILD | WS_VISIBLE | type.style, 0, 0, 0, 0, parent,
                                   reinterpret_cast<HMENU>(static_cast<INT_PTR>(controlId(index))), instance, nullptr);
    if (!control)
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "CreateWindowExW");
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

SIZE sizeOf(const RECT& rect)
{
    return { rect.right - rect.left, rect.bottom - rect.top };
}

ATOM registerWindowClass(HINSTANCE instance, const std::wstring& className)
{
    const auto icon = [instance](int metric) {
        const int size = GetSystemMetrics(metric);
        return static_cast<HICON>(LoadImageW(instance, L"IDI_ICON1", IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
    };
    WNDCLASSEXW windowClass {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = routedWindowProc<Form1Window>;
    windowClass.hInstance = instance;
    windowClass.hIcon = icon(SM_CXICON);
    windowClass.hIconSm = icon(SM_CXSMICON);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = className.c_str();
    return RegisterClassExW(&windowClass);
}

} // namespace

Form1Window::Form1Window(HINSTANCE instance, form::StartRun startRun)
    : m_press(*this, std::move(startRun))
{
    const std::wstring className = toUtf16(form::kWindowName);
    [[maybe_unused]] static const ATOM windowClass = registerWindowClass(instance, className);
    // The window procedure keeps the handle in m_window from WM_NCCREATE on.
    if (CreateWindowExW(kExStyle, className.c_str(), toUtf16(form::kWindowTitle).c_str(), kStyle, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, this)
        == nullptr)
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "CreateWindowExW");
}

Form1Window::~Form1Window()
{
    if (m_window)
        DestroyWindow(m_window);
}

void Form1Window::show(int showCommand)
{
    ShowWindow(m_window, showCommand);
    UpdateWindow(m_window);
    m_press.windowShown();
}

bool Form1Window::preTranslate(MSG& message)
{
    if (m_progress && m_progress->preTranslate(message))
        return true;
    if (isBlockedInput(message))
        return true;
    return IsDialogMessageW(m_window, &message) != FALSE;
}

// While a press is being worked on, the window takes no keys and no clicks,
// but Esc still stops the run, Alt+F4 still closes the window, and the title
// bar works as ever.
bool Form1Window::isBlockedInput(const MSG& message) const
{
    if (!m_press.isRunning() || (message.hwnd != m_window && IsChild(m_window, message.hwnd) == FALSE))
        return false;
    if (message.message >= WM_MOUSEFIRST && message.message <= WM_MOUSELAST)
        return true;
    if (message.message < WM_KEYFIRST || message.message > WM_KEYLAST)
        return false;
    const bool escape = message.wParam == VK_ESCAPE;
    const bool closing = message.message == WM_SYSKEYDOWN && message.wParam == VK_F4;
    return !escape && !closing;
}

LRESULT Form1Window::onMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CREATE:
        onCreate();
        return 0;
    case WM_COMMAND:
        onCommand(LOWORD(wParam), HIWORD(wParam));
        return 0;
    case DM_GETDEFID:
        return defaultButton();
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

void Form1Window::onCreate()
{
    // The program relies on no result or effect of this call: the manifest
    // already asks for the common controls it uses.
    InitCommonControls();
    createControls();
    layOut(GetDpiForWindow(m_window));
    centreOnWorkArea();
}

void Form1Window::createControls()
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
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(m_window, GWLP_HINSTANCE));
    m_announcer = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, 0, 0, 0, 0,
                                  m_window, nullptr, instance, nullptr);
    if (!m_announcer)
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), "CreateWindowExW");
    SetWindowPos(m_announcer, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    m_annotations.setPoliteLiveRegion(m_announcer);

    m_resultTip = std::make_unique<FieldTip>(m_controls[form::ControlR]);
}

// The whole twip grid grows together, just enough that every text shows whole.
void Form1Window::layOut(UINT dpi)
{
    MessageFont font(dpi);
    for (HWND control : m_controls)
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font.handle()), FALSE);
    SendMessageW(m_announcer, WM_SETFONT, reinterpret_cast<WPARAM>(font.handle()), FALSE);
    m_font = std::move(font);

    std::array<form::PixelSize, form::ControlCount> needed {};
    for (std::size_t i = 0; i < form::ControlCount; ++i)
        needed.at(i) = neededSize(m_controls.at(i), form::kControls.at(i), dpi);
    const double scale = form::pixelsPerTwip(static_cast<int>(dpi), needed);

    for (std::size_t i = 0; i < form::ControlCount; ++i) {
        const form::PixelRect box = form::toPixels(form::kControls.at(i).twips, scale);
        // The label is sized to its caption.
        const form::PixelSize size = form::kControls.at(i).kind == form::ControlKind::Label
            ? needed.at(i)
            : form::PixelSize { box.width, box.height };
        MoveWindow(m_controls.at(i), box.left, box.top, size.width, size.height, TRUE);
    }

    const form::PixelSize client = form::clientPixels(scale);
    RECT frame { 0, 0, client.width, client.height };
    AdjustWindowRectExForDpi(&frame, kStyle, FALSE, kExStyle, dpi);
    const SIZE size = sizeOf(frame);
    SetWindowPos(m_window, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(m_window, nullptr, TRUE);
}

void Form1Window::centreOnWorkArea()
{
    RECT frame {};
    GetWindowRect(m_window, &frame);
    const RECT place = centredIn(workAreaOf(m_window), sizeOf(frame));
    SetWindowPos(m_window, nullptr, place.left, place.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Moved to a screen of another density: the platform suggests where the
// window goes; its size comes from the grid at the new density.
void Form1Window::onDpiChanged(UINT dpi, const RECT& suggested)
{
    layOut(dpi);
    SetWindowPos(m_window, nullptr, suggested.left, suggested.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// A plain window does not keep its focus when left, as a dialog does: the
// focus goes back where it was, and at first into a.
void Form1Window::onActivate(bool active)
{
    if (!active) {
        HWND focus = GetFocus();
        if (IsChild(m_window, focus) != FALSE)
            m_lastFocus = focus;
        return;
    }
    SetFocus(m_lastFocus ? m_lastFocus : m_controls[form::ControlA]);
}

void Form1Window::onCommand(int id, int code)
{
    if (id == controlId(form::ControlTrouver) && code == BN_CLICKED)
        m_press.start();
    else if (id == IDCANCEL) // Esc
        m_press.cancel();
    else if (id == controlId(form::ControlR) && code == EN_CHANGE && !m_settingResult)
        m_resultTip->clear(); // the user's own text: the tip was the result's
}

// Over the window and its controls, the busy cursor while a press is worked
// on; the controls ask their parent first.
bool Form1Window::onSetCursor(LPARAM lParam) const
{
    if (!m_busy || LOWORD(lParam) != HTCLIENT)
        return false;
    SetCursor(LoadCursorW(nullptr, IDC_APPSTARTING));
    return true;
}

void Form1Window::onDestroy()
{
    m_press.close(); // stops the run and waits for it: closing ends the program promptly
    for (HWND control : m_controls)
        m_annotations.clear(control);
    m_annotations.clear(m_announcer);
    PostQuitMessage(0);
}

// Enter presses Trouver when Trouver has the focus, and does nothing in a field.
LRESULT Form1Window::defaultButton() const
{
    HWND trouver = m_controls[form::ControlTrouver];
    return GetFocus() == trouver ? MAKELRESULT(controlId(form::ControlTrouver), DC_HASDEFID) : 0;
}

std::string Form1Window::fieldText(form::ControlIndex field)
{
    std::wstring text = windowText(m_controls.at(field));
    std::string utf8 = toUtf8(text);
    if (field == form::ControlA)
        m_textOfA = std::move(text);
    return utf8;
}

void Form1Window::postRunDone()
{
    // Posted to this window: if the window goes first, the notice goes with it.
    PostMessageW(m_window, kRunDone, 0, 0);
}

void Form1Window::scheduleTick(std::chrono::milliseconds delay)
{
    SetTimer(m_window, kPressTimer, static_cast<UINT>(delay.count()), nullptr);
}

void Form1Window::cancelTick()
{
    KillTimer(m_window, kPressTimer);
}

void Form1Window::setBusy(bool busy)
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

void Form1Window::showProgress()
{
    m_progress
        = std::make_unique<ProgressWindow>(m_window, m_font.handle(), m_annotations, [this] { m_press.cancel(); });
}

void Form1Window::setProgress(const form::ProgressState& state)
{
    if (m_progress)
        m_progress->setProgress(state);
}

void Form1Window::hideProgress()
{
    m_progress.reset(); // the window, active again, gives the focus back
}

// Whether the field shows the text whole, between its margins.
bool Form1Window::fits(HWND field, const std::wstring& text) const
{
    RECT client {};
    GetClientRect(field, &client);
    const auto margins = static_cast<DWORD>(SendMessageW(field, EM_GETMARGINS, 0, 0));
    return textExtent(field, text).width <= client.right - client.left - LOWORD(margins) - HIWORD(margins);
}

void Form1Window::showResult(const form::NewResult& result)
{
    HWND r = m_controls[form::ControlR];
    const std::wstring text = result.isTextOfA ? m_textOfA : toUtf16(result.text);
    m_settingResult = true;
    SetWindowTextW(r, text.c_str());
    m_settingResult = false;
    // The caret at the start, so that the beginning of a long result shows.
    SendMessageW(r, EM_SETSEL, 0, 0);
    SendMessageW(r, EM_SCROLLCARET, 0, 0);

    // The tip's text is the whole result but for the middle of a long one,
    // which no field is wide enough to show anyway: measuring it tells.
    const std::wstring tip = toUtf16(result.toolTip);
    if (fits(r, tip))
        m_resultTip->clear();
    else
        m_resultTip->set(tip);

    SetWindowTextW(m_announcer, toUtf16(result.announcement).c_str());
    announceLiveRegionChange(m_announcer);
}

void Form1Window::showMessage(const form::Message& message)
{
    MessageBoxW(m_window, toUtf16(message.joinedText()).c_str(), toUtf16(message.title).c_str(),
                MB_OK | MB_ICONWARNING);
    m_press.messageClosed();
}

void Form1Window::focusField(form::ControlIndex field)
{
    HWND control = m_controls.at(field);
    SetFocus(control);
    SendMessageW(control, EM_SETSEL, 0, -1);
}

} // namespace zolk::win32
