// The page in headless Chromium, as a user meets it: typed into, pressed by
// click, Space, Enter and Alt+T, with failures, long runs, hostile texts, a
// screen reader's view and no network. Every result and message is held to
// what the desktop programs' form library gives for the same texts.
//   node page_test.mjs SITE_DIR OUTCOMES_TOOL ARTEFACT_DIR
// SITE_DIR is scripts/build-web.sh's site, OUTCOMES_TOOL its zolk_weboutcomes,
// ARTEFACT_DIR where the screenshots go. ZOLK_CHROMIUM names the browser
// (default /usr/bin/chromium).

import { spawnSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync, mkdirSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import puppeteer from 'puppeteer-core';
import { Checks, endless, nativeOutcomes, pageState, show, startServer, waitFor } from './harness.mjs';

const [siteDir, outcomesTool, artefactDir] = process.argv.slice(2);
if (!siteDir || !outcomesTool || !artefactDir) {
    console.error('usage: node page_test.mjs SITE_DIR OUTCOMES_TOOL ARTEFACT_DIR');
    process.exit(2);
}
mkdirSync(artefactDir, { recursive: true });
const axeSource = readFileSync(createRequire(import.meta.url).resolve('axe-core/axe.min.js'), 'utf8');
const checks = new Checks();

// --- the form library's own answers ------------------------------------------------
function nativeLayout() {
    const run = spawnSync(outcomesTool, ['--layout']);
    if (run.status !== 0) throw new Error(`zolk_weboutcomes --layout failed: ${run.stderr}`);
    return JSON.parse(run.stdout.toString('utf8'));
}

// --- the server, the browser, and a page in it --------------------------------------
const profile = mkdtempSync(join(tmpdir(), 'zolk-chromium-'));
// Headless, and quiet: a fresh profile, and none of the browser's own calls
// home, which would make the page look as if it talked to other hosts.
const browserArgs = [
    '--disable-gpu',
    '--disable-quic',
    '--no-first-run',
    '--no-default-browser-check',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--disable-default-apps',
    '--disable-domain-reliability',
    '--disable-features=Translate,OptimizationHints,MediaRouter',
    `--user-data-dir=${profile}`,
    '--window-size=800,600',
    '--lang=fr-FR',
];
if (process.getuid?.() === 0) browserArgs.push('--no-sandbox');

let { server, origin } = await startServer();
const browser = await puppeteer.launch({
    executablePath: process.env.ZOLK_CHROMIUM || '/usr/bin/chromium',
    headless: true,
    args: browserArgs,
    defaultViewport: { width: 800, height: 600 },
    userDataDir: profile,
});

// Set in every page before its own scripts: the observations the tests need
// and that the page has no reason to make.
function observe() {
    window.zolkSeen = { ended: 0, messagesOpened: 0, readyAt: null, violations: [], errors: [] };
    document.addEventListener('securitypolicyviolation', (event) =>
        window.zolkSeen.violations.push(`${event.violatedDirective} ${event.blockedURI}`),
    );
    window.addEventListener('error', (event) => window.zolkSeen.errors.push(event.message));
    document.addEventListener(
        'focusin',
        (event) => {
            if (event.target.id === 'a' && window.zolkSeen.readyAt === null) window.zolkSeen.readyAt = performance.now();
        },
        true,
    );
    // A press ends when Form1 stops being busy.
    new MutationObserver((records) => {
        for (const record of records)
            if (record.target.id === 'Form1' && record.target.getAttribute('aria-busy') === 'false') window.zolkSeen.ended += 1;
    }).observe(document, { attributes: true, subtree: true, attributeFilter: ['aria-busy'] });
    new MutationObserver((records) => {
        for (const record of records)
            if (record.target.id === 'message' && record.target.open && record.oldValue === null) window.zolkSeen.messagesOpened += 1;
    }).observe(document, { attributes: true, attributeOldValue: true, subtree: true, attributeFilter: ['open'] });
    // Resolves once `holds()` is true, looked at again as `attribute` of
    // `target` changes: the moment the page's state is there, not later.
    window.zolkUntil = (target, attribute, holds) =>
        new Promise((resolve) => {
            if (holds()) return resolve();
            const observer = new MutationObserver(() => {
                if (holds()) {
                    observer.disconnect();
                    resolve();
                }
            });
            observer.observe(target, { attributes: true, attributeFilter: [attribute] });
        });
    // The page's workers, each wrapped so that a test can hold back their
    // replies (zolkHold.holding) and let them go later (zolkHold.release()).
    let held = [];
    window.zolkHold = {
        holding: false,
        get count() {
            return held.length;
        },
        // Lets the progress news go, and goes on holding the run's end.
        releaseNews() {
            const news = held.filter((reply) => !reply.isEnd);
            held = held.filter((reply) => reply.isEnd);
            for (const reply of news) reply.deliver();
        },
        release() {
            this.holding = false;
            for (const reply of held.splice(0)) reply.deliver();
        },
    };
    const PageWorker = window.Worker;
    window.Worker = class extends PageWorker {
        set onmessage(handler) {
            super.onmessage = (event) => {
                if (window.zolkHold.holding) {
                    held.push({ deliver: () => handler.call(this, event), isEnd: !('fraction' in event.data) });
                } else {
                    handler.call(this, event);
                }
            };
        }
        get onmessage() {
            return super.onmessage;
        }
    };
}

const foreignRequests = [];
const consoleErrors = [];

// A new tab, loaded and ready; `viewport` as puppeteer's setViewport takes it.
async function openPage({ viewport } = {}) {
    const page = await browser.newPage();
    if (viewport) await page.setViewport(viewport);
    await page.evaluateOnNewDocument(observe);
    page.on('request', (request) => {
        const url = request.url();
        if (!url.startsWith(`${origin}/`) && !url.startsWith('data:') && !url.startsWith('blob:')) foreignRequests.push(url);
    });
    page.on('console', (message) => {
        if (message.type() === 'error') consoleErrors.push(message.text());
    });
    page.on('pageerror', (error) => consoleErrors.push(error.message));
    const cdp = await page.createCDPSession();
    await load(page);
    return { page, cdp };
}

// Navigates and waits until the page is ready: the focus in a.
async function load(page, how = 'goto') {
    if (how === 'goto') await page.goto(`${origin}/`, { waitUntil: 'load' });
    else await page.reload({ waitUntil: 'load' });
    await waitFor(page, 'the focus in a', () => document.activeElement?.id === 'a', { state: () => state(page) });
}

// What the page shows, in short.
function state(page) {
    return page.evaluate(pageState);
}

// --- what a user does ------------------------------------------------------------------
// Replaces a field's text as typed (short ASCII) or pasted (the rest, and
// every text with `paste`).
async function setText(page, cdp, id, text, { paste = false } = {}) {
    await page.focus(`#${id}`);
    await page.keyboard.down('Control');
    await page.keyboard.press('KeyA');
    await page.keyboard.up('Control');
    if (text === '') await page.keyboard.press('Delete');
    else if (!paste && /^[\x20-\x7e]{1,40}$/.test(text)) await page.keyboard.type(text);
    else await cdp.send('Input.insertText', { text });
}

// Alt+T as a keyboard sends it: the raw key down, the character, the key up,
// with the modifier; an access key answers the character.
async function altT(cdp) {
    const alt = 1;
    await cdp.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', key: 'Alt', code: 'AltLeft', windowsVirtualKeyCode: 18, modifiers: alt });
    await cdp.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', key: 't', code: 'KeyT', windowsVirtualKeyCode: 84, modifiers: alt });
    await cdp.send('Input.dispatchKeyEvent', { type: 'char', key: 't', code: 'KeyT', text: 't', unmodifiedText: 't', modifiers: alt });
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 't', code: 'KeyT', windowsVirtualKeyCode: 84, modifiers: alt });
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'Alt', code: 'AltLeft', windowsVirtualKeyCode: 18, modifiers: 0 });
}

async function press(page, cdp, how) {
    if (how === 'alt+t') {
        await altT(cdp);
    } else if (how === 'click') {
        await page.click('#Trouver');
    } else {
        await page.focus('#Trouver');
        await page.keyboard.press(how === 'space' ? 'Space' : 'Enter');
    }
}

// Presses and waits for the press to end.
async function pressAndWait(page, cdp, how, seconds = 30) {
    const before = await page.evaluate(() => window.zolkSeen.ended);
    await press(page, cdp, how);
    await waitFor(page, `the end of the press (${how})`, (count) => window.zolkSeen.ended > count, {
        arg: before,
        seconds,
        state: () => state(page),
    });
}

// Closes the message and waits for the page to give the focus back to a
// field, its text selected whole, a task later: typing before then would
// have part of its text selected and typed over.
async function closeMessage(page, how) {
    if (how === 'click') await page.click('#messageOk');
    else if (how === 'tap') await page.tap('#messageOk');
    else await page.keyboard.press(how);
    await waitFor(
        page,
        'the message closed, the focus back in a field with its text selected',
        () => {
            const focus = document.activeElement;
            return (
                !document.getElementById('message').open &&
                focus.tagName === 'INPUT' &&
                focus.selectionStart === 0 &&
                focus.selectionEnd === focus.value.length
            );
        },
        { state: () => state(page) },
    );
}

async function shot(page, name) {
    const path = join(artefactDir, `${name}.png`);
    await page.screenshot({ path });
    console.log(`     screenshot ${path}`);
}

// --- the rows: texts typed into a and b ------------------------------------------------
const megabyteOfDigits = '7'.repeat(1_000_000);
const megabyteOfLetters = 'x'.repeat(1_000_000);
const rows = [
    // The find action's cases, each the same on every platform.
    ['12 18', '12', '18'],
    ['4 12: the text of a unchanged', '4', '12'],
    ['12.0 12', '12.0', '12'],
    ['012 12', '012', '12'],
    ['12abc 12', '12abc', '12'],
    ['12abc 18: a is not a number', '12abc', '18'],
    ['abc 5', 'abc', '5'],
    ['both empty', '', ''],
    ['-4 -4', '-4', '-4'],
    ['1 100: 99 passes', '1', '100'],
    ['5 3', '5', '3'],
    ['1E2 75', '1E2', '75'],
    ['&H12 12', '&H12', '12'],
    ['0.1 0.25', '0.1', '0.25'],
    ['3000000000000000 1500000000000000', '3000000000000000', '1500000000000000'],
    ['1.5E15 4E14', '1.5E15', '4E14'],
    // The failures, one message each.
    ['2,5 5: the decimal comma', '2,5', '5'],
    ['1E400 5', '1E400', '5'],
    ['0 5', '0', '5'],
    ['-4 6', '-4', '6'],
    ['1E20 1: too far apart', '1E20', '1'],
    ['markup', '<b>1</b>', '5'],
    ['5 markup: b at fault', '5', '<b>1</b>'],
    ['beyond 15 digits', `&H8${'0'.repeat(39)}`, `&H1${'0'.repeat(39)}`],
    // 16 digits and more.
    ['16 digits both', '1234567890123456', '1234567890123456'],
    ['16 digits, twice the other', '1234567890123456', '617283945061728'],
    ['16 digits, three times the other', '9999999999999999', '3333333333333333'],
    ['beyond 2^53', '9007199254740993', '9007199254740992'],
    // Hostile texts.
    ['1 MB of digits in a', megabyteOfDigits, '5'],
    ['1 MB of digits in both', megabyteOfDigits, megabyteOfDigits],
    ['1 MB of letters in a', megabyteOfLetters, '5'],
    ['1 MB of letters in both', megabyteOfLetters, `${megabyteOfLetters}y`],
    ['embedded NUL', '12\u000034', '6'],
    ['NULs only', '\u0000\u0000', 'abc'],
    ['escape sequence', '\u001b[31m12', '5'],
    ['tab inside', '1\t2', '12'],
    ['bell and backspace', '\u0007\u0008', '7'],
    ['Arabic-Indic digits', '١٢', '6'],
    ['Arabic-Indic digits both', '١٢', '٦'],
    ['full-width digits', '１２', '6'],
    ['no-break space thousands', '1\u00a0234,5', '5'],
    ['narrow no-break space thousands', '1\u202f234', '1'],
    ['emoji', '😀', '5'],
    ['emoji both', '😀', '🙂'],
    ['emoji after a number', '12😀', '12'],
    ['right-to-left', 'مرحبا', 'שלום'],
    ['right-to-left after a number', '12 مرحبا', '18'],
    ['bidi override', '\u202e21', '12'],
    ['lone surrogate', '\ud800', '5'],
    ['largest double', '1.7976931348623157E308', '1.7976931348623157E308'],
    ['largest double and 1', '1.7976931348623157E308', '1'],
    ['past the largest double', '1.8E308', '1'],
    ['smallest subnormals', '4.9406564584124654E-324', '9.8813129168249309E-324'],
    ['below the subnormals', '1E-400', '5'],
    ['&H and 40 hex digits', `&H${'F'.repeat(40)}`, `&H${'F'.repeat(40)}`],
    ['&H 10 digits, 8 to 1', `&H8${'0'.repeat(9)}`, `&H1${'0'.repeat(9)}`],
    ['line break pasted', '12\n', '18'],
];

// Pairs drawn the same way every run: whole numbers, decimals, and texts
// that start with a number.
function drawnRows(count) {
    let seed = 20261213;
    const next = (n) => {
        seed = (seed * 1103515245 + 12345) % 2147483648;
        return seed % n;
    };
    const number = () => {
        switch (next(4)) {
            case 0:
                return String(1 + next(100000));
            case 1:
                return `${next(1000)}.${next(1000)}`;
            case 2:
                return `${1 + next(99)}E${next(4)}`;
            default:
                return `${1 + next(50)}${['', 'x', ',5', ' ', '.0'][next(5)]}`;
        }
    };
    return Array.from({ length: count }, (_, i) => [`drawn pair ${i + 1}`, number(), number()]);
}

// Runs each row through the page and holds its outcome to the form
// library's for the texts the fields held.
async function checkRows(page, cdp, table) {
    const ways = ['click', 'alt+t', 'space', 'enter'];
    const closings = ['click', 'Enter', 'Escape'];
    for (const [index, [name, a, b]] of table.entries()) {
        checks.current = `rows: ${name}`;
        const started = Date.now();
        await setText(page, cdp, 'r', 'avant', { paste: true });
        await setText(page, cdp, 'a', a, { paste: true });
        await setText(page, cdp, 'b', b, { paste: true });
        const held = await page.evaluate(() => [document.getElementById('a').value, document.getElementById('b').value]);
        const [want] = nativeOutcomes([held]);
        await pressAndWait(page, cdp, ways[index % ways.length]);
        const outcome = await page.evaluate(() => {
            const byId = (id) => document.getElementById(id);
            return {
                r: byId('r').value,
                tip: byId('r').title,
                a: byId('a').value,
                b: byId('b').value,
                message: byId('message').open
                    ? {
                          title: byId('messageTitle').textContent,
                          headline: byId('messageHeadline').textContent,
                          spokenHeadline: byId('messageHeadlineSpoken').textContent,
                          detail: byId('messageDetail').textContent,
                          spokenDetail: byId('messageDetailSpoken').textContent,
                      }
                    : null,
            };
        });
        checks.equal('a unchanged', outcome.a, held[0]);
        checks.equal('b unchanged', outcome.b, held[1]);
        if (want.r !== undefined) {
            checks.check('no message', outcome.message === null, outcome.message);
            checks.equal('r', outcome.r, want.r);
            checks.check('no tip, or the whole result', outcome.tip === '' || outcome.tip === want.tip, outcome.tip);
            await waitFor(page, 'the announcement', (text) => document.getElementById('announcer').textContent === text, {
                arg: want.announcement,
                state: () => state(page),
            });
            slowRow(name, started);
            continue;
        }
        checks.check('a message', outcome.message !== null, outcome.r);
        if (!outcome.message) continue;
        checks.equal('r kept', outcome.r, 'avant');
        checks.equal('the title', outcome.message.title, want.title);
        checks.equal('the headline', outcome.message.headline, want.headline);
        checks.equal('the spoken headline', outcome.message.spokenHeadline, want.spokenHeadline);
        checks.equal('the detail', outcome.message.detail, want.detail);
        checks.equal('the spoken detail', outcome.message.spokenDetail, want.spokenDetail);
        await closeMessage(page, closings[index % closings.length]);
        await waitFor(
            page,
            `the focus in ${want.field}, its text selected whole`,
            (field) => {
                const focus = document.activeElement;
                return focus.id === field && focus.selectionStart === 0 && focus.selectionEnd === focus.value.length;
            },
            { arg: want.field, state: () => state(page) },
        );
        slowRow(name, started);
    }
    checks.current = '';
    return table.length;
}

function slowRow(name, started) {
    const took = Date.now() - started;
    if (took > 1000) console.log(`     row ${name}: ${took} ms`);
}

// --- the cases ----------------------------------------------------------------------------
const { page, cdp } = await openPage();

await checks.run('start', async () => {
    const start = await page.evaluate(() => {
        const byId = (id) => document.getElementById(id);
        const a = byId('a');
        return {
            title: document.title,
            heading: document.querySelector('h1')?.textContent,
            lang: document.documentElement.lang,
            texts: ['a', 'b', 'r'].map((id) => byId(id).value),
            label: byId('Label1').textContent,
            trouver: byId('Trouver').textContent,
            underlined: byId('Trouver').querySelector('u')?.textContent,
            accessKey: byId('Trouver').accessKey,
            focus: document.activeElement.id,
            selection: [a.selectionStart, a.selectionEnd],
            form1: !!byId('Form1'),
            icon: [...document.querySelectorAll('link[rel=icon]')].map((link) => link.getAttribute('href')),
        };
    });
    checks.equal('the title', start.title, 'Calcul de ZOLK');
    checks.equal('the heading', start.heading, 'Calcul de ZOLK');
    checks.equal('the language', start.lang, 'fr');
    checks.equal('the start texts', start.texts.join('|'), 'ZOLK 1|ZOLK 2|Résultat');
    checks.equal('the label', start.label, 'Le ZOLK est :');
    checks.equal('the button', start.trouver, 'Trouver');
    checks.equal('its underlined letter', start.underlined, 'T');
    checks.equal('its access key', start.accessKey, 't');
    checks.equal('the focus', start.focus, 'a');
    checks.equal('a selected whole', start.selection.join(','), '0,6');
    checks.check('a window Form1', start.form1);
    checks.check('the icon as favicon', start.icon.includes('icon-32.png'), start.icon);
    await shot(page, 'web-start');
});

await checks.run('layout: the grid at 15 twips a pixel or more, every text whole', async () => {
    const grid = nativeLayout();
    const boxes = await page.evaluate((names) => {
        const form1 = document.getElementById('Form1').getBoundingClientRect();
        return Object.fromEntries(
            names.map((name) => {
                const element = document.getElementById(name);
                const box = element.getBoundingClientRect();
                const inner = name === 'Form1' ? box : { left: box.left - form1.left - 1, top: box.top - form1.top - 1 };
                return [
                    name,
                    {
                        box: [inner.left, inner.top, box.width, box.height],
                        whole: element.tagName !== 'INPUT' || element.scrollWidth <= element.clientWidth,
                    },
                ];
            }),
        );
    }, Object.keys(grid));
    const form1 = boxes.Form1.box;
    const scale = (form1[2] - 2) / grid.Form1[2];
    checks.check('no smaller than 15 twips a pixel', scale >= 1 / 15 - 1e-9, scale);
    checks.check('the grid scaled evenly', Math.abs((form1[3] - 2) - grid.Form1[3] * scale) <= 1, form1);
    for (const [name, twips] of Object.entries(grid)) {
        if (name === 'Form1') continue;
        const { box, whole } = boxes[name];
        const size = name === 'Label1' ? 2 : 4; // a label sizes itself to its caption
        for (let i = 0; i < size; ++i)
            checks.check(`${name}'s ${['left', 'top', 'width', 'height'][i]} on the grid`, Math.abs(box[i] - twips[i] * scale) <= 1, {
                box,
                expected: twips.map((t) => t * scale),
            });
        checks.check(`${name} shows its text whole`, whole);
    }
    // Larger at a higher zoom: the grid is in CSS pixels.
    await page.setViewport({ width: 800, height: 600, deviceScaleFactor: 2 });
    await shot(page, 'web-start-zoom2');
    await page.setViewport({ width: 800, height: 600, deviceScaleFactor: 1 });
});

await checks.run('tab order a, b, Trouver, r', async () => {
    const order = [];
    await page.focus('#a');
    for (let i = 0; i < 4; ++i) {
        order.push(await page.evaluate(() => document.activeElement.id));
        await page.keyboard.press('Tab');
    }
    checks.equal('Tab', order.join(' '), 'a b Trouver r');
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    checks.equal('Shift+Tab twice from past r', await page.evaluate(() => document.activeElement.id), 'Trouver');
});

await checks.run('Enter in a field does nothing; on Trouver it presses', async () => {
    await setText(page, cdp, 'a', '12');
    await setText(page, cdp, 'b', '18');
    const before = await page.evaluate(() => ({ ended: window.zolkSeen.ended, navigation: performance.timeOrigin }));
    for (const id of ['a', 'b', 'r']) {
        await page.focus(`#${id}`);
        await page.keyboard.press('Enter');
        await page.keyboard.press('NumpadEnter');
    }
    // A press would end busy; settle on the next frame and look.
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0))));
    const after = await page.evaluate(() => ({
        ended: window.zolkSeen.ended,
        navigation: performance.timeOrigin,
        busy: document.getElementById('Form1').getAttribute('aria-busy'),
        r: document.getElementById('r').value,
    }));
    checks.equal('no press from Enter in a field', after.ended, before.ended);
    checks.check('no press under way', after.busy !== 'true', after.busy);
    checks.equal('r unchanged', after.r, 'Résultat');
    checks.equal('no reload', after.navigation, before.navigation);
    await pressAndWait(page, cdp, 'enter');
    checks.equal('Enter on Trouver presses it', await page.evaluate(() => document.getElementById('r').value), '6');
});

await checks.run('Alt+T presses Trouver from any field', async () => {
    for (const [a, b, r] of [['4', '6', '2'], ['9', '12', '3']]) {
        await setText(page, cdp, 'a', a);
        await setText(page, cdp, 'b', b);
        await pressAndWait(page, cdp, 'alt+t');
        checks.equal(`${a} ${b}`, await page.evaluate(() => document.getElementById('r').value), r);
    }
});

await checks.run('typing into r is allowed; the next press overwrites it', async () => {
    await setText(page, cdp, 'r', 'à moi');
    checks.equal('r typed into', await page.evaluate(() => document.getElementById('r').value), 'à moi');
    await setText(page, cdp, 'a', '12');
    await setText(page, cdp, 'b', '18');
    await pressAndWait(page, cdp, 'click');
    checks.equal('r overwritten', await page.evaluate(() => document.getElementById('r').value), '6');
});

await checks.run('a pasted line break: the field holds one line', async () => {
    await setText(page, cdp, 'a', '1\n2', { paste: true });
    const held = await page.evaluate(() => document.getElementById('a').value);
    console.log(`     "1\\n2" pasted holds ${show(held)}`);
    checks.check('no line break in a', !/[\r\n]/.test(held), held);
});

await checks.run('rows: the same outcome as the desktop programs, character for character', async () => {
    const table = [...rows, ...drawnRows(60)];
    checks.equal('rows checked', await checkRows(page, cdp, table), table.length);
});

await checks.run('the start texts give ZOLK 1, and a second start shows them again', async () => {
    await setText(page, cdp, 'a', 'modifié');
    await load(page, 'reload');
    checks.equal('a again', await page.evaluate(() => document.getElementById('a').value), 'ZOLK 1');
    checks.equal('b again', await page.evaluate(() => document.getElementById('b').value), 'ZOLK 2');
    checks.equal('r again', await page.evaluate(() => document.getElementById('r').value), 'Résultat');
    await pressAndWait(page, cdp, 'alt+t');
    checks.equal('r', await page.evaluate(() => document.getElementById('r').value), 'ZOLK 1');
});

await checks.run('a message: an alert dialog named by its title, then the focus back', async () => {
    await setText(page, cdp, 'a', '5');
    await setText(page, cdp, 'b', '2,5');
    await pressAndWait(page, cdp, 'click');
    const dialog = await page.$('#message');
    const node = await page.accessibility.snapshot({ root: dialog, interestingOnly: false });
    checks.equal('its role', node?.role, 'alertdialog');
    checks.equal('its name', node?.name, 'Calcul de ZOLK');
    checks.check('modal', await page.evaluate(() => document.getElementById('message').matches(':modal')));
    await shot(page, 'web-message');
    const violations = await axeViolations(page);
    checks.equal('axe, with the message', violations, '');
    await closeMessage(page, 'click');
    await waitFor(
        page,
        'the focus in b, its text selected',
        () => {
            const focus = document.activeElement;
            return focus.id === 'b' && focus.selectionStart === 0 && focus.selectionEnd === 3;
        },
        { state: () => state(page) },
    );
});

async function axeViolations(page) {
    await page.evaluate(axeSource);
    const result = await page.evaluate(() => window.axe.run(document, { resultTypes: ['violations'] }));
    return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`).join('; ');
}

await checks.run('axe on the start page', async () => {
    await load(page, 'reload');
    checks.equal('violations', await axeViolations(page), '');
});

// Closes a tab opened beside the cases' own, and brings that one back to the
// front: a tab behind another is hidden, and a hidden page gets no animation
// frames, which the page's start and some of the cases wait for.
async function closeAside(other) {
    await other.close();
    await page.bringToFront();
    await waitFor(page, 'the page in front', () => document.visibilityState === 'visible', { state: () => state(page) });
}

// --- where people are: phones, dark and high-contrast themes ---------------------------
// Each control's box in CSS pixels, its text's size, and whether the page
// fits its viewport with no zooming out.
function formBoxes(page) {
    return page.evaluate(() => {
        const boxOf = (element) => {
            const box = element.getBoundingClientRect();
            return { left: box.left, top: box.top, right: box.right, bottom: box.bottom, width: box.width, height: box.height };
        };
        const controls = Object.fromEntries(
            ['Form1', 'a', 'b', 'Trouver', 'r', 'Label1'].map((id) => {
                const element = document.getElementById(id);
                return [id, { ...boxOf(element), fontSize: parseFloat(getComputedStyle(element).fontSize) }];
            }),
        );
        return {
            controls,
            pageWidth: document.documentElement.scrollWidth,
            viewportWidth: window.innerWidth,
            zoom: window.visualViewport.scale,
        };
    });
}

// The boxes given as CSS pixels, each edge within `tolerance` of `expected`'s.
function boxesAgree(what, boxes, expected, tolerance) {
    for (const [id, box] of Object.entries(expected))
        for (const edge of ['left', 'top', 'width', 'height'].filter((name) => name in box))
            checks.check(`${what}: ${id}'s ${edge} within ${tolerance} px`, Math.abs(boxes[id][edge] - box[edge]) <= tolerance, {
                seen: boxes[id],
                expected: box,
            });
}

const touchTargets = ['a', 'b', 'Trouver', 'r'];

// The touch fit's promises: targets a finger can take, text a phone does not
// zoom into, the grid's arrangement, and nothing wider than the screen.
function checkTouchForm(where, { controls, pageWidth, viewportWidth, zoom }) {
    checks.equal(`${where}: no zooming out`, zoom, 1);
    checks.check(`${where}: nothing wider than the screen`, pageWidth <= viewportWidth, { pageWidth, viewportWidth });
    checks.check(`${where}: Form1 inside the screen`, controls.Form1.left >= 0 && controls.Form1.right <= viewportWidth, controls.Form1);
    for (const id of touchTargets) {
        const box = controls[id];
        checks.check(`${where}: ${id} at least 44×44`, box.width >= 44 && box.height >= 44, box);
        checks.check(`${where}: ${id}'s text at least 16 px`, box.fontSize >= 16, box.fontSize);
    }
    const { a, b, Trouver, r, Label1 } = controls;
    checks.check(`${where}: a, b, Trouver left to right`, a.right <= b.left && b.right <= Trouver.left, { a, b, Trouver });
    checks.check(`${where}: the label left of r`, Label1.left >= controls.Form1.left && Label1.right <= r.left, { Label1, r });
    checks.check(`${where}: the rows apart`, Math.max(a.bottom, b.bottom, Trouver.bottom) <= Math.min(r.top, Label1.top), controls);
}

// A dialog's button a finger can take, the dialog inside the screen.
async function checkTouchDialog(page, where, dialog, button) {
    const seen = await page.evaluate(
        (dialogId, buttonId) => {
            const box = (id) => document.getElementById(id).getBoundingClientRect();
            return {
                dialog: box(dialogId).toJSON(),
                button: box(buttonId).toJSON(),
                viewportWidth: window.innerWidth,
                pageWidth: document.documentElement.scrollWidth,
                zoom: window.visualViewport.scale,
                form1: box('Form1').toJSON(),
            };
        },
        dialog,
        button,
    );
    checks.check(`${where}: ${button} at least 44×44`, seen.button.width >= 44 && seen.button.height >= 44, seen.button);
    checks.check(`${where}: the dialog inside the screen`, seen.dialog.left >= 0 && seen.dialog.right <= seen.viewportWidth, seen);
}

for (const width of [360, 320]) {
    await checks.run(`a phone ${width} px wide: the form grown for touch, used by taps`, async () => {
        const phone = await openPage({ viewport: { width, height: 740, deviceScaleFactor: 2, isMobile: true, hasTouch: true } });
        try {
            const where = `${width} px`;
            checkTouchForm(where, await formBoxes(phone.page));
            const typed = await phone.page.evaluate(() =>
                ['a', 'b', 'r'].map((id) => {
                    const field = document.getElementById(id);
                    return `${id}: ${['autocorrect', 'autocapitalize', 'spellcheck'].map((name) => field.getAttribute(name)).join(' ')}`;
                }),
            );
            checks.equal(`${where}: typed text left alone`, typed.join(', '), 'a: off off false, b: off off false, r: off off false');
            await shot(phone.page, `web-phone-${width}`);
            checks.equal(`${where}: axe`, await axeViolations(phone.page), '');
            // Typed and tapped; the on-screen keyboard's Enter is Enter: nothing in a field, a press on Trouver.
            await setText(phone.page, phone.cdp, 'a', '12');
            await setText(phone.page, phone.cdp, 'b', '18');
            await phone.page.keyboard.press('Enter');
            checks.equal(`${where}: Enter in b presses nothing`, (await state(phone.page)).r, 'Résultat');
            const before = await phone.page.evaluate(() => window.zolkSeen.ended);
            await phone.page.tap('#Trouver');
            await waitFor(phone.page, 'the end of the tapped press', (count) => window.zolkSeen.ended > count, {
                arg: before,
                state: () => state(phone.page),
            });
            checks.equal(`${where}: 12 18 tapped`, (await state(phone.page)).r, '6');
            await phone.page.focus('#Trouver');
            await setText(phone.page, phone.cdp, 'b', '2,5');
            await phone.page.focus('#Trouver');
            await pressAndWait(phone.page, phone.cdp, 'enter');
            await waitFor(phone.page, 'the message', () => document.getElementById('message').open, { state: () => state(phone.page) });
            await checkTouchDialog(phone.page, where, 'message', 'messageOk');
            await shot(phone.page, `web-phone-${width}-message`);
            await closeMessage(phone.page, 'tap');
            await setText(phone.page, phone.cdp, 'a', endless[0]);
            await setText(phone.page, phone.cdp, 'b', endless[1]);
            await phone.page.tap('#Trouver');
            await waitFor(phone.page, 'the progress window', () => document.getElementById('progress').open, { state: () => state(phone.page) });
            await checkTouchDialog(phone.page, where, 'progress', 'cancel');
            const stopping = await phone.page.evaluate(() => window.zolkSeen.ended);
            await phone.page.tap('#cancel');
            await waitFor(phone.page, 'the run to stop', (count) => window.zolkSeen.ended > count, { arg: stopping, state: () => state(phone.page) });
            checks.equal(`${where}: r kept through the cancel`, (await state(phone.page)).r, '6');
        } finally {
            await closeAside(phone.page);
        }
    });
}

await checks.run('a desktop window made narrow gets the touch fit, and wide again the desktop form', async () => {
    const wide = await formBoxes(page);
    try {
        await page.setViewport({ width: 320, height: 600 });
        await waitFor(page, 'the form placed for 320 px', () => document.getElementById('Form1').getBoundingClientRect().right <= window.innerWidth, {
            state: () => formBoxes(page),
        });
        checkTouchForm('320 px, fine pointer', await formBoxes(page));
    } finally {
        await page.setViewport({ width: 800, height: 600 });
    }
    await waitFor(page, 'the form placed for 800 px', (width) => document.getElementById('Form1').getBoundingClientRect().width === width, {
        arg: wide.controls.Form1.width,
        state: () => formBoxes(page),
    });
    boxesAgree('800 px again', (await formBoxes(page)).controls, wide.controls, 0);
});

// The form before its engine runs: the engine's files held back, the form is
// where the build placed it, within a few pixels of where the engine puts it.
for (const viewport of [
    { width: 800, height: 600 },
    { width: 360, height: 740, isMobile: true, hasTouch: true },
]) {
    await checks.run(`the form drawn before the engine runs, ${viewport.width} px`, async () => {
        const placed = await openPage({ viewport });
        let engineBoxes;
        try {
            engineBoxes = (await formBoxes(placed.page)).controls;
        } finally {
            await closeAside(placed.page);
        }
        const early = await browser.newPage();
        try {
            await early.setViewport(viewport);
            // Past the service worker, which would serve the engine from its cache.
            await early.setBypassServiceWorker(true);
            await early.setRequestInterception(true);
            early.on('request', (request) => (/zolk\.(js|wasm)$/.test(request.url()) ? request.abort() : request.continue()));
            await early.goto(`${origin}/`, { waitUntil: 'load' });
            const shown = await early.evaluate(() => ({
                visibility: getComputedStyle(document.getElementById('Form1')).visibility,
                placedByEngine: ['Form1', 'a', 'b', 'Trouver', 'r', 'Label1'].filter((id) => document.getElementById(id).style.cssText !== ''),
                engine: typeof window.createZolk,
            }));
            checks.equal('Form1 shown', shown.visibility, 'visible');
            checks.equal('no engine', shown.engine, 'undefined');
            checks.equal('nothing placed by the engine', shown.placedByEngine.join(' '), '');
            delete engineBoxes.Label1.width; // sized to its caption in either case
            boxesAgree('placed by the build', (await formBoxes(early)).controls, engineBoxes, 3);
            await shot(early, `web-before-engine-${viewport.width}`);
        } finally {
            await closeAside(early);
        }
    });
}

// The relative luminance of a CSS colour "rgb(r, g, b)".
function luminance(colour) {
    const [r, g, b] = colour.match(/[\d.]+/g).slice(0, 3).map((c) => {
        const v = Number(c) / 255;
        return v <= 0.04045 ? v / 12.92 : ((v + 0.055) / 1.055) ** 2.4;
    });
    return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

await checks.run('a dark scheme, as the system asks: dark page, light text, no contrast fault', async () => {
    await page.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'dark' }]);
    await load(page, 'reload');
    const colours = await page.evaluate(() =>
        Object.fromEntries(
            ['body', '#Form1', '#a', '#Trouver'].map((selector) => {
                const style = getComputedStyle(document.querySelector(selector));
                return [selector, { background: style.backgroundColor, text: style.color }];
            }),
        ),
    );
    for (const [selector, { background, text }] of Object.entries(colours)) {
        checks.check(`${selector}: a dark background`, luminance(background) < 0.1, background);
        checks.check(`${selector}: light text`, luminance(text) > 0.6, text);
    }
    await shot(page, 'web-dark');
    checks.equal('axe, dark', await axeViolations(page), '');
    await setText(page, cdp, 'a', '2,5');
    await pressAndWait(page, cdp, 'click');
    await shot(page, 'web-dark-message');
    checks.equal('axe, dark, with the message', await axeViolations(page), '');
    await closeMessage(page, 'Escape');
    await page.emulateMediaFeatures([]);
});

await checks.run('forced colours: frames and the focus ring drawn in system colours', async () => {
    // puppeteer's own emulateMediaFeatures does not take this feature.
    await cdp.send('Emulation.setEmulatedMedia', { features: [{ name: 'forced-colors', value: 'active' }] });
    await load(page, 'reload');
    const seen = await page.evaluate(() => {
        const style = (id) => getComputedStyle(document.getElementById(id));
        const frame = (id) => ({ width: parseFloat(style(id).borderTopWidth), colour: style(id).borderTopColor, inside: style(id).backgroundColor });
        return {
            forced: matchMedia('(forced-colors: active)').matches,
            frames: Object.fromEntries(['Form1', 'a', 'Trouver', 'r'].map((id) => [id, frame(id)])),
            page: getComputedStyle(document.body).backgroundColor,
            focus: { style: style('a').outlineStyle, width: parseFloat(style('a').outlineWidth), colour: style('a').outlineColor },
        };
    });
    checks.check('forced colours on', seen.forced);
    for (const [id, frame] of Object.entries(seen.frames))
        checks.check(`${id}'s frame drawn, unlike what it holds`, frame.width >= 1 && frame.colour !== frame.inside, frame);
    checks.check('the focus ring drawn, unlike the page', seen.focus.style === 'solid' && seen.focus.width >= 2 && seen.focus.colour !== seen.page, seen.focus);
    await shot(page, 'web-forced-colours');
    checks.equal('axe, forced colours', await axeViolations(page), '');
    await cdp.send('Emulation.setEmulatedMedia', { features: [] });
    await load(page, 'reload');
});

await checks.run('a long run: progress, input blocked, Esc and Annuler stop it', async () => {
    for (const stop of ['Escape', 'Annuler']) {
        await setText(page, cdp, 'r', 'avant');
        await setText(page, cdp, 'a', endless[0]);
        await setText(page, cdp, 'b', endless[1]);
        const before = await page.evaluate(() => window.zolkSeen.ended);
        await press(page, cdp, 'click');
        await waitFor(page, 'the progress window', () => document.getElementById('progress').open, { state: () => state(page) });
        await waitFor(page, 'a percentage', () => /%$/.test(document.getElementById('progressPercent').textContent), {
            state: () => state(page),
        });
        const shown = await page.evaluate(() => {
            const bar = document.getElementById('progressBar');
            return {
                percent: document.getElementById('progressPercent').textContent,
                // What the bar shows, as a percentage rounded down.
                barPercent: Math.floor((100 * bar.value) / bar.max),
                title: document.getElementById('progressTitle').textContent,
                line: document.getElementById('progressLine').textContent,
                cancel: document.getElementById('cancel').textContent,
                bar: bar.getAttribute('aria-label'),
                busy: document.getElementById('Form1').getAttribute('aria-busy'),
            };
        });
        checks.check('a French percentage', /^\d{1,3}\u00a0%$/.test(shown.percent), shown.percent);
        checks.equal('the percentage, as the bar shows it', shown.percent, `${shown.barPercent}\u00a0%`);
        checks.equal('the title', shown.title, 'Calcul de ZOLK');
        checks.equal('the line', shown.line, 'Calcul en cours…');
        checks.equal('the button', shown.cancel, 'Annuler');
        checks.equal('the bar', shown.bar, 'Progression du calcul');
        checks.equal('Form1 busy', shown.busy, 'true');
        if (stop === 'Escape') {
            await shot(page, 'web-progress');
            checks.equal('axe, with the progress window', await axeViolations(page), '');
            // Input meanwhile goes nowhere.
            await page.mouse.click(...(await centre(page, '#a')));
            await page.keyboard.type('99');
            await altT(cdp);
            checks.equal('a untouched while busy', await page.evaluate(() => document.getElementById('a').value), endless[0]);
            await page.keyboard.press('Escape');
        } else {
            await page.click('#cancel');
        }
        await waitFor(page, 'the run to stop', (count) => window.zolkSeen.ended > count, { arg: before, state: () => state(page) });
        const after = await state(page);
        checks.equal(`${stop}: r as it was`, after.r, 'avant');
        checks.equal(`${stop}: a as it was`, after.a, endless[0]);
        checks.check(`${stop}: the progress window gone`, after.progress === null, after);
        checks.check(`${stop}: no message`, after.message === null, after);
        // The next press answers, and rightly.
        await setText(page, cdp, 'a', '12');
        await setText(page, cdp, 'b', '18');
        await pressAndWait(page, cdp, 'alt+t');
        checks.equal(`${stop}: the next press`, (await state(page)).r, '6');
    }
});

async function centre(page, selector) {
    const box = await (await page.$(selector)).boundingBox();
    return [box.x + box.width / 2, box.y + box.height / 2];
}

await checks.run('an open message holds back every press: Alt+T, once and held, and a click', async () => {
    await setText(page, cdp, 'r', 'avant');
    await setText(page, cdp, 'a', '2,5');
    await setText(page, cdp, 'b', '5');
    await pressAndWait(page, cdp, 'click');
    const before = await state(page);
    checks.check('the message open', before.message !== null, before);
    const opened = await page.evaluate(() => window.zolkSeen.messagesOpened);
    // A press behind the message would wait on its worker's reply.
    await page.evaluate(() => {
        window.zolkHold.holding = true;
    });
    await altT(cdp);
    const alt = 1;
    await cdp.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', key: 'Alt', code: 'AltLeft', windowsVirtualKeyCode: 18, modifiers: alt });
    for (let repeat = 0; repeat < 5; ++repeat) {
        await cdp.send('Input.dispatchKeyEvent', {
            type: 'rawKeyDown', key: 't', code: 'KeyT', windowsVirtualKeyCode: 84, modifiers: alt, autoRepeat: repeat > 0,
        });
        await cdp.send('Input.dispatchKeyEvent', { type: 'char', key: 't', code: 'KeyT', text: 't', unmodifiedText: 't', modifiers: alt });
    }
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 't', code: 'KeyT', windowsVirtualKeyCode: 84, modifiers: alt });
    await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: 'Alt', code: 'AltLeft', windowsVirtualKeyCode: 18, modifiers: 0 });
    await page.mouse.click(...(await centre(page, '#Trouver')));
    await page.evaluate(() => document.getElementById('Trouver').click());
    const behind = await state(page);
    checks.equal('no press started', behind.busy, 'false');
    checks.equal('no press ended', behind.seen.ended, before.seen.ended);
    checks.equal('a as it was', behind.a, '2,5');
    checks.equal('r as it was', behind.r, 'avant');
    // Esc closes the message for good: no reply held back opens it again.
    await closeMessage(page, 'Escape');
    await page.evaluate(() => window.zolkHold.release());
    await setText(page, cdp, 'a', '12');
    await setText(page, cdp, 'b', '18');
    await pressAndWait(page, cdp, 'click');
    const after = await state(page);
    checks.equal('the next press', after.r, '6');
    checks.check('the message closed', after.message === null, after);
    checks.equal('messages opened', await page.evaluate(() => window.zolkSeen.messagesOpened), opened);
});

// A run started and cancelled once its progress shows, then the next press
// made the moment it ended: in the same task (`microtask`) or the next
// (`task`). The progress window the press hid then closes late, which must
// not stop the new press.
await checks.run('a press right after a cancelled run is not cancelled', async () => {
    for (const when of ['microtask', 'task']) {
        await setText(page, cdp, 'r', 'avant');
        const outcome = await page.evaluate(
            async (when, endless) => {
                const byId = (id) => document.getElementById(id);
                const form1 = byId('Form1');
                const progress = byId('progress');
                const until = window.zolkUntil;
                byId('a').value = endless[0];
                byId('b').value = endless[1];
                byId('Trouver').click();
                await until(progress, 'open', () => progress.open);
                const ended = until(form1, 'aria-busy', () => form1.getAttribute('aria-busy') === 'false');
                byId('cancel').click();
                await ended;
                if (when === 'task') await new Promise((resolve) => setTimeout(resolve, 0));
                byId('a').value = '12';
                byId('b').value = '18';
                byId('Trouver').click();
                await until(form1, 'aria-busy', () => form1.getAttribute('aria-busy') === 'false');
                return byId('r').value;
            },
            when,
            endless,
        );
        checks.equal(`the press in the next ${when}`, outcome, '6');
    }
});

// The size of the browser's processes, the page's among them, in kB.
function browserKilobytes() {
    const table = spawnSync('ps', ['-e', '-o', 'pid=,ppid=,rss=']).stdout.toString().trim().split('\n');
    const rows = table.map((line) => line.trim().split(/\s+/).map(Number));
    const tree = new Set([browser.process().pid]);
    for (let grew = true; grew; ) {
        grew = false;
        for (const [pid, ppid] of rows)
            if (tree.has(ppid) && !tree.has(pid)) {
                tree.add(pid);
                grew = true;
            }
    }
    return rows.filter(([pid]) => tree.has(pid)).reduce((sum, [, , rss]) => sum + rss, 0);
}

async function memoryFigures() {
    await cdp.send('HeapProfiler.collectGarbage');
    const { usedSize } = await cdp.send('Runtime.getHeapUsage');
    return `JS heap ${(usedSize / 1024).toFixed(0)} kB, browser ${browserKilobytes()} kB`;
}

// Presses with results and messages, then long runs cancelled, each press
// made the moment the last one ended, all in the page; every outcome as the
// form library gives it. One long run in ten is cancelled once its progress
// shows, as a user would from the progress window, which then closes; the
// others at once with Esc, so that the session keeps a core busy for
// seconds, not minutes, beside the other phases.
await checks.run('a long session: 300 presses and 100 cancelled long runs', async () => {
    const pairs = [['12', '18'], ['2,5', '5'], ['1071', '462'], ['4', '12'], ['0', '5'], ['abc', '3']];
    const expected = nativeOutcomes(pairs);
    await load(page, 'reload');
    const before = await memoryFigures();
    const wrong = await page.evaluate(
        async (pairs, expected, endless) => {
            const byId = (id) => document.getElementById(id);
            const form1 = byId('Form1');
            const progress = byId('progress');
            const message = byId('message');
            const until = window.zolkUntil;
            const idle = () => until(form1, 'aria-busy', () => form1.getAttribute('aria-busy') === 'false');
            const busy = () => form1.getAttribute('aria-busy') === 'true';
            const wrong = [];
            for (let i = 0; i < 300 && wrong.length < 5; ++i) {
                const pair = pairs[i % pairs.length];
                const outcome = expected[i % pairs.length];
                byId('a').value = pair[0];
                byId('b').value = pair[1];
                byId('r').value = 'avant';
                byId('Trouver').click();
                if (!busy()) {
                    wrong.push(`press ${i} (${pair}): did not start`);
                    continue;
                }
                await idle();
                if ('r' in outcome) {
                    if (byId('r').value !== outcome.r) wrong.push(`press ${i} (${pair}): r ${byId('r').value}`);
                    continue;
                }
                const headline = message.open ? byId('messageHeadline').textContent : null;
                if (headline !== outcome.headline || byId('r').value !== 'avant')
                    wrong.push(`press ${i} (${pair}): message ${headline}, r ${byId('r').value}`);
                byId('messageOk').click();
            }
            byId('a').value = endless[0];
            byId('b').value = endless[1];
            for (let i = 0; i < 100 && wrong.length < 5; ++i) {
                byId('Trouver').click();
                if (!busy()) {
                    wrong.push(`long run ${i}: did not start`);
                    continue;
                }
                const ended = idle();
                if (i % 10 === 0) {
                    const first = await Promise.race([
                        until(progress, 'open', () => progress.open).then(() => 'shown'),
                        ended.then(() => 'ended'),
                    ]);
                    if (first === 'ended') {
                        wrong.push(`long run ${i}: stopped before its progress showed, message ${message.open ? byId('messageHeadline').textContent : 'none'}`);
                        continue;
                    }
                    byId('cancel').click();
                } else {
                    window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' }));
                }
                await ended;
                if (byId('r').value !== 'avant' || progress.open || message.open)
                    wrong.push(`long run ${i}: r ${byId('r').value}, progress ${progress.open}, message ${message.open}`);
            }
            return wrong;
        },
        pairs,
        expected,
        endless,
    );
    checks.equal('outcomes not as the form library gives them', wrong.join('; '), '');
    await setText(page, cdp, 'a', '12');
    await setText(page, cdp, 'b', '18');
    await pressAndWait(page, cdp, 'alt+t');
    checks.equal('the window still answers', (await state(page)).r, '6');
    console.log(`     memory before: ${before}; after: ${await memoryFigures()}`);
});

// The worker's news held back, then let go: the percentage shown moves on
// to the news, whatever the machine's pace.
await checks.run('a long run to its end: the progress moves, then the result', async () => {
    // 10^9 passes: a few seconds in the worker, a few dozen chunks.
    await setText(page, cdp, 'a', '1');
    await setText(page, cdp, 'b', '1000000001');
    const before = await page.evaluate(() => window.zolkSeen.ended);
    // Held from the start, the news cannot end the run before its progress shows.
    await page.evaluate(() => {
        window.zolkHold.holding = true;
    });
    await press(page, cdp, 'click');
    await waitFor(page, 'the progress window', () => document.getElementById('progress').open, { state: () => state(page) });
    await waitFor(page, 'five pieces of news held back', () => window.zolkHold.count >= 5, { state: () => state(page) });
    const percent = () => Number.parseInt(document.getElementById('progressPercent').textContent, 10) || 0;
    const heldAt = await page.evaluate(percent);
    await shot(page, 'web-progress-moving');
    await page.evaluate(() => window.zolkHold.releaseNews());
    await waitFor(page, `the percentage past ${heldAt} %`, (at) => (Number.parseInt(document.getElementById('progressPercent').textContent, 10) || 0) > at, {
        arg: heldAt,
        state: () => state(page),
    });
    await page.evaluate(() => window.zolkHold.release());
    await waitFor(page, 'the end of the run', (count) => window.zolkSeen.ended > count, { arg: before, seconds: 60, state: () => state(page) });
    checks.equal('r', (await state(page)).r, '1');
    // The announcer is filled in the next frame, so that the same text twice is news too.
    await waitFor(page, 'the announcement', () => document.getElementById('announcer').textContent === 'Le ZOLK est : 1', {
        state: () => state(page),
    });
});

await checks.run('a long result: its start shown, the whole in a tip', async () => {
    const digits = '123456789'.repeat(20);
    await setText(page, cdp, 'a', digits);
    await setText(page, cdp, 'b', digits);
    await pressAndWait(page, cdp, 'click');
    const shown = await page.evaluate(() => {
        const r = document.getElementById('r');
        return { r: r.value, scroll: r.scrollLeft, tip: r.title };
    });
    checks.equal('r', shown.r, digits);
    checks.equal('its start in view', shown.scroll, 0);
    checks.equal('the tip, the whole result', shown.tip, nativeOutcomes([[digits, digits]])[0].tip);
    await page.hover('#r');
    await shot(page, 'web-long-result');
    await page.type('#r', '0');
    checks.equal('no tip once r is edited', await page.evaluate(() => document.getElementById('r').title), '');
});

await checks.run('installable, and nothing from elsewhere', async () => {
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    checks.equal('installability errors', installabilityErrors.map((e) => e.errorId).join(', '), '');
    const seen = await page.evaluate(() => window.zolkSeen);
    checks.equal('Content-Security-Policy violations', seen.violations.join('; '), '');
    checks.equal('script errors', seen.errors.join('; '), '');
});

let readyMs = null;
await checks.run('offline: a reload with no server opens the page, which still finds', async () => {
    await page.evaluate(() => navigator.serviceWorker.ready);
    await load(page, 'reload'); // now under the service worker
    checks.check('under the service worker', await page.evaluate(() => !!navigator.serviceWorker.controller));
    server.kill();
    await new Promise((resolve) => server.once('exit', resolve));
    await load(page, 'reload');
    checks.equal('the start text', await page.evaluate(() => document.getElementById('a').value), 'ZOLK 1');
    await setText(page, cdp, 'a', '12');
    await setText(page, cdp, 'b', '18');
    await pressAndWait(page, cdp, 'alt+t');
    checks.equal('12 18 offline', (await state(page)).r, '6');
});

await checks.run('budgets', async () => {
    // The time to ready, in a fresh tab served locally.
    ({ server, origin } = await startServer());
    const fresh = await browser.newPage();
    try {
        await fresh.evaluateOnNewDocument(observe);
        await fresh.goto(`${origin}/`);
        await waitFor(fresh, 'the focus in a', () => window.zolkSeen.readyAt !== null);
        readyMs = await fresh.evaluate(() => window.zolkSeen.readyAt);
    } finally {
        await closeAside(fresh);
    }
    const files = readdirSync(siteDir);
    const compressed = files.reduce((sum, name) => sum + gzipSync(readFileSync(join(siteDir, name)), { level: 9 }).length, 0);
    const whole = files.reduce((sum, name) => sum + readFileSync(join(siteDir, name)).length, 0);
    console.log(`     site: ${files.length} files, ${(whole / 1024).toFixed(1)} KB, ${(compressed / 1024).toFixed(1)} KB gzip-compressed (budget 300 KB)`);
    console.log(`     ready (focus in a) ${readyMs.toFixed(0)} ms after navigation (budget 1000 ms, not asserted)`);
    checks.check('the site within 300 KB gzip-compressed', compressed <= 300 * 1024, `${compressed} bytes`);
});

checks.current = 'the whole run';
checks.equal('requests to other hosts', foreignRequests.join(', '), '');
checks.equal('console errors', consoleErrors.join('; '), '');
checks.current = '';

await browser.close();
server.kill();
rmSync(profile, { recursive: true, force: true });
process.exit(checks.summary() ? 0 : 1);
