// The page's engine, compiled to WebAssembly: the form library's press on the
// page's thread, drawing through the page's view (page.js), and the find
// action run in chunks in a worker (worker.js). Both load this one module;
// each calls only its own side of it.
//
// The bridge to the page is declared here once. Each call of the page's view
// is one message: a name and named fields, written below with ViewCall, which
// page.js's view takes as one object. The page calls in through six entry
// points, and the worker through one: zolk_start(), zolk_event() for what
// carries no text, zolk_input() for the user's input, zolk_press(),
// zolk_run_ended() and zolk_place_progress_window(); zolk_find().
//
// Texts cross as UTF-8 bytes with a length, never as NUL-ended strings: a
// field may hold a NUL.

#include "chunkedfind.h"
#include "input.h"
#include "keys.h"
#include "layout.h"
#include "pagefit.h"
#include "placement.h"
#include "press.h"

#include <emscripten.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>

// The fields of the view call being written, then the call itself; the view
// is page.js's, Module.view.
// clang-format off
EM_JS(void, jsTextField, (const char* name, int nameSize, const char* text, int textSize), {
    Module.viewCall[Module.textAt(name, nameSize)] = Module.textAt(text, textSize);
});
EM_JS(void, jsNumberField, (const char* name, int nameSize, double value), {
    Module.viewCall[Module.textAt(name, nameSize)] = value;
});
EM_JS(double, jsCallView, (const char* name, int nameSize), {
    const fields = Module.viewCall;
    Module.viewCall = {};
    return Number(Module.view[Module.textAt(name, nameSize)](fields) || 0);
});

// The calls into the worker's script, worker.js.
EM_JS(void, jsPostProgress, (double fraction), { Module.postProgress(fraction); });
EM_JS(void, jsPostOutcome, (int status, const char* text, int textSize, double passes, int origin), {
    Module.postOutcome(status, HEAPU8.slice(text, text + textSize), passes, origin);
});
// clang-format on

namespace {

namespace form = zolk::form;

int length(std::string_view text)
{
    return static_cast<int>(text.size());
}

std::string textOf(const char* bytes, int size)
{
    return { bytes, static_cast<std::size_t>(size) };
}

// One call of the page's view, its fields written one by one.
class ViewCall
{
public:
    explicit ViewCall(std::string_view name)
        : m_name(name)
    { }

    ViewCall& text(std::string_view field, std::string_view value)
    {
        jsTextField(field.data(), length(field), value.data(), length(value));
        return *this;
    }
    ViewCall& number(std::string_view field, double value)
    {
        jsNumberField(field.data(), length(field), value);
        return *this;
    }
    ViewCall& flag(std::string_view field, bool value) { return number(field, value ? 1 : 0); }

    // What the view answers, as a number: 0 for nothing.
    double send() const { return jsCallView(m_name.data(), length(m_name)); }

private:
    std::string_view m_name;
};

// The names of the texts the page is told at the start, one list a field.
template<std::size_t Size> std::string joined(const std::array<std::string_view, Size>& names)
{
    std::string list;
    for (const std::string_view name : names)
        list.append(list.empty() ? "" : " ").append(name);
    return list;
}

// What the page tells zolk_event(), numbered as it hands them over.
enum class PageEvent : std::uint8_t {
    Tick,
    RunDone,
    Cancel,
    ProgressClosed,
    MessageClosed,
    ResultEdited,
    RunProgressed, // with the fraction done, below 0 while the length is unknown
    RunOutOfMemory, // the worker's engine could not have the memory the run needs
    RunFailed, // the worker could not run at all: its script did not load, say
    ViewportChanged, // its width, or whether the touch fit's query holds
    Count,
};
constexpr std::array<std::string_view, static_cast<std::size_t>(PageEvent::Count)> kPageEvents {
    "tick",         "runDone",       "cancel",         "progressClosed", "messageClosed",
    "resultEdited", "runProgressed", "runOutOfMemory", "runFailed",      "viewportChanged",
};

// The run of a press, in the page's worker. The worker tells the page how
// far it is and how it ended; page.js hands that on here.
class WebRun final : public form::PressRun
{
public:
    // The page posts the worker the texts it pressed with, as it holds them.
    explicit WebRun(std::function<void()> done)
        : m_done(std::move(done))
    {
        ViewCall("startRun").send();
    }
    ~WebRun() override { stop(); }
    WebRun(const WebRun&) = delete;
    WebRun& operator=(const WebRun&) = delete;

    // A worker cannot be asked to stop between two chunks: the page ends it
    // and starts a fresh one for the next press.
    void stop() noexcept override
    {
        if (m_outcome)
            return;
        ViewCall("stopRun").send();
        ended(stopped());
    }

    zolk::FindOutcome finish() override { return m_outcome.value_or(stopped()); }
    [[nodiscard]] std::optional<double> fractionDone() const noexcept override { return m_fraction; }
    [[nodiscard]] bool hostFailed() const noexcept override { return m_hostFailed; }

    void progressed(std::optional<double> fraction) noexcept
    {
        if (!m_outcome)
            m_fraction = fraction;
    }

    void ended(zolk::FindOutcome outcome) noexcept
    {
        if (m_outcome)
            return;
        m_outcome = std::move(outcome);
        m_done();
    }

    void failed() noexcept
    {
        if (!m_outcome)
            m_hostFailed = true;
        ended(stopped());
    }

private:
    static zolk::FindOutcome stopped() { return { zolk::FindStatus::Stopped, {}, 0, zolk::ValueOrigin::None }; }

    std::function<void()> m_done;
    std::optional<double> m_fraction;
    std::optional<zolk::FindOutcome> m_outcome;
    bool m_hostFailed = false;
};

// The run under way, for the worker's news to reach; at most one at a time.
WebRun* g_run = nullptr;

class WebView final : public form::PressView
{
public:
    void postRunDone() override { ViewCall("postRunDone").send(); }
    void scheduleTick(std::chrono::milliseconds delay) override
    {
        ViewCall("scheduleTick").number("milliseconds", static_cast<double>(delay.count())).send();
    }
    void cancelTick() override { ViewCall("cancelTick").send(); }
    void setBusy(bool busy) override { ViewCall("setBusy").flag("busy", busy).send(); }
    void pressTrouver() override { ViewCall("pressTrouver").send(); }
    void keepTextOfA() override { ViewCall("keepTextOfA").send(); }
    void showProgress() override { ViewCall("showProgress").flag("modal", form::kProgressWindowModal).send(); }
    void setProgress(const form::ProgressState& state) override
    {
        ViewCall("setProgress")
            .number("steps", state.steps.value_or(-1))
            .number("maxSteps", form::kProgressSteps)
            .text("percent", state.percent)
            .send();
    }
    void hideProgress() override { ViewCall("hideProgress").send(); }
    void showResult(const form::NewResult& result) override
    {
        const bool fits = ViewCall("toolTipFits").text("toolTip", result.toolTip).send() != 0;
        ViewCall("showResult")
            .text("text", result.text)
            .flag("isTextOfA", result.isTextOfA)
            .text("toolTip", form::resultToolTip(result, fits))
            .text("announcement", result.announcement)
            .send();
    }
    void clearResultTip() override { ViewCall("clearResultTip").send(); }
    void showMessage(const form::Message& message) override
    {
        ViewCall("showMessage")
            .text("title", message.title)
            .text("headline", message.headline.shown)
            .text("spokenHeadline", message.headline.spoken)
            .text("detail", message.detail.shown)
            .text("spokenDetail", message.detail.spoken)
            .number("maxWidthPercent", form::kMessageMaxWidthPercent)
            .send();
    }
    void closeMessage() override { ViewCall("closeMessage").send(); }
    void focusField(form::ControlIndex field) override
    {
        ViewCall("focusField").text("name", form::kControls.at(field).name).send();
    }
};

std::unique_ptr<form::PressRun> startWebRun(const std::string& /*textA*/, const std::string& /*textB*/,
                                            std::function<void()> done)
{
    auto run = std::make_unique<WebRun>(std::move(done));
    g_run = run.get();
    return run;
}

struct Page {
    WebView view;
    form::Press press { view, startWebRun };
};

Page& page()
{
    static Page thePage;
    return thePage;
}

// The element named `name` (a control, or Form1 itself) at `box`.
void placeControl(std::string_view name, const form::PixelRect& box)
{
    ViewCall("placeControl")
        .text("name", name)
        .number("left", box.left)
        .number("top", box.top)
        .number("width", box.width)
        .number("height", box.height)
        .send();
}

// Places the controls on the grid, scaled for how the page fits the screen
// and so that each shows its content whole, as the page measures it in the
// font its fit gives.
void placeControls()
{
    const form::PageFit fit = ViewCall("touchFits").send() != 0 ? form::PageFit::Touch : form::PageFit::Desktop;
    std::array<form::PixelSize, form::ControlCount> needed {};
    for (std::size_t i = 0; i < form::ControlCount; ++i) {
        const std::string_view name = form::kControls.at(i).name;
        needed.at(i) = { static_cast<int>(ViewCall("neededWidth").text("name", name).send()),
                         static_cast<int>(ViewCall("neededHeight").text("name", name).send()) };
    }
    const form::GridScale scale = form::gridScale(fit, needed, static_cast<int>(ViewCall("viewportWidth").send()));
    for (std::size_t i = 0; i < form::ControlCount; ++i) {
        const form::ControlSpec& control = form::kControls.at(i);
        placeControl(control.name,
                     form::controlPlace(control.kind, form::toPixels(control.twips, scale), needed.at(i)));
    }
    const form::PixelSize client = form::clientPixels(scale);
    placeControl(form::kWindowName, { 0, 0, client.width, client.height });
}

} // namespace

extern "C" {

// --- the page's side ---

// The page starts: it is told how to number what it hands over, then the
// press begins.
EMSCRIPTEN_KEEPALIVE void zolk_start()
{
    std::array<std::string_view, form::ControlCount> controls {};
    for (std::size_t i = 0; i < form::ControlCount; ++i)
        controls.at(i) = form::kControls.at(i).name;
    ViewCall("connect")
        .text("inputEvents", joined(zolk::web::kInputEvents))
        .text("namedKeys", joined(zolk::web::kNamedKeys))
        .text("controls", joined(controls))
        .text("pageEvents", joined(kPageEvents))
        .text("touchQuery", form::touchMediaQuery())
        .send();
    placeControls();
    page().press.windowShown();
}

// What the page tells that carries no text; `value` for RunProgressed.
EMSCRIPTEN_KEEPALIVE void zolk_event(int event, double value)
{
    form::Press& press = page().press;
    switch (static_cast<PageEvent>(event)) {
    case PageEvent::Tick:
        press.tick();
        break;
    case PageEvent::RunDone:
        g_run = nullptr;
        press.runDone();
        break;
    case PageEvent::Cancel:
        press.cancel();
        break;
    case PageEvent::ProgressClosed:
        press.progressClosed();
        break;
    case PageEvent::MessageClosed:
        press.messageClosed();
        break;
    case PageEvent::ResultEdited:
        press.resultEdited();
        break;
    case PageEvent::RunProgressed:
        if (g_run)
            g_run->progressed(value < 0 ? std::nullopt : std::optional<double>(value));
        break;
    case PageEvent::RunOutOfMemory:
        if (g_run)
            g_run->ended({ zolk::FindStatus::OutOfMemory, {}, 0, zolk::ValueOrigin::None });
        break;
    case PageEvent::RunFailed:
        if (g_run)
            g_run->failed();
        break;
    case PageEvent::ViewportChanged:
        placeControls();
        break;
    case PageEvent::Count:
        break;
    }
}

// The user's input, as the page numbers it (see input.h): whether it must go
// no further, the form having taken it or dropped it.
EMSCRIPTEN_KEEPALIVE bool zolk_input(int event, int key, unsigned modifiers, int control, bool inDialog)
{
    return page().press.filterInput(zolk::web::toUserInput(event, key, modifiers, control, inDialog));
}

// Trouver was pressed: whether a press started with these texts.
EMSCRIPTEN_KEEPALIVE bool zolk_press(const char* textA, int textASize, const char* textB, int textBSize)
{
    return page().press.start(textOf(textA, textASize), textOf(textB, textBSize));
}

EMSCRIPTEN_KEEPALIVE void zolk_run_ended(int status, const char* text, int textSize, double passes, int origin)
{
    if (g_run)
        g_run->ended({ static_cast<zolk::FindStatus>(status), textOf(text, textSize),
                       static_cast<std::uint64_t>(passes), static_cast<zolk::ValueOrigin>(origin) });
}

// Places the progress window by Form1 in the page's viewport, in CSS pixels.
EMSCRIPTEN_KEEPALIVE void zolk_place_progress_window(int viewportWidth, int viewportHeight, int formLeft, int formTop,
                                                     int formWidth, int formHeight, int titleWidth, int lineWidth,
                                                     int frameWidth, int dialogHeight)
{
    const int width = form::pageProgressWidth(titleWidth, lineWidth, frameWidth, viewportWidth);
    // The page is its own work area, and Form1 has no title bar.
    const form::PixelRect place = form::progressWindowPlace({ 0, 0, viewportWidth, viewportHeight },
                                                            { formLeft, formTop, formWidth, formHeight }, formTop,
                                                            { width + frameWidth, dialogHeight }, form::kDesignDpi);
    ViewCall("placeProgressWindow").number("left", place.left).number("top", place.top).number("width", width).send();
}

// --- the worker's side ---

// Runs the find action to its end, posting its progress between chunks.
EMSCRIPTEN_KEEPALIVE void zolk_find(const char* textA, int textASize, const char* textB, int textBSize)
{
    form::ChunkedFind find(textOf(textA, textASize), textOf(textB, textBSize));
    std::uint64_t passes = zolk::kPassesBetweenChecks;
    for (;;) {
        const double start = emscripten_get_now();
        const std::optional<zolk::FindOutcome> outcome = find.run(passes);
        if (outcome) {
            jsPostOutcome(static_cast<int>(outcome->status), outcome->text.data(), length(outcome->text),
                          static_cast<double>(outcome->passes), static_cast<int>(outcome->origin));
            return;
        }
        jsPostProgress(find.fractionDone().value_or(-1));
        passes = form::nextChunk(passes, emscripten_get_now() - start);
    }
}

} // extern "C"
