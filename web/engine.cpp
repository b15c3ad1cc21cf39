// The page's engine, compiled to WebAssembly: the form library's press on the
// page's thread, drawing through the page's view (page.js), and the find
// action run in chunks in a worker (worker.js). Both load this one module;
// each calls only its own side of it.
//
// Texts cross between JavaScript and here as UTF-8 bytes with a length, never
// as NUL-ended strings: a field may hold a NUL.

#include "chunkedfind.h"
#include "input.h"
#include "keys.h"
#include "layout.h"
#include "placement.h"
#include "press.h"

#include <emscripten.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>

// The calls into the page's view; Module.view is page.js's.
// clang-format off
EM_JS(void, jsScheduleTick, (int milliseconds), { Module.view.scheduleTick(milliseconds); });
EM_JS(void, jsCancelTick, (), { Module.view.cancelTick(); });
EM_JS(void, jsPostRunDone, (), { Module.view.postRunDone(); });
EM_JS(void, jsSetBusy, (bool busy), { Module.view.setBusy(!!busy); });
EM_JS(void, jsShowProgress, (), { Module.view.showProgress(); });
EM_JS(void, jsSetProgress, (int steps, int maxSteps, const char* percent, int percentLength), {
    Module.view.setProgress(steps, maxSteps, Module.textAt(percent, percentLength));
});
EM_JS(void, jsHideProgress, (), { Module.view.hideProgress(); });
EM_JS(void, jsShowResult, (const char* text, int textLength, bool isTextOfA, const char* tip, int tipLength,
                           const char* announcement, int announcementLength), {
    Module.view.showResult(Module.textAt(text, textLength), !!isTextOfA, Module.textAt(tip, tipLength),
                           Module.textAt(announcement, announcementLength));
});
EM_JS(bool, jsToolTipFits, (const char* tip, int tipLength), {
    return Module.view.toolTipFits(Module.textAt(tip, tipLength));
});
EM_JS(void, jsShowMessage, (const char* title, int titleLength, const char* headline, int headlineLength,
                            const char* spokenHeadline, int spokenHeadlineLength, const char* detail, int detailLength,
                            const char* spokenDetail, int spokenDetailLength), {
    Module.view.showMessage(Module.textAt(title, titleLength), Module.textAt(headline, headlineLength),
                            Module.textAt(spokenHeadline, spokenHeadlineLength), Module.textAt(detail, detailLength),
                            Module.textAt(spokenDetail, spokenDetailLength));
});
EM_JS(void, jsPressTrouver, (), { Module.view.pressTrouver(); });
EM_JS(void, jsFocusField, (const char* name, int nameLength), {
    Module.view.focusField(Module.textAt(name, nameLength));
});
EM_JS(void, jsPlaceControl, (const char* name, int nameLength, int left, int top, int width, int height), {
    Module.view.placeControl(Module.textAt(name, nameLength), left, top, width, height);
});
EM_JS(int, jsNeededWidth, (const char* name, int nameLength), {
    return Module.view.neededWidth(Module.textAt(name, nameLength));
});
EM_JS(int, jsNeededHeight, (const char* name, int nameLength), {
    return Module.view.neededHeight(Module.textAt(name, nameLength));
});
EM_JS(void, jsPlaceProgressWindow, (int left, int top, int width), { Module.view.placeProgressWindow(left, top, width); });
EM_JS(void, jsStartRun, (const char* textA, int textALength, const char* textB, int textBLength), {
    Module.view.startRun(HEAPU8.slice(textA, textA + textALength), HEAPU8.slice(textB, textB + textBLength));
});
EM_JS(void, jsStopRun, (), { Module.view.stopRun(); });

// The calls into the worker's script, worker.js.
EM_JS(void, jsPostProgress, (double fraction), { Module.postProgress(fraction); });
EM_JS(void, jsPostOutcome, (int status, const char* text, int textLength, double passes, int origin), {
    Module.postOutcome(status, HEAPU8.slice(text, text + textLength), passes, origin);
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

// The run of a press, in the page's worker. The worker tells the page how
// far it is and how it ended; page.js hands that on here.
class WebRun final : public form::PressRun
{
public:
    WebRun(const std::string& textA, const std::string& textB, std::function<void()> done)
        : m_done(std::move(done))
    {
        jsStartRun(textA.data(), length(textA), textB.data(), length(textB));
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
        jsStopRun();
        ended(stopped());
    }

    zolk::FindOutcome finish() override { return m_outcome.value_or(stopped()); }
    [[nodiscard]] std::optional<double> fractionDone() const noexcept override { return m_fraction; }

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

private:
    static zolk::FindOutcome stopped() { return { zolk::FindStatus::Stopped, {}, 0, zolk::ValueOrigin::None }; }

    std::function<void()> m_done;
    std::optional<double> m_fraction;
    std::optional<zolk::FindOutcome> m_outcome;
};

// The run under way, for the worker's news to reach; at most one at a time.
WebRun* g_run = nullptr;

class WebView final : public form::PressView
{
public:
    void postRunDone() override { jsPostRunDone(); }
    void scheduleTick(std::chrono::milliseconds delay) override { jsScheduleTick(static_cast<int>(delay.count())); }
    void cancelTick() override { jsCancelTick(); }
    void setBusy(bool busy) override { jsSetBusy(busy); }
    void pressTrouver() override { jsPressTrouver(); }
    void showProgress() override { jsShowProgress(); }
    void setProgress(const form::ProgressState& state) override
    {
        jsSetProgress(state.steps.value_or(-1), form::kProgressSteps, state.percent.data(), length(state.percent));
    }
    void hideProgress() override { jsHideProgress(); }
    void showResult(const form::NewResult& result) override
    {
        const std::string tip
            = form::resultToolTip(result, jsToolTipFits(result.toolTip.data(), length(result.toolTip)));
        jsShowResult(result.text.data(), length(result.text), result.isTextOfA, tip.data(), length(tip),
                     result.announcement.data(), length(result.announcement));
    }
    void showMessage(const form::Message& message) override
    {
        jsShowMessage(message.title.data(), length(message.title), message.headline.shown.data(),
                      length(message.headline.shown), message.headline.spoken.data(), length(message.headline.spoken),
                      message.detail.shown.data(), length(message.detail.shown), message.detail.spoken.data(),
                      length(message.detail.spoken));
    }
    void focusField(form::ControlIndex field) override
    {
        const std::string_view name = form::kControls.at(field).name;
        jsFocusField(name.data(), length(name));
    }
};

std::unique_ptr<form::PressRun> startWebRun(std::string textA, std::string textB, std::function<void()> done)
{
    auto run = std::make_unique<WebRun>(textA, textB, std::move(done));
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

} // namespace

extern "C" {

// --- the page's side ---

EMSCRIPTEN_KEEPALIVE void zolk_window_shown()
{
    page().press.windowShown();
}

// Trouver was pressed: whether a press started with these texts.
EMSCRIPTEN_KEEPALIVE bool zolk_press(const char* textA, int textALength, const char* textB, int textBLength)
{
    return page().press.start(textOf(textA, textALength), textOf(textB, textBLength));
}

// The user's input, as the page saw it (see input.h): whether it must go no
// further, the form having taken it or dropped it.
EMSCRIPTEN_KEEPALIVE bool zolk_filter_input(const char* type, int typeLength, const char* key, int keyLength,
                                            unsigned modifiers, const char* control, int controlLength, bool inDialog)
{
    const form::UserInput input = zolk::web::toUserInput(
        { type, static_cast<std::size_t>(typeLength) }, { key, static_cast<std::size_t>(keyLength) }, modifiers,
        { control, static_cast<std::size_t>(controlLength) }, inDialog);
    return page().press.filterInput(input);
}

EMSCRIPTEN_KEEPALIVE void zolk_cancel()
{
    page().press.cancel();
}

EMSCRIPTEN_KEEPALIVE void zolk_tick()
{
    page().press.tick();
}

EMSCRIPTEN_KEEPALIVE void zolk_run_done()
{
    g_run = nullptr;
    page().press.runDone();
}

EMSCRIPTEN_KEEPALIVE void zolk_message_closed()
{
    page().press.messageClosed();
}

// The worker's news: a fraction below 0 while the length is unknown.
EMSCRIPTEN_KEEPALIVE void zolk_run_progressed(double fraction)
{
    if (g_run)
        g_run->progressed(fraction < 0 ? std::nullopt : std::optional<double>(fraction));
}

EMSCRIPTEN_KEEPALIVE void zolk_run_ended(int status, const char* text, int textLength, double passes, int origin)
{
    if (g_run)
        g_run->ended({ static_cast<zolk::FindStatus>(status), textOf(text, textLength),
                       static_cast<std::uint64_t>(passes), static_cast<zolk::ValueOrigin>(origin) });
}

// The worker failed on its own, which only running out of memory makes it do.
EMSCRIPTEN_KEEPALIVE void zolk_run_failed()
{
    if (g_run)
        g_run->ended({ zolk::FindStatus::OutOfMemory, {}, 0, zolk::ValueOrigin::None });
}

// Places the controls on the grid, scaled so that each shows its content
// whole, as the page measures it.
EMSCRIPTEN_KEEPALIVE void zolk_place_controls()
{
    std::array<form::PixelSize, form::ControlCount> sizes {};
    for (std::size_t i = 0; i < form::ControlCount; ++i) {
        const std::string_view name = form::kControls.at(i).name;
        sizes.at(i) = { jsNeededWidth(name.data(), length(name)), jsNeededHeight(name.data(), length(name)) };
    }
    const double scale = form::pixelsPerTwip(form::kDesignDpi, sizes);
    for (const form::ControlSpec& control : form::kControls) {
        const form::PixelRect box = form::toPixels(control.twips, scale);
        jsPlaceControl(control.name.data(), length(control.name), box.left, box.top, box.width, box.height);
    }
    const form::PixelSize client = form::clientPixels(scale);
    jsPlaceControl(form::kWindowName.data(), length(form::kWindowName), 0, 0, client.width, client.height);
}

// Places the progress window by Form1 in the page's viewport, in CSS pixels.
EMSCRIPTEN_KEEPALIVE void zolk_place_progress_window(int viewportWidth, int viewportHeight, int formLeft, int formTop,
                                                     int formWidth, int formHeight, int titleWidth, int lineWidth,
                                                     int dialogHeight)
{
    const int width = form::progressContentWidth(titleWidth, lineWidth);
    // The page is its own work area, and Form1 has no title bar.
    const form::PixelRect place = form::progressWindowPlace({ 0, 0, viewportWidth, viewportHeight },
                                                            { formLeft, formTop, formWidth, formHeight }, formTop,
                                                            { width, dialogHeight }, form::kDesignDpi);
    jsPlaceProgressWindow(place.left, place.top, width);
}

// --- the worker's side ---

// Runs the find action to its end, posting its progress between chunks.
EMSCRIPTEN_KEEPALIVE void zolk_find(const char* textA, int textALength, const char* textB, int textBLength)
{
    zolk::web::ChunkedFind find(textOf(textA, textALength), textOf(textB, textBLength));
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
        passes = zolk::web::nextChunk(passes, emscripten_get_now() - start);
    }
}

} // extern "C"
