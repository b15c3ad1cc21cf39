// The page in two more browser engines than page_test.mjs's Chromium, as a
// user meets it: Firefox (Debian's ESR) over WebDriver BiDi with
// puppeteer-core, and WebKitGTK (its MiniBrowser, under a display of our own)
// over WebDriver with selenium-webdriver. In each: the page opens ready, finds
// a result, shows a message the form library words, runs long and stops,
// answers its access key, and opens and finds with no server. Every input
// goes through the browser as a user's would, key events and pointer clicks,
// never a script's element.click().
//   node engines_test.mjs SITE_DIR OUTCOMES_TOOL ARTEFACT_DIR
// SITE_DIR is scripts/build-web.sh's site, OUTCOMES_TOOL its zolk_weboutcomes,
// ARTEFACT_DIR where the screenshots go. ZOLK_FIREFOX names Firefox (default
// /usr/bin/firefox-esr), ZOLK_WEBKIT_DRIVER WebKitGTK's driver (default
// /usr/bin/WebKitWebDriver) and ZOLK_MINIBROWSER the browser it runs.

import { spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';
import { Builder, By, Key } from 'selenium-webdriver';
import portprober from 'selenium-webdriver/net/portprober.js';
import remote from 'selenium-webdriver/remote/index.js';
import { Checks, endless, nativeOutcomes, pageState, poll, show, startServer, waitFor } from './harness.mjs';

const [siteDir, outcomesTool, artefactDir] = process.argv.slice(2);
if (!siteDir || !outcomesTool || !artefactDir) {
    console.error('usage: node engines_test.mjs SITE_DIR OUTCOMES_TOOL ARTEFACT_DIR');
    process.exit(2);
}
mkdirSync(artefactDir, { recursive: true });
const firefoxPath = process.env.ZOLK_FIREFOX || '/usr/bin/firefox-esr';
const webkitDriverPath = process.env.ZOLK_WEBKIT_DRIVER || '/usr/bin/WebKitWebDriver';
const miniBrowserPath = process.env.ZOLK_MINIBROWSER || '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const checks = new Checks();
// The profiles, caches and settings of both browsers, new for each run and
// gone after it: nothing of an earlier run, or of the user's, comes in.
const scratch = mkdtempSync(join(tmpdir(), 'zolk-engines-'));

// --- what stands around the browsers ----------------------------------------------------
// The browsers' proxy for every host but 127.0.0.1: each request comes
// here, is noted and refused. The page asks nothing of other hosts, and the
// browsers are set to call nowhere of their own; this shows that they do not.
async function startTrap() {
    const asked = [];
    const trap = createServer((request, response) => {
        asked.push(`${request.method} ${request.url}`);
        response.writeHead(403).end();
    });
    trap.on('connect', (request, socket) => {
        asked.push(`CONNECT ${request.url}`);
        socket.on('error', () => {}); // the browser may hang up first
        socket.end('HTTP/1.1 403 Forbidden\r\n\r\n');
    });
    await new Promise((resolve) => trap.listen(0, '127.0.0.1', resolve));
    return { trap, asked, port: trap.address().port };
}

// A display of our own for WebKitGTK, which has no headless mode, whether
// the machine has a display or none: Xvfb takes a free display number and
// writes it where -displayfd says.
async function startXvfb() {
    const xvfb = spawn('Xvfb', ['-displayfd', '3', '-nolisten', 'tcp', '-screen', '0', '1280x1024x24'], {
        stdio: ['ignore', 'ignore', 'pipe', 'pipe'],
    });
    let log = '';
    xvfb.stderr.on('data', (chunk) => {
        log += chunk;
    });
    const display = await new Promise((resolve, reject) => {
        let written = '';
        const timer = setTimeout(() => reject(new Error(`no display from Xvfb after 10 s: ${log}`)), 10000);
        const failed = (why) => {
            clearTimeout(timer);
            reject(new Error(`Xvfb ${why}${log === '' ? '' : `: ${log}`}`));
        };
        xvfb.on('error', (error) => failed(`did not start (${error.message})`));
        xvfb.on('exit', (code) => failed(`ended (${code})`));
        xvfb.stdio[3].on('data', (chunk) => {
            written += chunk;
            if (written.includes('\n')) {
                clearTimeout(timer);
                resolve(`:${written.trim()}`);
            }
        });
    });
    return { xvfb, display };
}

// Ends a child process and waits for it to be gone.
async function stop(child) {
    if (child.exitCode !== null || child.signalCode !== null) return;
    const gone = new Promise((resolve) => child.once('exit', resolve));
    child.kill();
    await gone;
}

// --- the two engines, behind one face -------------------------------------------------
// A tab as the cases drive it, whatever the engine: `run` a function in the
// page, wait `until` the page's state holds, and the user's inputs.

async function startFirefox(stops, trapPort) {
    const profile = join(scratch, 'firefox-profile');
    const browser = await puppeteer.launch({
        browser: 'firefox',
        executablePath: firefoxPath,
        headless: true,
        userDataDir: profile,
        defaultViewport: { width: 800, height: 600 },
        // puppeteer's own profile settings already turn most of Firefox's
        // calls home off. A release build ignores the one that points its
        // remote settings elsewhere unless non-local connections are
        // disabled, which is Firefox's own switch for test runs: without it,
        // Firefox asks firefox.settings.services.mozilla.com at once. The
        // trap would show any other call.
        env: { ...process.env, MOZ_DISABLE_NONLOCAL_CONNECTIONS: '1', XDG_CACHE_HOME: join(scratch, 'cache') },
        extraPrefsFirefox: {
            'services.settings.server': 'data:,#remote-settings-dummy/v1',
            'network.proxy.type': 1,
            'network.proxy.http': '127.0.0.1',
            'network.proxy.http_port': trapPort,
            'network.proxy.ssl': '127.0.0.1',
            'network.proxy.ssl_port': trapPort,
            'network.proxy.no_proxies_on': '',
            'network.proxy.allow_hijacking_localhost': false,
        },
    });
    stops.push(() => browser.close());
    // A tab of our own: the one Firefox opens with is left at its own size
    // and without the focus, where a field's selection is not drawn.
    const page = await browser.newPage();
    const scriptErrors = [];
    page.on('pageerror', (error) => scriptErrors.push(error.message));
    const state = () => page.evaluate(pageState);
    return {
        engine: 'firefox',
        version: await browser.version(),
        accessKeyName: 'Alt+Shift+T',
        scriptErrors,
        run: (fn, ...args) => page.evaluate(fn, ...args),
        until: (what, predicate, { arg, seconds } = {}) => waitFor(page, what, predicate, { arg, seconds, state }),
        open: (url) => page.goto(url, { waitUntil: 'load' }),
        reload: () => page.reload({ waitUntil: 'load' }),
        async typeInto(id, text) {
            await page.focus(`#${id}`);
            await page.keyboard.down('Control');
            await page.keyboard.press('KeyA');
            await page.keyboard.up('Control');
            await page.keyboard.type(text);
        },
        click: (id) => page.click(`#${id}`),
        key: (name) => page.keyboard.press(name),
        // Firefox on Linux opens an access key with Alt+Shift.
        async accessKey() {
            await page.keyboard.down('Alt');
            await page.keyboard.down('Shift');
            await page.keyboard.press('T');
            await page.keyboard.up('Shift');
            await page.keyboard.up('Alt');
        },
        screenshot: (path) => page.screenshot({ path }),
    };
}

async function startWebKit(stops, trapPort) {
    const { xvfb, display } = await startXvfb();
    stops.push(() => stop(xvfb));
    const port = await portprober.findFreePort();
    // MiniBrowser inherits the driver's environment: our display, X11 even
    // on a Wayland session, and its caches in the scratch folder.
    const env = {
        ...process.env,
        DISPLAY: display,
        GDK_BACKEND: 'x11',
        XDG_CACHE_HOME: join(scratch, 'cache'),
        XDG_CONFIG_HOME: join(scratch, 'config'),
        XDG_DATA_HOME: join(scratch, 'data'),
    };
    const service = new remote.DriverService(webkitDriverPath, {
        hostname: '127.0.0.1',
        port,
        args: [`--port=${port}`],
        env,
        stdio: 'inherit',
    });
    const url = await service.start(10000);
    stops.push(() => service.kill());
    const driver = await new Builder()
        .usingServer(url)
        .withCapabilities({
            browserName: 'MiniBrowser',
            'webkitgtk:browserOptions': {
                binary: miniBrowserPath,
                args: ['--automation', `--proxy=http://127.0.0.1:${trapPort}`, '--ignore-host=127.0.0.1'],
            },
        })
        .build();
    stops.push(() => driver.quit());
    // The window holds MiniBrowser's toolbar too: sized so that the page
    // gets 800 by 600, as in the other engines.
    const browserWindow = driver.manage().window();
    await browserWindow.setRect({ width: 800, height: 600 });
    const [width, height] = await driver.executeScript(() => [window.innerWidth, window.innerHeight]);
    await browserWindow.setRect({ width: 1600 - width, height: 1200 - height });
    const run = (fn, ...args) => driver.executeScript(fn, ...args);
    const state = () => run(pageState);
    // The page hears of the new size after the driver has answered.
    await poll('the page at 800 by 600', () => run(() => window.innerWidth === 800 && window.innerHeight === 600), {
        state: () => run(() => [window.innerWidth, window.innerHeight]),
    });
    return {
        engine: 'webkit',
        version: `MiniBrowser/${(await driver.getCapabilities()).get('browserVersion')}`,
        accessKeyName: 'Alt+T',
        scriptErrors: [], // WebKitWebDriver hands no log over: the page's own listener counts them
        run,
        until: (what, predicate, { arg, seconds } = {}) => poll(what, () => run(predicate, arg), { seconds, state }),
        open: (address) => driver.get(address),
        reload: () => driver.navigate().refresh(),
        async typeInto(id, text) {
            await run((id) => document.getElementById(id).focus(), id);
            await driver.actions().keyDown(Key.CONTROL).sendKeys('a').keyUp(Key.CONTROL).sendKeys(text).perform();
        },
        click: async (id) => (await driver.findElement(By.id(id))).click(),
        key: (name) => driver.actions().sendKeys(Key[name.toUpperCase()]).perform(),
        // WebKitGTK opens an access key with Alt alone, and does so itself
        // before the page hears of the key.
        accessKey: () => driver.actions().keyDown(Key.ALT).sendKeys('t').keyUp(Key.ALT).perform(),
        screenshot: async (path) => writeFileSync(path, await driver.takeScreenshot(), 'base64'),
    };
}

// --- in the page ------------------------------------------------------------------------
// Set in the page once it is ready, after each load (WebDriver runs no script
// before the page's own): what the tests look at and the page has no reason
// to keep.
function watch() {
    const seen = { ended: 0, messagesOpened: 0, clicks: [], errors: [] };
    window.zolkSeen = seen;
    window.addEventListener('error', (event) => seen.errors.push(event.message));
    // Who pressed Trouver: the browser (a trusted click) or a script.
    document.getElementById('Trouver').addEventListener('click', (event) => seen.clicks.push(event.isTrusted ? 'browser' : 'script'));
    // A press ends when Form1 stops being busy.
    new MutationObserver((records) => {
        for (const record of records) if (record.target.getAttribute('aria-busy') === 'false') seen.ended += 1;
    }).observe(document.getElementById('Form1'), { attributes: true, attributeFilter: ['aria-busy'] });
    new MutationObserver((records) => {
        for (const record of records) if (record.target.open && record.oldValue === null) seen.messagesOpened += 1;
    }).observe(document.getElementById('message'), { attributes: true, attributeOldValue: true, attributeFilter: ['open'] });
}

// --- what a user does -----------------------------------------------------------------------
// Navigates and waits until the page is ready: the focus in a.
async function load(tab, how) {
    if (how === 'open') await tab.open(`${tab.origin}/`);
    else await tab.reload();
    await tab.until('the focus in a', () => document.activeElement?.id === 'a');
    await tab.run(watch);
}

async function pressAndWait(tab, how) {
    const before = await tab.run(() => window.zolkSeen.ended);
    if (how === 'click') await tab.click('Trouver');
    else await tab.accessKey();
    await tab.until(`the end of the press (${how})`, (count) => window.zolkSeen.ended > count, { arg: before });
}

// r first holds a text no press gives, so that a result is seen to come.
async function fill(tab, a, b) {
    await tab.typeInto('r', 'avant');
    await tab.typeInto('a', a);
    await tab.typeInto('b', b);
}

// The picture once the page has drawn what the test last saw: two frames on,
// as a screenshot taken the moment after a load may be of the frame before.
async function shot(tab, name) {
    await tab.run(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    const path = join(artefactDir, `${tab.engine}-${name}.png`);
    await tab.screenshot(path);
    console.log(`     screenshot ${path}`);
}

const fieldsOf = () => ({
    a: document.getElementById('a').value,
    b: document.getElementById('b').value,
    r: document.getElementById('r').value,
});

// a and b (12 and 18 unless told), pressed `how`: r shows the result the
// form library gives, and so does the announcement.
async function checkResult(tab, how, what, [a, b] = ['12', '18']) {
    await fill(tab, a, b);
    const [want] = nativeOutcomes([[a, b]], outcomesTool);
    await pressAndWait(tab, how);
    const after = await tab.run(pageState);
    checks.equal(`${what}: r`, after.r, want.r);
    checks.check(`${what}: no message`, after.message === null, after);
    checks.equal(`${what}: a unchanged`, after.a, a);
    checks.equal(`${what}: b unchanged`, after.b, b);
    await tab.until(`the announcement "${want.announcement}"`, (text) => document.getElementById('announcer').textContent === text, {
        arg: want.announcement,
    });
}

// --- the cases, in each engine ---------------------------------------------------------------
async function userChecks(tab, name) {
    await checks.run(`${name}: load: the page ready, the focus in a, its text selected whole`, async () => {
        await load(tab, 'open');
        const start = await tab.run(() => {
            const a = document.getElementById('a');
            return {
                title: document.title,
                a: a.value,
                selection: [a.selectionStart, a.selectionEnd],
                focused: document.hasFocus(),
                viewport: [window.innerWidth, window.innerHeight],
            };
        });
        checks.equal('the title', start.title, 'Calcul de ZOLK');
        // The keys go to the page, and the selection is drawn, as for a user.
        checks.check('the page has the focus', start.focused);
        checks.equal('the viewport', start.viewport.join('x'), '800x600');
        checks.equal('a', start.a, 'ZOLK 1');
        checks.equal('a selected whole', start.selection.join(','), '0,6');
        await shot(tab, 'start');
    });

    await checks.run(`${name}: a result: 12 and 18, Trouver clicked, give 6; 1071 and 462 give 21`, async () => {
        await checkResult(tab, 'click', '12 18');
        await checkResult(tab, 'click', '1071 462', ['1071', '462']);
    });

    await checks.run(`${name}: a message: 2,5 and 5, as the form library words it, then the focus back`, async () => {
        await fill(tab, '2,5', '5');
        const held = await tab.run(fieldsOf);
        const [want] = nativeOutcomes([[held.a, held.b]], outcomesTool);
        checks.check('the form library gives a message', want.r === undefined, want);
        await pressAndWait(tab, 'click');
        await tab.until('the message', () => document.getElementById('message').open);
        const shown = await tab.run(() => {
            const byId = (id) => document.getElementById(id);
            return {
                role: byId('message').getAttribute('role'),
                modal: byId('message').matches(':modal'),
                focus: document.activeElement?.id,
                title: byId('messageTitle').textContent,
                headline: byId('messageHeadline').textContent,
                spokenHeadline: byId('messageHeadlineSpoken').textContent,
                detail: byId('messageDetail').textContent,
                spokenDetail: byId('messageDetailSpoken').textContent,
            };
        });
        checks.equal('its role', shown.role, 'alertdialog');
        checks.check('modal', shown.modal);
        checks.equal('the focus on its OK', shown.focus, 'messageOk');
        for (const piece of ['title', 'headline', 'spokenHeadline', 'detail', 'spokenDetail']) checks.equal(`the ${piece}`, shown[piece], want[piece]);
        await shot(tab, 'message');
        await tab.click('messageOk');
        await tab.until(
            `the focus in ${want.field}, its text selected whole`,
            (field) => {
                const focus = document.activeElement;
                return !document.getElementById('message').open && focus.id === field && focus.selectionStart === 0 && focus.selectionEnd === focus.value.length;
            },
            { arg: want.field },
        );
        const after = await tab.run(fieldsOf);
        checks.equal('a unchanged', after.a, held.a);
        checks.equal('b unchanged', after.b, held.b);
        checks.equal('r kept', after.r, 'avant');
    });

    await checks.run(`${name}: a long run: its progress, then Esc and Annuler stop it`, async () => {
        for (const how of ['Esc', 'Annuler']) {
            await fill(tab, ...endless);
            const before = await tab.run(() => ({ ...window.zolkSeen }));
            await tab.click('Trouver');
            await tab.until('the progress window', () => document.getElementById('progress').open);
            await tab.until('a percentage', () => /%$/.test(document.getElementById('progressPercent').textContent));
            const percent = await tab.run(() => document.getElementById('progressPercent').textContent);
            checks.check(`${how}: a French percentage`, /^\d{1,3}\u00a0%$/.test(percent), percent);
            if (how === 'Esc') await tab.key('Escape');
            else await tab.click('cancel');
            await tab.until(`${how}: the run to stop`, (count) => window.zolkSeen.ended > count, { arg: before.ended });
            const after = await tab.run(pageState);
            checks.equal(`${how}: r as it was`, after.r, 'avant');
            checks.equal(`${how}: a as it was`, after.a, endless[0]);
            checks.check(`${how}: the progress window gone`, after.progress === null, after);
            checks.equal(`${how}: messages opened`, after.seen.messagesOpened, before.messagesOpened);
            await checkResult(tab, 'click', `${how}: the next press`);
        }
    });

    await checks.run(`${name}: the access key, ${tab.accessKeyName}, presses Trouver`, async () => {
        const clicks = await tab.run(() => window.zolkSeen.clicks.length);
        await checkResult(tab, 'access key', tab.accessKeyName);
        const pressed = (await tab.run(() => window.zolkSeen.clicks)).slice(clicks);
        checks.equal('Trouver pressed once', pressed.length, 1);
        // Which of the browser and the page answered the key first is the
        // engine's own: both are right, and the output says which.
        console.log(`     ${tab.accessKeyName} pressed Trouver by ${pressed.map((by) => (by === 'browser' ? "the browser's own access key" : "the page's script")).join(', ')}`);
    });

    await checks.run(`${name}: offline: a reload with no server opens the page, which still finds`, async () => {
        await tab.until('navigator.serviceWorker.ready', () => navigator.serviceWorker.ready.then(() => true));
        await load(tab, 'reload');
        checks.check('under the service worker', await tab.run(() => navigator.serviceWorker.controller !== null));
        await stop(tab.server);
        await load(tab, 'reload');
        checks.equal('the start text', await tab.run(() => document.getElementById('a').value), 'ZOLK 1');
        await checkResult(tab, 'click', '12 18 offline');
    });
}

// --- each engine in turn --------------------------------------------------------------------
const engines = [
    ['firefox', startFirefox],
    ['webkit', startWebKit],
];
for (const [name, start] of engines) {
    const stops = [];
    let tab = null;
    let trap = null;
    await checks.run(`${name}: start`, async () => {
        trap = await startTrap();
        stops.push(() => new Promise((resolve) => trap.trap.close(resolve)));
        const { server, origin } = await startServer(siteDir);
        stops.push(() => stop(server));
        const started = await start(stops, trap.port);
        tab = { ...started, server, origin };
        console.log(`     ${tab.version}`);
    });
    try {
        if (tab) {
            await userChecks(tab, name);
            checks.current = `${name}: the whole run`;
            const errors = await tab.run(() => window.zolkSeen?.errors ?? []).catch((error) => [`no page: ${error.message}`]);
            checks.equal('script errors', [...tab.scriptErrors, ...errors].join('; '), '');
        }
        if (trap) {
            checks.current = `${name}: the whole run`;
            checks.equal('requests to other hosts', trap.asked.join(', '), '');
        }
        checks.current = '';
    } finally {
        for (const stopOne of stops.reverse()) await stopOne().catch((error) => console.log(`     ${name}: stopping: ${show(error.message)}`));
    }
}

rmSync(scratch, { recursive: true, force: true });
process.exit(checks.summary() ? 0 : 1);
