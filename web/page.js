'use strict';
// The page's view of Form1. Like the desktop windows it only draws: the form
// library, compiled into the engine (zolk.js, zolk.wasm), decides what a
// press does, when the progress shows and what every text says. This script
// hands the engine the user's events and draws what the engine asks for.

(() => {
    const byId = (id) => document.getElementById(id);
    const form1 = byId('Form1');
    const fieldA = byId('a');
    const fieldB = byId('b');
    const fieldR = byId('r');
    const trouver = byId('Trouver');
    const announcer = byId('announcer');
    const progress = byId('progress');
    const progressBar = byId('progressBar');
    const progressPercent = byId('progressPercent');
    const message = byId('message');

    let engine = null; // the engine's module, once it runs
    let wasm = null; // its compiled code, which each worker instantiates too
    let worker = null; // the worker of the next or current run
    let tickTimer = 0;
    let busy = false;
    let pressedTextOfA = ''; // a's text as it was at the press, in the page's own form

    // --- the engine's calls: the PressView of the form library ---------------
    const view = {
        scheduleTick(milliseconds) {
            clearTimeout(tickTimer);
            tickTimer = setTimeout(() => engine._zolk_tick(), milliseconds);
        },
        cancelTick() {
            clearTimeout(tickTimer);
        },
        postRunDone() {
            setTimeout(() => engine._zolk_run_done(), 0);
        },
        setBusy(isBusy) {
            busy = isBusy;
            document.body.classList.toggle('busy', isBusy);
            form1.setAttribute('aria-busy', String(isBusy));
        },
        showProgress() {
            progressBar.removeAttribute('value');
            progressPercent.textContent = '';
            progress.showModal();
            placeProgressWindow();
        },
        setProgress(steps, maxSteps, percent) {
            if (steps < 0) {
                progressBar.removeAttribute('value');
            } else {
                progressBar.max = maxSteps;
                progressBar.value = steps;
            }
            progressBar.setAttribute('aria-valuetext', percent);
            progressPercent.textContent = percent;
        },
        hideProgress() {
            if (progress.open) progress.close();
        },
        toolTipFits(toolTip) {
            const style = getComputedStyle(fieldR);
            const room = fieldR.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
            return textBox(toolTip, fieldR).width <= room;
        },
        showResult(text, isTextOfA, toolTip, announcement) {
            fieldR.value = isTextOfA ? pressedTextOfA : text;
            fieldR.setSelectionRange(0, 0); // a long result shows its leading digits
            fieldR.scrollLeft = 0;
            fieldR.title = toolTip;
            announce(announcement);
        },
        showMessage(title, headline, spokenHeadline, detail, spokenDetail) {
            byId('messageTitle').textContent = title;
            byId('messageHeadline').textContent = headline;
            byId('messageHeadlineSpoken').textContent = spokenHeadline;
            byId('messageDetail').textContent = detail;
            byId('messageDetailSpoken').textContent = spokenDetail;
            message.showModal();
            byId('messageOk').focus();
        },
        pressTrouver() {
            trouver.click();
        },
        focusField(name) {
            const field = byId(name);
            field.focus();
            field.select();
        },
        placeControl(name, left, top, width, height) {
            const control = byId(name);
            if (control === form1) {
                form1.style.width = `${width}px`;
                form1.style.height = `${height}px`;
                return;
            }
            control.style.left = `${left}px`;
            control.style.top = `${top}px`;
            if (control.tagName === 'SPAN') return; // a label sizes itself to its caption
            control.style.width = `${width}px`;
            control.style.height = `${height}px`;
        },
        placeProgressWindow(left, top, width) {
            progress.style.left = `${left}px`;
            progress.style.top = `${top}px`;
            progress.style.width = `${width}px`;
        },
        startRun(textA, textB) {
            worker = worker ?? newWorker();
            worker.postMessage({ textA, textB }, [textA.buffer, textB.buffer]);
        },
        stopRun() {
            worker.terminate();
            worker = newWorker(); // ready for the next press
        },
        neededWidth(name) {
            return neededSize(byId(name))[0];
        },
        neededHeight(name) {
            return neededSize(byId(name))[1];
        },
    };

    function announce(text) {
        // The same result twice is news too: the region changes each time.
        announcer.textContent = '';
        requestAnimationFrame(() => {
            announcer.textContent = text;
        });
    }

    // --- the worker that runs a press --------------------------------------------
    function newWorker() {
        const fresh = new Worker('worker.js');
        fresh.postMessage({ wasm });
        const failed = () => {
            fresh.terminate();
            if (worker === fresh) worker = null;
            engine._zolk_run_failed();
        };
        fresh.onmessage = ({ data }) => {
            if (data.failed) {
                failed();
            } else if ('fraction' in data) {
                engine._zolk_run_progressed(data.fraction);
            } else {
                engine.withTexts([data.text], (text, size) =>
                    engine._zolk_run_ended(data.status, text, size, data.passes, data.origin),
                );
            }
        };
        fresh.onerror = (event) => {
            event.preventDefault();
            failed();
        };
        return fresh;
    }

    // --- placing ---------------------------------------------------------------
    // How large a line of text is in an element's font, in CSS pixels.
    function textBox(text, element) {
        const probe = document.createElement('span');
        probe.className = 'measured';
        probe.style.font = getComputedStyle(element).font;
        probe.textContent = text;
        form1.append(probe);
        const box = probe.getBoundingClientRect();
        probe.remove();
        return box;
    }

    // What each control needs to show its content whole, in CSS pixels.
    function neededSize(control) {
        if (control.tagName !== 'INPUT') {
            control.classList.add('measured');
            const box = control.getBoundingClientRect();
            control.classList.remove('measured');
            return [Math.ceil(box.width), Math.ceil(box.height)];
        }
        const style = getComputedStyle(control);
        const frame = (side) =>
            parseFloat(style[`padding${side}`]) + parseFloat(style[`border${side}Width`]);
        const text = textBox(control.value, control);
        return [
            Math.ceil(text.width + frame('Left') + frame('Right') + 1),
            Math.ceil(text.height + frame('Top') + frame('Bottom')),
        ];
    }

    function placeControls() {
        engine._zolk_place_controls();
        form1.classList.remove('laying-out');
    }

    function placeProgressWindow() {
        const formBox = form1.getBoundingClientRect();
        const textWidth = (id) => {
            const element = byId(id);
            const range = document.createRange();
            range.selectNodeContents(element);
            return Math.ceil(range.getBoundingClientRect().width);
        };
        const dialogBox = progress.getBoundingClientRect();
        engine._zolk_place_progress_window(
            document.documentElement.clientWidth,
            document.documentElement.clientHeight,
            Math.round(formBox.left),
            Math.round(formBox.top),
            Math.round(formBox.width),
            Math.round(formBox.height),
            textWidth('progressTitle'),
            textWidth('progressLine'),
            Math.ceil(dialogBox.height),
        );
    }

    // --- the user's events ---------------------------------------------------------
    function startPress() {
        const textA = fieldA.value;
        const started = engine.withTexts([textA, fieldB.value], (a, aSize, b, bSize) =>
            engine._zolk_press(a, aSize, b, bSize),
        );
        if (started) pressedTextOfA = textA;
    }

    // Every input goes first to the form library, which takes it, drops it
    // or lets it go on (input.h says how an event is named to it).
    const inputEvents = [
        'keydown', 'keyup', 'mousedown', 'mouseup', 'click', 'dblclick', 'auxclick', 'contextmenu', 'wheel',
        'pointerdown', 'pointerup', 'touchstart', 'touchend', 'dragstart', 'dragover', 'drop', 'paste', 'cut',
        'beforeinput',
    ];
    const modifiers = (event) =>
        (event.altKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.metaKey ? 4 : 0) | (event.shiftKey ? 8 : 0);
    function filterInput(event) {
        const isKey = event.type.startsWith('key');
        const target = isKey ? document.activeElement : event.target;
        const control = target instanceof Element && target.parentElement === form1 ? target.id : '';
        const inDialog = event.target instanceof Element && event.target.closest('dialog') !== null;
        const stop = engine.withTexts([event.type, isKey ? event.key : '', control], (t, tSize, k, kSize, c, cSize) =>
            engine._zolk_filter_input(t, tSize, k, kSize, isKey ? modifiers(event) : 0, c, cSize, inDialog),
        );
        if (stop) {
            event.preventDefault();
            event.stopImmediatePropagation();
        }
    }

    function connect() {
        for (const type of inputEvents) window.addEventListener(type, filterInput, { capture: true, passive: false });
        trouver.addEventListener('click', startPress);
        // The tip tells the result; once the user edits r it no longer does.
        fieldR.addEventListener('input', () => {
            fieldR.title = '';
        });
        byId('cancel').addEventListener('click', () => engine._zolk_cancel());
        // Esc in the progress window asks the press to stop; the press closes it.
        progress.addEventListener('cancel', (event) => {
            event.preventDefault();
            engine._zolk_cancel();
        });
        // Should the browser close it all the same, the press stops too.
        progress.addEventListener('close', () => {
            if (busy) engine._zolk_cancel();
        });
        byId('messageOk').addEventListener('click', () => message.close());
        // Closing a dialog hands the focus back to where it was before the
        // dialog, after the close event on some paths (Esc): the press puts
        // it in the field at fault once that is done.
        message.addEventListener('close', () => setTimeout(() => engine._zolk_message_closed(), 0));
    }

    // --- start -----------------------------------------------------------------------
    async function compileEngine() {
        const response = fetch('zolk.wasm');
        try {
            return await WebAssembly.compileStreaming(response);
        } catch {
            // A host that serves .wasm under another type: compile the bytes.
            return WebAssembly.compile(await (await fetch('zolk.wasm')).arrayBuffer());
        }
    }

    async function start() {
        wasm = await compileEngine();
        engine = await createZolk({
            view,
            instantiateWasm(imports, receive) {
                WebAssembly.instantiate(wasm, imports).then((instance) => receive(instance, wasm));
                return {};
            },
        });
        worker = newWorker();
        connect();
        placeControls();
        engine._zolk_window_shown();
        if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch(() => {});
    }

    start();
})();
