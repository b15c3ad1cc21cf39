'use strict';
// The page's view of Form1. Like the desktop windows it only draws: the form
// library, compiled into the engine (zolk.js, zolk.wasm), decides what a
// press does, when the progress shows and what every text says. This script
// hands the engine the user's events and draws what the engine asks for.
// engine.cpp declares the bridge: each method of `view` is one of its calls,
// taking one object of named fields.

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
    let pressed = { textA: '', textB: '' }; // the texts of the press being started
    let textOfA = ''; // a's text as it was at the press, in the page's own form

    // How the engine numbers what the page hands it, as its first call says.
    const numbering = { inputEvents: new Map(), namedKeys: [], controls: new Map(), pageEvents: new Map() };
    let touchFit = null; // the media query under which the form is fitted for touch
    const tell = (name, value = 0) => engine._zolk_event(numbering.pageEvents.get(name), value);

    // --- the engine's calls -----------------------------------------------------
    const view = {
        connect({ inputEvents, namedKeys, controls, pageEvents, touchQuery }) {
            const numbered = (list) => new Map(list.split(' ').map((name, i) => [name, i]));
            numbering.inputEvents = numbered(inputEvents);
            numbering.namedKeys = namedKeys.split(' ');
            numbering.controls = new Map(controls.split(' ').map((name, i) => [byId(name), i]));
            numbering.pageEvents = numbered(pageEvents);
            touchFit = matchMedia(touchQuery);
            connect();
        },
        touchFits() {
            return touchFit.matches;
        },
        viewportWidth() {
            return document.documentElement.clientWidth;
        },
        scheduleTick({ milliseconds }) {
            clearTimeout(tickTimer);
            tickTimer = setTimeout(() => tell('tick'), milliseconds);
        },
        cancelTick() {
            clearTimeout(tickTimer);
        },
        postRunDone() {
            setTimeout(() => tell('runDone'), 0);
        },
        setBusy({ busy }) {
            document.body.classList.toggle('busy', Boolean(busy));
            form1.setAttribute('aria-busy', String(Boolean(busy)));
        },
        keepTextOfA() {
            textOfA = pressed.textA;
        },
        showProgress({ modal }) {
            progressBar.removeAttribute('value');
            progressPercent.textContent = '';
            if (modal) progress.showModal();
            else progress.show();
            placeProgressWindow();
        },
        setProgress({ steps, maxSteps, percent }) {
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
        toolTipFits({ toolTip }) {
            const style = getComputedStyle(fieldR);
            const room = fieldR.clientWidth - parseFloat(style.paddingLeft) - parseFloat(style.paddingRight);
            return textBox(toolTip, fieldR).width <= room;
        },
        showResult({ text, isTextOfA, toolTip, announcement }) {
            fieldR.value = isTextOfA ? textOfA : text;
            fieldR.setSelectionRange(0, 0); // a long result shows its leading digits
            fieldR.scrollLeft = 0;
            fieldR.title = toolTip;
            announce(announcement);
        },
        clearResultTip() {
            fieldR.title = '';
        },
        showMessage({ title, headline, spokenHeadline, detail, spokenDetail, maxWidthPercent }) {
            byId('messageTitle').textContent = title;
            byId('messageHeadline').textContent = headline;
            byId('messageHeadlineSpoken').textContent = spokenHeadline;
            byId('messageDetail').textContent = detail;
            byId('messageDetailSpoken').textContent = spokenDetail;
            message.style.maxWidth = `min(40em, ${maxWidthPercent}vw)`;
            message.showModal();
            byId('messageOk').focus();
        },
        closeMessage() {
            closeMessageWindow();
        },
        pressTrouver() {
            trouver.click();
        },
        // Closing a dialog hands the focus back to where it was before the
        // dialog, after the close on some paths (Esc): the focus moves once
        // that is done, unless a message has opened again meanwhile.
        focusField({ name }) {
            setTimeout(() => {
                if (message.open) return;
                const field = byId(name);
                field.focus();
                field.select();
            }, 0);
        },
        placeControl({ name, left, top, width, height }) {
            const control = byId(name);
            if (control !== form1) {
                control.style.left = `${left}px`;
                control.style.top = `${top}px`;
            }
            control.style.width = `${width}px`;
            control.style.height = `${height}px`;
        },
        placeProgressWindow({ left, top, width }) {
            progress.style.left = `${left}px`;
            progress.style.top = `${top}px`;
            progress.style.width = `${width}px`;
        },
        startRun() {
            worker = worker ?? newWorker();
            worker.postMessage(pressed);
        },
        stopRun() {
            worker.terminate();
            worker = newWorker(); // ready for the next press
        },
        neededWidth({ name }) {
            return neededSize(byId(name))[0];
        },
        neededHeight({ name }) {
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

    // The page closes the message itself, and says so at once, so that a
    // press made in the very next task finds the message closed.
    function closeMessageWindow() {
        if (!message.open) return;
        message.close();
        tell('messageClosed');
    }

    // --- the worker that runs a press --------------------------------------------
    function newWorker() {
        const fresh = new Worker('worker.js');
        fresh.postMessage({ wasm });
        // The worker is of no more use: it ran out of memory, or could not
        // load or run at all.
        const failed = (news) => {
            fresh.terminate();
            if (worker === fresh) worker = null;
            tell(news);
        };
        fresh.onmessage = ({ data }) => {
            if (data.outOfMemory) {
                failed('runOutOfMemory');
            } else if (data.unavailable) {
                failed('runFailed');
            } else if ('fraction' in data) {
                tell('runProgressed', data.fraction);
            } else {
                engine.withTexts([data.text], (text, size) =>
                    engine._zolk_run_ended(data.status, text, size, data.passes, data.origin),
                );
            }
        };
        fresh.onerror = (event) => {
            event.preventDefault();
            failed('runFailed');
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

    // What each control needs to show its content whole, in CSS pixels: a
    // button or a label measured free of the size it was last given.
    function neededSize(control) {
        if (control.tagName !== 'INPUT') {
            control.style.width = '';
            control.style.height = '';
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

    function placeProgressWindow() {
        const formBox = form1.getBoundingClientRect();
        const textWidth = (id) => {
            const element = byId(id);
            const range = document.createRange();
            range.selectNodeContents(element);
            return Math.ceil(range.getBoundingClientRect().width);
        };
        const dialogBox = progress.getBoundingClientRect();
        const style = getComputedStyle(progress);
        const frame = ['paddingLeft', 'paddingRight', 'borderLeftWidth', 'borderRightWidth']
            .reduce((sum, side) => sum + parseFloat(style[side]), 0);
        engine._zolk_place_progress_window(
            document.documentElement.clientWidth,
            document.documentElement.clientHeight,
            Math.round(formBox.left),
            Math.round(formBox.top),
            Math.round(formBox.width),
            Math.round(formBox.height),
            textWidth('progressTitle'),
            textWidth('progressLine'),
            Math.ceil(frame),
            Math.ceil(dialogBox.height),
        );
    }

    // --- the user's events ---------------------------------------------------------
    function startPress() {
        pressed = { textA: fieldA.value, textB: fieldB.value };
        engine.withTexts([pressed.textA, pressed.textB], (a, aSize, b, bSize) => engine._zolk_press(a, aSize, b, bSize));
    }

    // A key as the engine numbers it: its character's code point, or its
    // place among the keys that type none.
    function keyNumber(key) {
        const named = numbering.namedKeys.indexOf(key);
        if (named >= 0) return -1 - named;
        const code = key.codePointAt(0) ?? 0;
        return key.length === (code > 0xffff ? 2 : 1) ? code : -1 - numbering.namedKeys.length;
    }

    const modifiers = (event) =>
        (event.altKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.metaKey ? 4 : 0) | (event.shiftKey ? 8 : 0);

    // Every input goes first to the form library, which takes it, drops it
    // or lets it go on (input.h says how an event is numbered for it).
    function filterInput(event) {
        const isKey = event.type === 'keydown' || event.type === 'keyup';
        const target = isKey ? document.activeElement : event.target;
        const inDialog = event.target instanceof Element && event.target.closest('dialog') !== null;
        const stop = engine._zolk_input(
            numbering.inputEvents.get(event.type),
            isKey ? keyNumber(event.key) : 0,
            isKey ? modifiers(event) : 0,
            numbering.controls.get(target) ?? -1,
            inDialog,
        );
        if (stop) {
            event.preventDefault();
            event.stopImmediatePropagation();
        }
    }

    function connect() {
        // The form is placed again for a new width or fit, as a phone turns.
        const viewportChanged = () => tell('viewportChanged');
        touchFit.addEventListener('change', viewportChanged);
        window.addEventListener('resize', viewportChanged);
        for (const type of numbering.inputEvents.keys())
            window.addEventListener(type, filterInput, { capture: true, passive: false });
        trouver.addEventListener('click', startPress);
        fieldR.addEventListener('input', () => tell('resultEdited'));
        byId('cancel').addEventListener('click', () => tell('cancel'));
        // Esc in the progress window, or the browser closing it: the press
        // stops the run the window was shown for. A close event that comes
        // after the press hid the window, or once another shows, is stale.
        progress.addEventListener('keydown', (event) => {
            if (event.key !== 'Escape') return;
            event.preventDefault();
            tell('progressClosed');
        });
        progress.addEventListener('cancel', (event) => {
            event.preventDefault();
            tell('progressClosed');
        });
        progress.addEventListener('close', () => {
            if (!progress.open) tell('progressClosed');
        });
        byId('messageOk').addEventListener('click', closeMessageWindow);
        message.addEventListener('cancel', (event) => {
            event.preventDefault();
            closeMessageWindow();
        });
        // The browser closed the message on its own: the press hears of it,
        // unless the message has opened again since.
        message.addEventListener('close', () => {
            if (!message.open) tell('messageClosed');
        });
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
        engine._zolk_start();
        if ('serviceWorker' in navigator) navigator.serviceWorker.register('sw.js').catch(() => {});
    }

    // The form shows first: it needs nothing of the engine, whose download
    // waits for the page's first frame, not to share the network with it.
    requestAnimationFrame(() => setTimeout(start, 0));
})();
