// The Win32 window in this process, over a run the test ends when it wants:
// what the window draws of a press (the busy cursor, the progress window
// with its figure, the tip of a long result, the announcement of a result),
// its start, and what it tells assistive technology. Run in an X session,
// as the window is real.
#include "form1.h"
#include "outcome.h"
#include "scriptedrun.h"
#include "text.h"
#include "texts.h"

#include <ole2.h>
// Defines, in this file only, the identifiers oleacc.h declares.
#include <initguid.h>
// Must come after initguid.h.
#include <oleacc.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace zolk;
using namespace zolk::win32;
using namespace std::chrono_literals;

namespace {

constexpr auto kDeadline = 10s;

// The window's thread, with the window's own message loop.
class WindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_form = std::make_unique<Form1>(GetModuleHandleW(nullptr), testsupport::ScriptedRun::starter(m_script));
        m_form->show(SW_SHOWNORMAL);
        ASSERT_TRUE(pumpUntil([&] { return IsWindowVisible(m_form->handle()) != FALSE; })) << "Form1 never showed";
    }

    void TearDown() override
    {
        m_form.reset();
        MSG message {};
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) // the window's WM_QUIT among them
            DispatchMessageW(&message);
    }

    // Runs the window's messages until `condition` holds; whether it did.
    template<class Condition> bool pumpUntil(Condition condition)
    {
        const auto end = std::chrono::steady_clock::now() + kDeadline;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end)
                return condition();
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
            MSG message {};
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                if (message.message == WM_QUIT || m_form->filterInput(message))
                    continue;
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
        return true;
    }

    HWND control(form::ControlIndex index) const { return m_form->controlWindow(index); }

    // Fills a and b and presses Trouver; the run goes until endRun().
    void press(const std::wstring& a, const std::wstring& b)
    {
        SetWindowTextW(control(form::ControlA), a.c_str());
        SetWindowTextW(control(form::ControlB), b.c_str());
        SendMessageW(control(form::ControlTrouver), BM_CLICK, 0, 0);
    }

    // Ends the run and waits for r to show what it is given.
    ::testing::AssertionResult endRunWith(const std::wstring& result)
    {
        if (!m_script.done)
            return ::testing::AssertionFailure() << "no run was started";
        m_script.done();
        if (pumpUntil([&] { return windowText(control(form::ControlR)) == result; }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
            << "r shows " << toUtf8(windowText(control(form::ControlR))) << ", not " << toUtf8(result);
    }

    // The window's own top-level window of a class, or nothing.
    HWND ownedWindow(const wchar_t* className) const
    {
        struct Search {
            HWND owner;
            const wchar_t* className;
            HWND found;
        } search { m_form->handle(), className, nullptr };
        EnumThreadWindows(
            GetCurrentThreadId(),
            [](HWND window, LPARAM data) -> BOOL {
                auto* wanted = reinterpret_cast<Search*>(data);
                std::array<wchar_t, 64> name {};
                GetClassNameW(window, name.data(), static_cast<int>(name.size()));
                if (GetWindow(window, GW_OWNER) != wanted->owner || lstrcmpiW(name.data(), wanted->className) != 0)
                    return TRUE;
                wanted->found = window;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

    testsupport::RunScript m_script;
    std::unique_ptr<Form1> m_form;
};

TEST_F(WindowTest, startsWithTheTextOfASelected)
{
    HWND a = control(form::ControlA);
    ASSERT_TRUE(pumpUntil([&] { return GetFocus() == a; })) << "the focus is not in a";
    DWORD start = 0;
    DWORD end = 0;
    SendMessageW(a, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0U);
    EXPECT_EQ(end, static_cast<DWORD>(GetWindowTextLengthW(a)));
}

// At once at the press, without the mouse moving, and back once the run ends.
TEST_F(WindowTest, busyCursorOverTheWindowDuringARun)
{
    HWND a = control(form::ControlA);
    RECT box {};
    GetWindowRect(a, &box);
    const POINT middle { (box.left + box.right) / 2, (box.top + box.bottom) / 2 };
    SetCursorPos(middle.x, middle.y);
    ASSERT_TRUE(pumpUntil([&] { return WindowFromPoint(middle) == a; })) << "a is not under the mouse";
    const HCURSOR busy = LoadCursorW(nullptr, IDC_APPSTARTING);
    const HCURSOR text = LoadCursorW(nullptr, IDC_IBEAM);

    press(L"12", L"18");
    EXPECT_EQ(GetCursor(), busy) << "no busy cursor as the press starts";
    ASSERT_TRUE(endRunWith(L"6"));
    EXPECT_EQ(GetCursor(), text) << "the field's own cursor is not back";
}

TEST_F(WindowTest, progressWindowShowsTheBarWithItsFigure)
{
    press(L"1", L"999999999999999");
    HWND progress = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (progress = ownedWindow(L"ZolkProgress")) != nullptr; }))
        << "no progress window";
    HWND bar = FindWindowExW(progress, nullptr, PROGRESS_CLASSW, nullptr);
    HWND line = FindWindowExW(progress, nullptr, L"Static", nullptr);
    HWND percent = FindWindowExW(progress, line, L"Static", nullptr);
    HWND cancel = FindWindowExW(progress, nullptr, L"Button", nullptr);
    ASSERT_TRUE(bar && line && percent && cancel);
    EXPECT_EQ(windowText(line), toUtf16(form::text::kProgressLine));
    EXPECT_EQ(windowText(cancel), toUtf16(form::text::kCancelCaption));
    EXPECT_EQ(windowText(progress), toUtf16(form::text::kProgressTitle));

    // The length of the run is not known yet.
    EXPECT_NE(GetWindowLongPtrW(bar, GWL_STYLE) & PBS_MARQUEE, 0) << "no marquee";
    EXPECT_EQ(windowText(percent), L"");

    // A standard push button, its caption whole, at the screen's density.
    RECT button {};
    GetWindowRect(cancel, &button);
    SIZE ideal {};
    SendMessageW(cancel, BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal));
    const int standard = MulDiv(23, static_cast<int>(GetDpiForWindow(progress)), 96);
    EXPECT_GE(button.bottom - button.top, std::max<LONG>(standard, ideal.cy));
    EXPECT_GE(button.right - button.left, ideal.cx);

    struct Step {
        double fraction;
        int position;
    };
    for (const Step step : { Step { 0.25, 250 }, Step { 0.999, 999 } }) {
        m_script.fraction = step.fraction;
        const std::wstring figure = toUtf16(form::text::percentText(step.fraction));
        EXPECT_TRUE(pumpUntil([&] {
            return windowText(percent) == figure && SendMessageW(bar, PBM_GETPOS, 0, 0) == step.position;
        })) << "at "
            << step.fraction << " the figure is " << toUtf8(windowText(percent)) << " and the bar at "
            << SendMessageW(bar, PBM_GETPOS, 0, 0);
        EXPECT_EQ(GetWindowLongPtrW(bar, GWL_STYLE) & PBS_MARQUEE, 0) << "still a marquee";
        EXPECT_EQ(SendMessageW(bar, PBM_GETRANGE, FALSE, 0), form::kProgressSteps);
    }

    SendMessageW(cancel, BM_CLICK, 0, 0);
    EXPECT_TRUE(pumpUntil([&] { return IsWindow(progress) == FALSE; })) << "the cancel button left the window";
    EXPECT_TRUE(m_script.stopped);
}

struct TipRow {
    const char* name;
    std::wstring a;
    std::wstring b;
    bool tip; // whether r is too narrow for the result
};

std::vector<TipRow> tipRows()
{
    return {
        { "short", L"12", L"18", false },
        { "wider than r", std::wstring(40, L'7'), std::wstring(40, L'7'), true },
        { "short again", L"4", L"12", false },
        { "long enough to be cut", std::wstring(1000, L'7'), std::wstring(1000, L'7'), true },
    };
}

TEST_F(WindowTest, resultTooWideForRHasATip)
{
    HWND r = control(form::ControlR);
    HWND tip = ownedWindow(TOOLTIPS_CLASSW);
    ASSERT_NE(tip, nullptr) << "r has no tooltip control";
    const auto tipText = [&] {
        std::array<wchar_t, 4096> text {};
        TTTOOLINFOW tool {};
        tool.cbSize = TTTOOLINFOW_V2_SIZE;
        tool.hwnd = m_form->handle();
        tool.uId = reinterpret_cast<UINT_PTR>(r);
        tool.lpszText = text.data();
        SendMessageW(tip, TTM_GETTEXTW, text.size(), reinterpret_cast<LPARAM>(&tool));
        return std::wstring(text.data());
    };
    // A tip wraps only between words, so the window cuts a long number into
    // lines of its own.
    const auto withoutLineBreaks = [](std::wstring text) {
        std::erase_if(text, [](wchar_t c) { return c == L'\r' || c == L'\n'; });
        return text;
    };

    for (const TipRow& row : tipRows()) {
        press(row.a, row.b);
        const form::NewResult result
            = form::pressOutcome(runFindAction(toUtf8(row.a), toUtf8(row.b)), toUtf8(row.a), toUtf8(row.b)).result;
        ASSERT_TRUE(endRunWith(toUtf16(result.text))) << row.name;
        EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), row.tip ? 1 : 0) << row.name;
        if (row.tip) {
            EXPECT_EQ(withoutLineBreaks(tipText()), toUtf16(result.toolTip)) << row.name;
        }
    }

    // The user's own text in r: the tip was the result's.
    SendMessageW(r, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"8"));
    EXPECT_EQ(SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0), 0) << "the tip outlives an edit of r";
}

std::vector<std::pair<HWND, LONG>> g_liveRegionEvents;

void CALLBACK onLiveRegionChanged(HWINEVENTHOOK /*hook*/, DWORD /*event*/, HWND window, LONG object, LONG /*child*/,
                                  DWORD /*thread*/, DWORD /*time*/)
{
    g_liveRegionEvents.emplace_back(window, object);
}

TEST_F(WindowTest, newResultIsAnnounced)
{
    g_liveRegionEvents.clear();
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_OBJECT_LIVEREGIONCHANGED, EVENT_OBJECT_LIVEREGIONCHANGED, nullptr,
                                         onLiveRegionChanged, GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT);
    ASSERT_NE(hook, nullptr);
    press(L"12", L"18");
    const form::NewResult result = form::pressOutcome(runFindAction("12", "18"), "12", "18").result;
    ASSERT_TRUE(endRunWith(L"6"));
    EXPECT_TRUE(pumpUntil([] { return !g_liveRegionEvents.empty(); })) << "no live region event";
    UnhookWinEvent(hook);
    ASSERT_EQ(g_liveRegionEvents.size(), 1U);
    EXPECT_EQ(g_liveRegionEvents.front().first, m_form->announcer());
    EXPECT_EQ(g_liveRegionEvents.front().second, OBJID_CLIENT);
    EXPECT_EQ(windowText(m_form->announcer()), toUtf16(result.announcement));
    RECT box {};
    GetClientRect(m_form->announcer(), &box);
    EXPECT_TRUE(IsRectEmpty(&box)) << "the announcer takes room in the window";
}

// What a screen reader reads as a field's name, through the accessible
// object Windows makes for it; an error's text when there is none.
std::wstring accessibleName(HWND control)
{
    IAccessible* accessible = nullptr;
    const HRESULT found = AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                                     reinterpret_cast<void**>(&accessible));
    if (FAILED(found) || !accessible)
        return L"<no accessible object: " + std::to_wstring(found) + L">";
    VARIANT self {};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    const HRESULT named = accessible->get_accName(self, &name);
    accessible->Release();
    if (FAILED(named) || !name)
        return L"<no name: " + std::to_wstring(named) + L">";
    std::wstring text(name, SysStringLen(name));
    SysFreeString(name);
    return text;
}

// Dynamic Annotation gives the names; where the platform has no annotation
// service, nothing can be checked.
TEST_F(WindowTest, fieldsHaveTheirAccessibleNames)
{
    Annotations probe;
    if (!probe.isAvailable())
        GTEST_SKIP() << "this platform has no annotation service (CLSID_AccPropServices)";
    HWND field = CreateWindowExW(0, L"EDIT", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    const bool taken = probe.setName(field, L"probe");
    probe.clear(field);
    DestroyWindow(field);
    if (!taken)
        GTEST_SKIP() << "this platform's annotation service takes no name (SetHwndPropStr fails); a reads as \""
                     << toUtf8(accessibleName(control(form::ControlA))) << "\"";
    for (const form::ControlIndex index : { form::ControlA, form::ControlB, form::ControlR }) {
        EXPECT_EQ(toUtf8(accessibleName(control(index))), form::kControls.at(index).accessibleName)
            << form::kControls.at(index).name;
    }
}

} // namespace
