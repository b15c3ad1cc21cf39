// Drives the Windows program from outside, as its user would: finds its
// window, pastes into its fields, presses Trouver, answers its message box
// and its progress window, moves the mouse over it, and listens to what it
// tells assistive technology as a screen reader would (the windows it makes,
// its live region); reports one line per check, then "N passed, N failed".
// Keys are posted to the program's queue, so they reach its message loop as
// typed keys do.
//
//   zolk_windows_driver.exe [--density-only] PROGRAM.exe [SHOTS_FOLDER]
//
// With a shots folder, the driver prints "shot NAME" at the moments worth a
// picture and waits (a few seconds at most) for NAME.png to appear there.
// --density-only is for a run at another density than 96 dpi: it checks only
// what the density changes (the window's layout, the tip over a long result,
// the messages, the progress window). What a press does, keys, cursor and
// closing are the same at any density, and a run at 96 dpi checks them.
#include "findaction.h"
#include "outcome.h"
#include "text.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace std::chrono_literals;
using zolk::win32::toUtf16;
using zolk::win32::toUtf8;
using Clock = std::chrono::steady_clock;

// Long enough for the program's answer on a loaded machine: with two busy
// loops a core beside it, a press of the 64 KiB pair kept the program from
// answering for more than 20 s.
constexpr auto kDeadline = 60s;
constexpr std::wstring_view kLongB = L"999999999999999"; // with 1 in a: a run long enough to be stopped

// Delivers the driver's own messages, among them the events of the
// program's accessibility that the driver listens to.
void deliverMessages()
{
    MSG message {};
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) != FALSE)
        DispatchMessageW(&message);
}

// Polls `condition` until it holds or `deadline` passes; whether it held.
template<class Condition> bool waitFor(Condition condition, std::chrono::milliseconds deadline = kDeadline)
{
    const auto end = Clock::now() + deadline;
    deliverMessages();
    while (!condition()) {
        if (Clock::now() > end)
            return condition();
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        deliverMessages();
    }
    return true;
}

// What the program tells assistive technology, in the order it does: the
// windows it makes, and the changes of its live regions.
struct SeenEvent {
    DWORD event;
    HWND window;
    std::wstring windowClass; // as the event comes in; empty for a window gone by then
};
std::vector<SeenEvent> g_events;

std::wstring className(HWND window)
{
    std::array<wchar_t, 256> name {};
    const int length = GetClassNameW(window, name.data(), static_cast<int>(name.size()));
    return { name.data(), static_cast<std::size_t>(length > 0 ? length : 0) };
}

void CALLBACK onEvent(HWINEVENTHOOK /*hook*/, DWORD event, HWND window, LONG object, LONG child, DWORD /*thread*/,
                      DWORD /*time*/)
{
    if (object == (event == EVENT_OBJECT_CREATE ? OBJID_WINDOW : OBJID_CLIENT) && child == CHILDID_SELF)
        g_events.push_back({ event, window, className(window) });
}

// Whether a window of that class was made since the event log was cleared;
// a window gone before its event came in counts too. (Wine raises no
// EVENT_OBJECT_SHOW; the progress window is made only to be shown.)
bool hasMade(const wchar_t* windowClass)
{
    return std::any_of(g_events.begin(), g_events.end(), [&](const SeenEvent& seen) {
        return seen.event == EVENT_OBJECT_CREATE
            && (seen.windowClass.empty() || lstrcmpiW(seen.windowClass.c_str(), windowClass) == 0);
    });
}

bool hasLiveRegionChanged(HWND region)
{
    return std::any_of(g_events.begin(), g_events.end(), [&](const SeenEvent& seen) {
        return seen.event == EVENT_OBJECT_LIVEREGIONCHANGED && seen.window == region;
    });
}

// A text as a report line can show it: quoted, control characters as '?',
// the middle of a long text left out.
std::string shown(std::wstring_view text)
{
    constexpr std::size_t kShown = 40;
    std::wstring visible(text.substr(0, kShown));
    const auto control = [](wchar_t c) { return c < L' '; };
    std::replace_if(visible.begin(), visible.end(), control, L'?');
    std::string result = "\"" + toUtf8(visible) + "\"";
    if (text.size() > kShown)
        result += "... (" + std::to_string(text.size()) + " characters)";
    return result;
}

class Report
{
public:
    void check(bool ok, const std::string& name, const std::string& seen = {})
    {
        ++(ok ? m_passed : m_failed);
        std::printf("%s %s%s\n", ok ? "ok  " : "FAIL", name.c_str(),
                    ok || seen.empty() ? "" : (": saw " + seen).c_str());
        std::fflush(stdout);
    }

    int finish() const
    {
        std::printf("%d passed, %d failed\n", m_passed, m_failed);
        return m_failed == 0 ? 0 : 1;
    }

private:
    int m_passed = 0;
    int m_failed = 0;
};

// The program, seen from outside.
class Program
{
public:
    explicit Program(const std::wstring& exe)
    {
        std::wstring commandLine = L"\"" + exe + L"\"";
        STARTUPINFOW startup {};
        startup.cb = sizeof(startup);
        if (CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                           &m_process)
            == FALSE)
            return;
        const auto listen = [this](DWORD event) {
            return SetWinEventHook(event, event, nullptr, onEvent, m_process.dwProcessId, 0, WINEVENT_OUTOFCONTEXT);
        };
        m_hooks = { listen(EVENT_OBJECT_CREATE), listen(EVENT_OBJECT_LIVEREGIONCHANGED) };
        waitFor([this] { return (m_form = topLevel(L"Form1")) != nullptr; });
        for (HWND control = GetWindow(m_form, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT))
            m_children.push_back(control);
        // Helper window of ours that owns what the driver puts on the clipboard.
        m_clipboardOwner = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    }

    ~Program()
    {
        if (m_process.hProcess && WaitForSingleObject(m_process.hProcess, 0) == WAIT_TIMEOUT)
            TerminateProcess(m_process.hProcess, 1);
        CloseHandle(m_process.hThread);
        CloseHandle(m_process.hProcess);
        DestroyWindow(m_clipboardOwner);
        for (HWINEVENTHOOK hook : m_hooks)
            UnhookWinEvent(hook);
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    HWND form() const { return m_form; }
    const std::vector<HWND>& children() const { return m_children; }
    // The controls in tab order, once the start checks have found them there.
    HWND a() const { return child(0); }
    HWND b() const { return child(1); }
    HWND trouver() const { return child(2); }
    HWND r() const { return child(4); }
    // Holds what a screen reader says of a new result.
    HWND announcer() const { return child(5); }

    // A window the program's Form1 owns, shown or not, of a class.
    HWND ownedWindow(const wchar_t* windowClass) const
    {
        HWND window = nullptr;
        while ((window = FindWindowExW(nullptr, window, windowClass, nullptr)) != nullptr)
            if (GetWindow(window, GW_OWNER) == m_form)
                return window;
        return nullptr;
    }

    // The program's visible top-level window of a class, or nothing.
    HWND topLevel(const wchar_t* windowClass) const
    {
        struct Search {
            DWORD processId;
            const wchar_t* windowClass;
            HWND found;
        } search { m_process.dwProcessId, windowClass, nullptr };
        EnumWindows(
            [](HWND window, LPARAM data) -> BOOL {
                auto* wanted = reinterpret_cast<Search*>(data);
                DWORD processId = 0;
                GetWindowThreadProcessId(window, &processId);
                if (processId != wanted->processId || IsWindowVisible(window) == FALSE
                    || lstrcmpiW(className(window).c_str(), wanted->windowClass) != 0)
                    return TRUE;
                wanted->found = window;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&search));
        return search.found;
    }

    static std::wstring text(HWND window)
    {
        DWORD_PTR length = 0;
        const auto wait = static_cast<UINT>(std::chrono::milliseconds(kDeadline).count());
        SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_NORMAL, wait, &length);
        std::wstring text(length, L'\0');
        DWORD_PTR copied = 0;
        SendMessageTimeoutW(window, WM_GETTEXT, length + 1, reinterpret_cast<LPARAM>(text.data()), SMTO_NORMAL, wait,
                            &copied);
        text.resize(copied);
        return text;
    }

    // Replaces the field's text with `text`, through the clipboard.
    void paste(HWND field, std::wstring_view text) const
    {
        const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
        HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
        auto* data = static_cast<wchar_t*>(GlobalLock(memory));
        text.copy(data, text.size());
        data[text.size()] = L'\0';
        GlobalUnlock(memory);
        waitFor([this] { return OpenClipboard(m_clipboardOwner) != FALSE; });
        EmptyClipboard();
        SetClipboardData(CF_UNICODETEXT, memory);
        CloseClipboard();
        SendMessageW(field, EM_SETSEL, 0, -1);
        SendMessageW(field, WM_PASTE, 0, 0);
    }

    HWND focus() const
    {
        GUITHREADINFO info {};
        info.cbSize = sizeof(info);
        GetGUIThreadInfo(m_process.dwThreadId, &info);
        return info.hwndFocus;
    }

    static void postKey(HWND window, UINT key)
    {
        PostMessageW(window, WM_KEYDOWN, key, 1);
        PostMessageW(window, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001));
    }

    // Tab until `target` has the focus; whether it got there.
    bool focusOn(HWND target) const
    {
        for (int i = 0; i <= static_cast<int>(m_children.size()) && focus() != target; ++i) {
            HWND before = focus();
            postKey(before, VK_TAB);
            waitFor([&] { return focus() != before; }, 5s);
        }
        return focus() == target;
    }

    bool hasEnded(std::chrono::milliseconds deadline) const
    {
        return WaitForSingleObject(m_process.hProcess, static_cast<DWORD>(deadline.count())) == WAIT_OBJECT_0;
    }

private:
    HWND child(std::size_t index) const { return index < m_children.size() ? m_children[index] : nullptr; }

    PROCESS_INFORMATION m_process {};
    HWND m_form = nullptr;
    std::vector<HWND> m_children;
    HWND m_clipboardOwner = nullptr;
    std::vector<HWINEVENTHOOK> m_hooks;
};

// Names a moment worth a picture and waits for the picture to be taken.
class Shots
{
public:
    explicit Shots(std::wstring folder)
        : m_folder(std::move(folder))
    { }

    bool enabled() const { return !m_folder.empty(); }

    void take(const char* name) const
    {
        if (m_folder.empty())
            return;
        const std::wstring path = m_folder + L"\\" + std::wstring(name, name + std::strlen(name)) + L".png";
        DeleteFileW(path.c_str()); // a picture from an earlier run is not this one
        std::printf("shot %s\n", name);
        std::fflush(stdout);
        waitFor([&] { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }, 10s);
    }

private:
    std::wstring m_folder;
};

LONG width(const RECT& rect)
{
    return rect.right - rect.left;
}

void checkStart(Program& program, Report& report)
{
    HWND form = program.form();
    report.check(form != nullptr, "the window Form1 appears");
    report.check(Program::text(form) == L"Calcul de ZOLK", "title", shown(Program::text(form)));

    // The last, of no size, holds what a screen reader says of a new result.
    const std::array<const wchar_t*, 6> classes { L"Edit", L"Edit", L"Button", L"Static", L"Edit", L"Static" };
    std::string seenClasses;
    bool classesMatch = program.children().size() == classes.size();
    for (std::size_t i = 0; i < program.children().size(); ++i) {
        seenClasses += toUtf8(className(program.children()[i])) + " ";
        classesMatch = classesMatch && i < classes.size()
            && lstrcmpiW(className(program.children()[i]).c_str(), classes.at(i)) == 0;
    }
    report.check(classesMatch, "five controls in tab order: a, b, Trouver, Label1, r; then the announcer", seenClasses);

    const std::array<const wchar_t*, 5> texts { L"ZOLK 1", L"ZOLK 2", L"&Trouver", L"Le ZOLK est :", L"R\u00e9sultat" };
    for (std::size_t i = 0; i < program.children().size() && i < texts.size(); ++i) {
        const std::wstring text = Program::text(program.children()[i]);
        report.check(text == texts.at(i), "start text " + shown(texts.at(i)), shown(text));
    }

    report.check(waitFor([&] { return program.focus() == program.a(); }), "focus in a at start");
    const auto selection = static_cast<DWORD>(SendMessageW(program.a(), EM_GETSEL, 0, 0));
    report.check(LOWORD(selection) == 0 && HIWORD(selection) == 6, "a's text selected at start",
                 std::to_string(LOWORD(selection)) + ".." + std::to_string(HIWORD(selection)));
    const auto style = static_cast<DWORD>(GetWindowLongPtrW(form, GWL_STYLE));
    report.check((style & WS_MAXIMIZEBOX) == 0, "no maximise box");
    report.check((style & WS_MINIMIZEBOX) != 0, "a minimise box");
    report.check((style & WS_THICKFRAME) == 0, "a fixed size");
    for (HWND field : { program.a(), program.b(), program.r() }) {
        const auto limit = static_cast<DWORD>(SendMessageW(field, EM_GETLIMITTEXT, 0, 0));
        const auto fieldStyle = static_cast<DWORD>(GetWindowLongPtrW(field, GWL_STYLE));
        report.check(limit >= 0x7FFFFFFE && (fieldStyle & ES_READONLY) == 0, "an editable field without a length limit",
                     std::to_string(limit));
    }
    const auto buttonStyle = static_cast<DWORD>(GetWindowLongPtrW(program.trouver(), GWL_STYLE)) & BS_TYPEMASK;
    report.check(buttonStyle == BS_PUSHBUTTON, "Trouver is not a default button", std::to_string(buttonStyle));

    // Wine may hand on the window manager's first idea of the frame before
    // the window's own place: the place is awaited, not read once.
    RECT frame {};
    RECT work {};
    const auto centred = [&] {
        GetWindowRect(form, &frame);
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        const LONG offCentre = (frame.left - work.left) - (work.right - frame.right);
        return offCentre >= -1 && offCentre <= 1;
    };
    report.check(waitFor(centred), "centred on the work area",
                 std::to_string(frame.left) + ".." + std::to_string(frame.right) + " in " + std::to_string(work.left)
                     + ".." + std::to_string(work.right));
    RECT client {};
    GetClientRect(form, &client);
    report.check(width(client) >= MulDiv(3960, static_cast<int>(GetDpiForWindow(form)), 1440),
                 "client area at least 3960 twips wide", std::to_string(width(client)));
}

// What the user types first replaces the start text of a.
void checkTypingAtStart(Program& program, Report& report)
{
    Program::postKey(program.a(), '1');
    Program::postKey(program.a(), '2');
    // Both what is right and what is wrong hold "12" once both keys are in.
    report.check(waitFor([&] { return Program::text(program.a()).find(L"12") != std::wstring::npos; })
                     && Program::text(program.a()) == L"12",
                 "typing 12 at start replaces a's text", shown(Program::text(program.a())));
}

void checkTabOrder(Program& program, Report& report)
{
    const std::array<HWND, 4> order { program.b(), program.trouver(), program.r(), program.a() };
    const std::array<const char*, 4> names { "b", "Trouver", "r", "a" };
    for (std::size_t i = 0; i < order.size(); ++i) {
        Program::postKey(program.focus(), VK_TAB);
        report.check(waitFor([&] { return program.focus() == order.at(i); }),
                     std::string("Tab moves to ") + names.at(i));
    }
}

constexpr std::wstring_view kBefore = L"avant";

// Fills the fields for a press; r gets a text no press gives.
void enter(const Program& program, std::wstring_view a, std::wstring_view b)
{
    program.paste(program.a(), a);
    program.paste(program.b(), b);
    program.paste(program.r(), kBefore);
}

bool resultShows(const Program& program)
{
    return waitFor([&] { return Program::text(program.r()) != kBefore; });
}

struct ResultRow {
    const char* name;
    std::wstring a;
    std::wstring b;
    std::wstring aHolds; // what a holds after the paste, when not `a`
};

// What the form library says a press of the texts in a and b leaves: the
// program only draws it.
zolk::form::PressOutcome formOutcome(const std::wstring& a, const std::wstring& b)
{
    const std::string textA = toUtf8(a);
    const std::string textB = toUtf8(b);
    return zolk::form::pressOutcome(zolk::runFindAction(textA, textB), textA, textB);
}

// Wine's edit control slows down with the square of its text's length (a
// 256 KiB paste takes half a minute there, 1 MiB does not end in minutes),
// so under Wine the long paste is 64 KiB; on Windows it is 1 MiB.
std::size_t longPasteLength()
{
    const bool underWine = GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
    return underWine ? std::size_t { 1 } << 16 : std::size_t { 1 } << 20;
}

const std::vector<ResultRow>& resultRows()
{
    static const std::wstring digits(longPasteLength(), L'7');
    static const std::vector<ResultRow> rows {
        { "12 18", L"12", L"18", {} },
        { "4 12", L"4", L"12", {} },
        { "start texts", L"ZOLK 1", L"ZOLK 2", {} },
        { "surrogate pair", L"12\xd83d\xde00", L"12", {} },
        // a's own text, which no round trip through UTF-8 keeps.
        { "lone surrogate", L"12\xd800", L"12", {} },
        { "right to left", L"12 \u05d0\u05d1\u05d2", L"12", {} },
        // A field holds no NUL: the paste ends there.
        { "embedded NUL",
          std::wstring(L"12\0"
                       L"99",
                       5),
          L"18", L"12" },
        { "a long paste of digits", digits, digits, {} },
    };
    return rows;
}

void checkResults(Program& program, Report& report, const Shots& shots)
{
    const std::wstring label = Program::text(program.children().at(3));
    for (const ResultRow& row : resultRows()) {
        enter(program, row.a, row.b);
        const std::wstring a = row.aHolds.empty() ? row.a : row.aHolds;
        const zolk::form::PressOutcome outcome = formOutcome(a, row.b);
        const std::wstring result = outcome.result.isTextOfA ? a : toUtf16(outcome.result.text);
        report.check(Program::text(program.a()) == a, std::string("paste into a: ") + row.name,
                     shown(Program::text(program.a())));
        g_events.clear();
        SendMessageW(program.trouver(), BM_CLICK, 0, 0);
        const bool shows = resultShows(program);
        const std::wstring r = Program::text(program.r());
        report.check(outcome.kind == zolk::form::PressOutcome::Kind::NewResult && shows && r == result,
                     std::string("press: ") + row.name + " -> " + shown(result), shown(r));
        report.check(Program::text(program.a()) == a && Program::text(program.b()) == row.b,
                     std::string("a and b unchanged: ") + row.name);
        // Spoken where the focus is not: the label's words, then the result.
        const bool announced = waitFor([&] { return hasLiveRegionChanged(program.announcer()); });
        const std::wstring announcement = Program::text(program.announcer());
        // Spoken from UTF-8, where a lone surrogate has become U+FFFD.
        report.check(
            announced && announcement.starts_with(label) && announcement == toUtf16(outcome.result.announcement),
            std::string("result announced: ") + row.name, announced ? shown(announcement) : "no live region event");
        if (row.a == L"12")
            shots.take("win-result");
    }
    const auto selection = static_cast<DWORD>(SendMessageW(program.r(), EM_GETSEL, 0, 0));
    report.check(selection == 0, "caret at the start of a long result", std::to_string(selection));
}

// The number of tips r has: 1 while it shows a result too wide for it.
LRESULT tipCount(const Program& program)
{
    return SendMessageW(program.ownedWindow(L"tooltips_class32"), TTM_GETTOOLCOUNT, 0, 0);
}

// What checkResults ends on, for a run that leaves it out: a result far too
// wide for r, and long enough for its tip to leave its middle out.
void checkLongResult(const Program& program, Report& report)
{
    const std::wstring digits(1000, L'7');
    enter(program, digits, digits);
    SendMessageW(program.trouver(), BM_CLICK, 0, 0);
    report.check(resultShows(program) && Program::text(program.r()) == digits, "a long result: 1000 digits",
                 shown(Program::text(program.r())));
}

// Follows a result far too wide for r (checkResults or checkLongResult).
void checkResultTip(Program& program, Report& report, const Shots& shots)
{
    HWND tip = program.ownedWindow(L"tooltips_class32");
    report.check(tip != nullptr, "r has a tooltip control");
    if (!tip)
        return;
    report.check(tipCount(program) == 1, "a result too wide for r has a tip", std::to_string(tipCount(program)));

    // The mouse over r calls the tip up; it shows the whole result, but for
    // the middle of a long one.
    RECT box {};
    GetWindowRect(program.r(), &box);
    SetCursorPos((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    const bool showsTip = waitFor([&] { return IsWindowVisible(tip) != FALSE; });
    const std::wstring result = Program::text(program.r());
    // In lines the program cuts, as a tip wraps only between words.
    std::wstring text = Program::text(tip);
    std::erase_if(text, [](wchar_t c) { return c == L'\r' || c == L'\n'; });
    report.check(showsTip && text.size() < result.size() && text.find(L'\u2026') != std::wstring::npos
                     && result.starts_with(text.substr(0, text.find(L'\u2026')))
                     && result.ends_with(text.substr(text.find(L'\u2026') + 1)),
                 "the tip shows the result, its middle left out", showsTip ? shown(text) : "no tip shows");
    shots.take("win-tooltip");
    // Away from r, over the label, for what follows.
    GetWindowRect(program.children().at(3), &box);
    SetCursorPos((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    report.check(waitFor([&] { return IsWindowVisible(tip) == FALSE; }), "the tip goes with the mouse");

    // The user's own text in r: the tip was the result's.
    program.paste(program.r(), kBefore);
    report.check(waitFor([&] { return tipCount(program) == 0; }), "editing r takes its tip away",
                 std::to_string(tipCount(program)));

    const std::wstring wide(40, L'7');
    enter(program, wide, wide);
    SendMessageW(program.trouver(), BM_CLICK, 0, 0);
    report.check(resultShows(program) && waitFor([&] { return tipCount(program) == 1; }),
                 "a result of 40 digits has a tip", std::to_string(tipCount(program)));
    // r not edited this time: the new result itself takes the tip away.
    program.paste(program.a(), L"12");
    program.paste(program.b(), L"18");
    SendMessageW(program.trouver(), BM_CLICK, 0, 0);
    report.check(waitFor([&] { return Program::text(program.r()) == L"6"; }) && tipCount(program) == 0,
                 "a result that fits r has none", std::to_string(tipCount(program)));
}

struct FailureRow {
    const char* name;
    std::wstring a;
    std::wstring b;
};

const std::vector<FailureRow>& failureRows()
{
    static const std::vector<FailureRow> rows {
        { "12abc 18", L"12abc", L"18" }, { "5 abc", L"5", L"abc" },   { "right to left", L"12 \u05d0\u05d1", L"18" },
        { "0 5", L"0", L"5" },           { "1E20 1", L"1E20", L"1" },
    };
    return rows;
}

void checkFailures(Program& program, Report& report, const Shots& shots)
{
    for (const FailureRow& row : failureRows()) {
        enter(program, row.a, row.b);
        SendMessageW(program.trouver(), BM_CLICK, 0, 0);
        HWND box = nullptr;
        report.check(waitFor([&] { return (box = program.topLevel(L"#32770")) != nullptr; }),
                     std::string("message box: ") + row.name, "no message box");
        if (!box)
            continue;
        const zolk::form::Message message = formOutcome(row.a, row.b).message;
        const std::wstring title = Program::text(box);
        const std::wstring text = Program::text(GetDlgItem(box, 0xFFFF));
        report.check(title == toUtf16(message.title), std::string("message title: ") + row.name, shown(title));
        report.check(text == toUtf16(message.whole.shown), std::string("message text: ") + row.name, shown(text));
        if (row.a == L"12abc")
            shots.take("win-message");
        SendMessageW(FindWindowExW(box, nullptr, L"Button", nullptr), BM_CLICK, 0, 0);
        report.check(waitFor([&] { return IsWindow(box) == FALSE; }), std::string("message box closes: ") + row.name);

        const bool inB = message.field == zolk::form::ControlB;
        HWND field = inB ? program.b() : program.a();
        const std::wstring fieldText = inB ? row.b : row.a;
        report.check(waitFor([&] { return program.focus() == field; }),
                     std::string("focus on the field at fault: ") + row.name);
        const auto selection = static_cast<DWORD>(SendMessageW(field, EM_GETSEL, 0, 0));
        report.check(LOWORD(selection) == 0 && HIWORD(selection) == fieldText.size(),
                     std::string("its text selected: ") + row.name);
        report.check(Program::text(program.r()) == kBefore && Program::text(program.a()) == row.a
                         && Program::text(program.b()) == row.b,
                     std::string("r, a and b unchanged: ") + row.name);
    }
}

// Presses the keys in order, then lets them go in reverse order, as typed.
void typeKeys(std::initializer_list<WORD> keys)
{
    std::vector<INPUT> inputs;
    const auto add = [&](WORD key, DWORD flags) {
        INPUT input {};
        input.type = INPUT_KEYBOARD;
        input.ki.wVk = key;
        input.ki.dwFlags = flags;
        inputs.push_back(input);
    };
    for (const WORD key : keys)
        add(key, 0);
    for (auto key = std::rbegin(keys); key != std::rend(keys); ++key)
        add(*key, KEYEVENTF_KEYUP);
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

// Enter in a field presses nothing: the Tab posted after it is not swallowed
// as it would be while a press is being worked on.
void checkKeys(Program& program, Report& report)
{
    enter(program, L"1", kLongB);
    report.check(program.focusOn(program.a()), "focus back in a");
    Program::postKey(program.a(), VK_RETURN);
    Program::postKey(program.a(), VK_TAB);
    report.check(waitFor([&] { return program.focus() == program.b(); }), "Enter in a field presses nothing");
    report.check(Program::text(program.r()) == kBefore && program.topLevel(L"ZolkProgress") == nullptr,
                 "r unchanged after Enter", shown(Program::text(program.r())));

    const auto pressWith = [&](const char* name, auto press) {
        enter(program, L"12", L"18");
        press();
        report.check(resultShows(program) && Program::text(program.r()) == L"6", name,
                     shown(Program::text(program.r())));
    };
    report.check(program.focusOn(program.trouver()), "focus on Trouver");
    pressWith("Enter on Trouver presses it", [&] { Program::postKey(program.trouver(), VK_RETURN); });
    pressWith("Space on Trouver presses it", [&] { Program::postKey(program.trouver(), VK_SPACE); });
    report.check(program.focusOn(program.a()), "focus in a for Alt+T");
    pressWith("Alt+T presses Trouver", [&] {
        constexpr LPARAM kAltDown = LPARAM { 1 } << 29;
        PostMessageW(program.a(), WM_SYSKEYDOWN, 'T', kAltDown | 1);
        PostMessageW(program.a(), WM_SYSKEYUP, 'T', static_cast<LPARAM>(0xC0000001) | kAltDown);
    });
    // The same keys from the keyboard itself, to the window in the foreground.
    SetForegroundWindow(program.form());
    report.check(waitFor([&] { return GetForegroundWindow() == program.form(); }), "Form1 in the foreground");
    pressWith("Alt+T typed presses Trouver", [] { typeKeys({ VK_MENU, 'T' }); });
}

// Starts a long run and waits for its progress window.
HWND startLongRun(Program& program, Report& report, const std::string& name)
{
    enter(program, L"1", kLongB);
    g_events.clear();
    SendMessageW(program.trouver(), BM_CLICK, 0, 0);
    HWND progress = nullptr;
    report.check(waitFor([&] { return (progress = program.topLevel(L"ZolkProgress")) != nullptr; }),
                 "progress window shows: " + name);
    // What the quick presses rely on to see no progress window.
    report.check(waitFor([] { return hasMade(L"ZolkProgress"); }), "its making is seen as an event: " + name);
    return progress;
}

void checkProgressWindow(HWND progress, const Program& program, Report& report)
{
    report.check(Program::text(progress) == L"Calcul de ZOLK", "progress title", shown(Program::text(progress)));
    HWND label = FindWindowExW(progress, nullptr, L"Static", nullptr);
    report.check(label != nullptr && Program::text(label) == L"Calcul en cours\u2026", "progress text");
    report.check(FindWindowExW(progress, nullptr, L"msctls_progress32", nullptr) != nullptr, "progress bar");
    HWND cancel = FindWindowExW(progress, nullptr, L"Button", nullptr);
    report.check(cancel != nullptr && Program::text(cancel) == L"Annuler", "Annuler button");
    RECT button {};
    GetWindowRect(cancel, &button);
    const int standard = MulDiv(23, static_cast<int>(GetDpiForWindow(progress)), 96);
    report.check(button.bottom - button.top >= standard, "Annuler is a button of standard height",
                 std::to_string(button.bottom - button.top) + " pixels");

    // The figure beside the bar says what the bar shows: its position is in
    // thousandths, the figure in hundredths, rounded down.
    HWND bar = FindWindowExW(progress, nullptr, L"msctls_progress32", nullptr);
    HWND figure = label ? FindWindowExW(progress, label, L"Static", nullptr) : nullptr;
    std::wstring seen;
    const bool agree = figure != nullptr && waitFor([&] {
                           const LRESULT before = SendMessageW(bar, PBM_GETPOS, 0, 0);
                           seen = Program::text(figure);
                           const LRESULT after = SendMessageW(bar, PBM_GETPOS, 0, 0);
                           return before == after && seen == std::to_wstring(before / 10) + L"\u00a0%";
                       });
    report.check(agree, "the bar's figure beside it", shown(seen));

    RECT form {};
    RECT client {};
    RECT box {};
    GetWindowRect(program.form(), &form);
    GetClientRect(program.form(), &client);
    MapWindowPoints(program.form(), nullptr, reinterpret_cast<POINT*>(&client), 2);
    const RECT titleBar { form.left, form.top, form.right, client.top };
    GetWindowRect(progress, &box);
    RECT overlap {};
    report.check(IntersectRect(&overlap, &titleBar, &box) == FALSE, "Form1's title bar stays in sight");
}

void checkCancel(Program& program, Report& report, const Shots& shots)
{
    HWND progress = startLongRun(program, report, "Annuler");
    if (progress) {
        checkProgressWindow(progress, program, report);
        shots.take("win-progress");
        SendMessageW(FindWindowExW(progress, nullptr, L"Button", nullptr), BM_CLICK, 0, 0);
        report.check(waitFor([&] { return IsWindow(progress) == FALSE; }), "Annuler stops the run");
        report.check(Program::text(program.r()) == kBefore, "r unchanged after Annuler");
    }

    progress = startLongRun(program, report, "Esc in the progress window");
    if (progress) {
        Program::postKey(program.focus(), VK_ESCAPE);
        report.check(waitFor([&] { return IsWindow(progress) == FALSE; }), "Esc in the progress window stops the run");
        report.check(Program::text(program.r()) == kBefore, "r unchanged after Esc");
    }

    progress = startLongRun(program, report, "Esc in Form1");
    if (progress) {
        DWORD_PTR answer = 0;
        report.check(SendMessageTimeoutW(program.form(), WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer) != 0,
                     "Form1 answers while a press is worked on");
        // Typed before the Esc, so taken from the queue before it: once the
        // run has stopped, the key has been dealt with.
        Program::postKey(program.a(), 'X');
        PostMessageW(program.a(), WM_CHAR, 'x', 1);
        Program::postKey(program.a(), VK_ESCAPE);
        report.check(waitFor([&] { return IsWindow(progress) == FALSE; }), "Esc in Form1 stops the run");
        report.check(Program::text(program.r()) == kBefore, "r unchanged after Esc in Form1");
        report.check(Program::text(program.a()) == L"1", "keys typed into a mid-run are ignored",
                     shown(Program::text(program.a())));
    }

    enter(program, L"12", L"18");
    SendMessageW(program.trouver(), BM_CLICK, 0, 0);
    report.check(resultShows(program) && Program::text(program.r()) == L"6", "12 18 -> 6 after the cancels");
}

// The cursor the program shows, seen from outside: the handle is the
// program's own, so only whether it changes tells.
HCURSOR cursorShown()
{
    CURSORINFO info {};
    info.cbSize = sizeof(info);
    GetCursorInfo(&info);
    return info.hCursor;
}

// The busy cursor over Form1 while a run goes on, without the mouse moving;
// the usual one back once the run is over.
void checkBusyCursor(Program& program, Report& report)
{
    SetForegroundWindow(program.form());
    report.check(waitFor([&] { return GetForegroundWindow() == program.form(); }), "Form1 in the foreground");
    RECT box {};
    GetWindowRect(program.a(), &box);
    SetCursorPos((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    // A whole press with the mouse still: what follows it is the cursor of a
    // once the window has dealt with the mouse's move.
    enter(program, L"12", L"18");
    SendMessageW(program.trouver(), BM_CLICK, 0, 0);
    report.check(resultShows(program), "a press with the mouse over a");
    const HCURSOR usual = cursorShown();

    // Whether it shows before the progress window, half a second later,
    // depends on how soon this driver gets to look on a busy machine: the
    // window's own test, which paces the run, holds that.
    enter(program, L"1", kLongB);
    SendMessageW(program.trouver(), BM_CLICK, 0, 0);
    report.check(waitFor([&] { return cursorShown() != usual; }), "the busy cursor while the run goes on",
                 "the same cursor");
    Program::postKey(program.a(), VK_ESCAPE);
    report.check(waitFor([&] { return cursorShown() == usual; }), "the usual cursor back once the run is stopped");
    report.check(Program::text(program.r()) == kBefore, "r unchanged after the stopped run");
}

// A run of some seconds, for a picture of its progress with a figure. How
// long a run of 1 and b takes depends on the machine and its load, so b grows
// until a run lasts past the progress window's delay; a run that ends sooner
// is only a quick press. Whether a run a little past the delay shows the
// window depends on that speed too: the press's own table, on a clock of its
// own, holds that rule.
void checkProgressFigure(Program& program, Report& report, const Shots& shots)
{
    if (!shots.enabled())
        return;
    std::string tried;
    long long b = 2'000'000'000;
    for (int attempt = 0; attempt < 7; ++attempt, b *= 8) {
        const std::wstring bText = std::to_wstring(b);
        enter(program, L"1", bText);
        SendMessageW(program.trouver(), BM_CLICK, 0, 0);
        HWND progress = nullptr;
        const bool answered = waitFor(
            [&] {
                progress = program.topLevel(L"ZolkProgress");
                return progress != nullptr || Program::text(program.r()) != kBefore;
            },
            60s);
        tried += toUtf8(bText) + (progress != nullptr ? " (shown); " : answered ? "; " : " (neither shown nor ended)");
        if (!answered)
            break;
        if (progress == nullptr)
            continue;
        // A run that ends before its figure is read was only just long
        // enough: a longer one is tried.
        bool showsFigure = false;
        waitFor(
            [&] {
                HWND line
                    = IsWindow(progress) != FALSE ? FindWindowExW(progress, nullptr, L"Static", nullptr) : nullptr;
                HWND figure = line != nullptr ? FindWindowExW(progress, line, L"Static", nullptr) : nullptr;
                const std::wstring text = figure != nullptr ? Program::text(figure) : std::wstring();
                showsFigure = !text.empty() && text != L"0\u00a0%";
                return showsFigure || IsWindow(progress) == FALSE;
            },
            60s);
        if (!showsFigure && IsWindow(progress) == FALSE)
            continue;
        report.check(showsFigure, "a longer run shows a figure past 0 %", tried);
        shots.take("win-progress-figure");
        Program::postKey(program.focus(), VK_ESCAPE);
        report.check(waitFor([&] { return IsWindow(progress) == FALSE; }), "the longer run stops with Esc");
        return;
    }
    report.check(false, "a longer run shows its progress window", "none did: " + tried);
}

void checkCloseMidRun(Program& program, Report& report)
{
    if (startLongRun(program, report, "closing") == nullptr)
        return;
    PostMessageW(program.form(), WM_CLOSE, 0, 0);
    report.check(program.hasEnded(kDeadline), "closing mid-run ends the program");
}

} // namespace

// cppcheck-suppress constParameter ; the entry point's own signature
int wmain(int argc, wchar_t* argv[])
{
    const bool densityOnly = argc > 1 && std::wstring_view(argv[1]) == L"--density-only";
    const int first = densityOnly ? 2 : 1; // PROGRAM.exe
    if (argc <= first) {
        std::fprintf(stderr, "usage: zolk_windows_driver [--density-only] PROGRAM.exe [SHOTS_FOLDER]\n");
        return 2;
    }
    // Sizes and places in the screen's own pixels, as the program sees them.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    Report report;
    const Shots shots(argc > first + 1 ? argv[first + 1] : L"");
    Program program(argv[first]);
    checkStart(program, report);
    if (program.children().size() == 6) {
        shots.take("win-start");
        if (densityOnly) {
            checkLongResult(program, report);
        } else {
            checkTypingAtStart(program, report);
            checkTabOrder(program, report);
            checkResults(program, report, shots);
        }
        checkResultTip(program, report, shots);
        checkFailures(program, report, shots);
        if (!densityOnly) {
            checkKeys(program, report);
            checkBusyCursor(program, report);
        }
        checkProgressFigure(program, report, shots);
        checkCancel(program, report, shots);
        // Last: it ends the program.
        if (!densityOnly)
            checkCloseMidRun(program, report);
    }
    return report.finish();
}
