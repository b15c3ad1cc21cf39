#include "progresswindow.h"

#include "accessibility.h"
#include "geometry.h"
#include "layout.h"
#include "messages.h"
#include "placement.h"
#include "text.h"
#include "windowproc.h"

#include <commctrl.h>

#include <algorithm>
#include <system_error>

namespace zolk::win32 {
namespace {

constexpr wchar_t kClassName[] = L"ZolkProgress";
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME;
constexpr UINT kMarqueeMs = 30;
// A push button's standard height, in dialog units: an eighth of the font's
// height each.
constexpr int kButtonHeightDlu = 14;
constexpr int kDluPerLine = 8;

ATOM registerWindowClass(HINSTANCE instance)
{
    WNDCLASSEXW windowClass {};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = routedWindowProc<ProgressWindow>;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kClassName;
    return RegisterClassExW(&windowClass);
}

void throwLastError(const char* what)
{
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), what);
}

HWND createChild(HWND parent, const wchar_t* className, const std::wstring& text, DWORD style, int id, HFONT font)
{
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(parent, GWLP_HINSTANCE));
    HWND child = CreateWindowExW(0, className, text.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    if (!child)
        throwLastError("CreateWindowExW");
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return child;
}

// Pixels at the window's density for a length given at 96 dots per inch.
int scaled(int pixelsAt96, UINT dpi)
{
    return MulDiv(pixelsAt96, static_cast<int>(dpi), form::kDesignDpi);
}

} // namespace

ProgressWindow::ProgressWindow(HWND owner, HFONT font, Annotations& annotations, std::function<void()> cancel)
    : m_annotations(annotations)
    , m_cancel(std::move(cancel))
{
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(owner, GWLP_HINSTANCE));
    [[maybe_unused]] static const ATOM windowClass = registerWindowClass(instance);
    // The window procedure keeps the handle in m_window from WM_NCCREATE on.
    if (CreateWindowExW(kExStyle, kClassName, toUtf16(form::kProgressTitle).c_str(), kStyle, 0, 0, 0, 0, owner, nullptr,
                        instance, this)
        == nullptr)
        throwLastError("CreateWindowExW");
    createControls(font);
    layOut(owner);
    ShowWindow(m_window, SW_SHOW);
    // The controls were sized while the window was hidden: Wine does not
    // always paint them when it shows, so all of it is painted here.
    RedrawWindow(m_window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

ProgressWindow::~ProgressWindow()
{
    m_annotations.clear(m_bar);
    if (m_window)
        DestroyWindow(m_window);
}

bool ProgressWindow::preTranslate(MSG& message)
{
    return m_window != nullptr && IsDialogMessageW(m_window, &message) != FALSE;
}

void ProgressWindow::setProgress(const form::ProgressState& state)
{
    SetWindowTextW(m_percent, toUtf16(state.percent).c_str());
    if (!state.steps)
        return; // the marquee goes on
    if (m_marquee) {
        SendMessageW(m_bar, PBM_SETMARQUEE, FALSE, 0);
        SetWindowLongPtrW(m_bar, GWL_STYLE, GetWindowLongPtrW(m_bar, GWL_STYLE) & ~LONG_PTR { PBS_MARQUEE });
        SendMessageW(m_bar, PBM_SETRANGE32, 0, form::kProgressSteps);
        m_marquee = false;
    }
    SendMessageW(m_bar, PBM_SETPOS, static_cast<WPARAM>(*state.steps), 0);
}

LRESULT ProgressWindow::onMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_COMMAND:
        if (LOWORD(wParam) == IDCANCEL) // the cancel button, or Esc
            m_cancel();
        return 0;
    case WM_CLOSE:
        m_cancel(); // the owner closes this window once the run has stopped
        return 0;
    case DM_GETDEFID:
        return MAKELRESULT(IDCANCEL, DC_HASDEFID);
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE)
            SetFocus(m_cancelButton);
        return 0;
    default:
        break;
    }
    return DefWindowProcW(m_window, message, wParam, lParam);
}

void ProgressWindow::createControls(HFONT font)
{
    m_label = createChild(m_window, L"STATIC", toUtf16(form::kProgressLine), SS_LEFT | SS_NOPREFIX, 0, font);
    m_bar = createChild(m_window, PROGRESS_CLASSW, {}, PBS_MARQUEE, 0, font);
    SendMessageW(m_bar, PBM_SETMARQUEE, TRUE, kMarqueeMs);
    m_annotations.setName(m_bar, toUtf16(form::kProgressBarName));
    m_percent = createChild(m_window, L"STATIC", {}, SS_RIGHT | SS_NOPREFIX, 0, font);
    m_cancelButton = createChild(m_window, L"BUTTON", toUtf16(form::kCancelCaption), WS_TABSTOP | BS_DEFPUSHBUTTON,
                                 IDCANCEL, font);
}

// The line of text on top; the bar under it with its figure on its right;
// the button under them on the right.
void ProgressWindow::layOut(HWND owner)
{
    const UINT dpi = GetDpiForWindow(owner);
    const int margin = scaled(11, dpi);
    const int gap = scaled(7, dpi);
    const int barHeight = scaled(15, dpi);

    const form::PixelSize line = textExtent(m_label, windowText(m_label));
    const int width = form::progressContentWidth(textExtent(m_label, windowText(m_window)).width, line.width);
    // Room for the widest figure.
    const int percentWidth = textExtent(m_percent, toUtf16(form::percentText(1))).width;
    form::PixelSize button = idealButtonSize(m_cancelButton);
    button.width = std::max(button.width, scaled(75, dpi));
    button.height = std::max({ button.height, MulDiv(kButtonHeightDlu, line.height, kDluPerLine), scaled(23, dpi) });

    // The bar and its figure share a row, each centred in it.
    const int rowTop = margin + line.height + gap;
    const int rowHeight = std::max(barHeight, line.height);
    const int buttonTop = rowTop + rowHeight + gap;
    MoveWindow(m_label, margin, margin, width, line.height, FALSE);
    MoveWindow(m_bar, margin, rowTop + (rowHeight - barHeight) / 2, width - gap - percentWidth, barHeight, FALSE);
    MoveWindow(m_percent, margin + width - percentWidth, rowTop + (rowHeight - line.height) / 2, percentWidth,
               line.height, FALSE);
    MoveWindow(m_cancelButton, margin + width - button.width, buttonTop, button.width, button.height, FALSE);

    RECT frame { 0, 0, width + 2 * margin, buttonTop + button.height + margin };
    AdjustWindowRectExForDpi(&frame, kStyle, FALSE, kExStyle, dpi);
    RECT ownerFrame {};
    GetWindowRect(owner, &ownerFrame);
    POINT clientTop {};
    ClientToScreen(owner, &clientTop);
    const form::PixelRect place = form::progressWindowPlace(
        pixelRect(workAreaOf(owner)), pixelRect(ownerFrame), static_cast<int>(clientTop.y),
        { static_cast<int>(frame.right - frame.left), static_cast<int>(frame.bottom - frame.top) },
        static_cast<int>(dpi));
    SetWindowPos(m_window, nullptr, place.left, place.top, place.width, place.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace zolk::win32
