#include "progresswindow.h"

#include "accessibility.h"
#include "geometry.h"
#include "layout.h"
#include "placement.h"
#include "text.h"
#include "windowproc.h"

#include <commctrl.h>

namespace zolk::win32 {
namespace {

constexpr wchar_t kClassName[] = L"ZolkProgress";
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU;
constexpr DWORD kExStyle = WS_EX_DLGMODALFRAME;
constexpr UINT kMarqueeMs = 30;

void moveTo(HWND control, const form::PixelRect& box)
{
    MoveWindow(control, box.left, box.top, box.width, box.height, FALSE);
}

} // namespace

ProgressWindow::ProgressWindow(HWND owner, HFONT font, Annotations& annotations, std::function<void()> cancel)
    : m_annotations(annotations)
    , m_cancel(std::move(cancel))
{
    const auto instance = reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(owner, GWLP_HINSTANCE));
    registerWindowClass<ProgressWindow>(instance, kClassName);
    // The window procedure keeps the handle in m_window from WM_NCCREATE on.
    if (CreateWindowExW(kExStyle, kClassName, toUtf16(form::text::kProgressTitle).c_str(), kStyle, 0, 0, 0, 0, owner,
                        nullptr, instance, this)
        == nullptr)
        throwLastError("CreateWindowExW");
    createControls(font);
    placeControls(owner);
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
    m_label = createChild(m_window, L"STATIC", toUtf16(form::text::kProgressLine).c_str(), SS_LEFT | SS_NOPREFIX, 0, 0,
                          font);
    m_bar = createChild(m_window, PROGRESS_CLASSW, L"", PBS_MARQUEE, 0, 0, font);
    SendMessageW(m_bar, PBM_SETMARQUEE, TRUE, kMarqueeMs);
    m_annotations.setName(m_bar, toUtf16(form::text::kProgressBarName));
    m_percent = createChild(m_window, L"STATIC", L"", SS_RIGHT | SS_NOPREFIX, 0, 0, font);
    m_cancelButton = createChild(m_window, L"BUTTON", toUtf16(form::text::kCancelCaption).c_str(),
                                 WS_TABSTOP | BS_DEFPUSHBUTTON, 0, IDCANCEL, font);
}

// As the form library lays the progress window out, from what its texts and
// button measure; placed as it says, clear of the owner's title bar.
void ProgressWindow::placeControls(HWND owner)
{
    const UINT dpi = GetDpiForWindow(owner);
    // The figure's room is the widest figure's.
    const form::ProgressLayout layout = form::progressWindowLayout(
        textExtent(m_label, windowText(m_label)), textExtent(m_label, windowText(m_window)).width,
        textExtent(m_percent, toUtf16(form::text::percentText(1))).width, idealButtonSize(m_cancelButton),
        static_cast<int>(dpi));
    moveTo(m_label, layout.line);
    moveTo(m_bar, layout.bar);
    moveTo(m_percent, layout.figure);
    moveTo(m_cancelButton, layout.button);

    RECT frame { 0, 0, layout.client.width, layout.client.height };
    AdjustWindowRectExForDpi(&frame, kStyle, FALSE, kExStyle, dpi);
    RECT ownerFrame {};
    GetWindowRect(owner, &ownerFrame);
    POINT clientTop {};
    ClientToScreen(owner, &clientTop);
    const form::PixelRect place = form::progressWindowPlace(
        workAreaOf(owner), pixelRect(ownerFrame), static_cast<int>(clientTop.y),
        { static_cast<int>(frame.right - frame.left), static_cast<int>(frame.bottom - frame.top) },
        static_cast<int>(dpi));
    SetWindowPos(m_window, nullptr, place.left, place.top, place.width, place.height, SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace zolk::win32
