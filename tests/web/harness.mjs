// What the page's tests stand on: named checks that say what they saw, waits
// on the page's state with a deadline, and a summary that fails a run which
// checked nothing; the site served as scripts/run.sh --web serves it, and the
// form library's own outcomes to hold the page to.
//
// Each test is run as `node TEST SITE_DIR OUTCOMES_TOOL ARTEFACT_DIR`: the
// server and the outcomes read the site and the tool from there unless given
// them.

import { spawn, spawnSync } from 'node:child_process';

const [givenSiteDir, givenOutcomesTool] = process.argv.slice(2);

export class Checks {
    // `name` heads the summary line: the test file's part of the phase.
    constructor(name = 'web') {
        this.name = name;
        this.passed = 0;
        this.failed = [];
        this.current = '';
    }

    // Records one check of the case under way; `seen` says what was there instead.
    check(what, ok, seen = '') {
        if (ok) {
            this.passed += 1;
            return true;
        }
        const where = this.current ? `${this.current}: ` : '';
        this.failed.push(`${where}${what}${seen === '' ? '' : ` (seen: ${show(seen)})`}`);
        console.log(`FAIL ${where}${what}${seen === '' ? '' : `\n     seen: ${show(seen)}`}`);
        return false;
    }

    // Records one check and prints it either way, with `detail` whole: for
    // figures worth reading when they pass too.
    verdict(what, ok, detail) {
        console.log(`${ok ? 'PASS' : 'FAIL'} ${what}: ${detail}`);
        if (ok) this.passed += 1;
        else this.failed.push(what);
        return ok;
    }

    equal(what, actual, expected) {
        return this.check(`${what}: expected ${show(expected)}`, actual === expected, actual);
    }

    // Runs one named case; an exception fails it and the run goes on.
    async run(name, body) {
        this.current = name;
        const before = this.failed.length;
        const started = Date.now();
        try {
            await body();
        } catch (error) {
            const where = this.current || name; // a row names itself
            this.failed.push(`${where}: ${error.message}`);
            console.log(`FAIL ${where}: ${error.message}`);
        }
        const status = this.failed.length === before ? 'ok  ' : 'FAIL';
        console.log(`${status} ${name} (${Date.now() - started} ms)`);
        this.current = '';
    }

    // The last line: a run that checked nothing has not passed.
    summary() {
        if (this.passed + this.failed.length === 0) {
            console.log(`${this.name}: no check ran: FAILED`);
            return false;
        }
        console.log(`${this.name}: ${this.passed} checks passed, ${this.failed.length} failed`);
        for (const failure of this.failed) console.log(`  failed: ${failure}`);
        return this.failed.length === 0;
    }
}

// A text short enough to print: long ones keep their two ends.
export function show(value) {
    const text = typeof value === 'string' ? value : JSON.stringify(value);
    if (text === undefined) return String(value);
    const printable = JSON.stringify(text.length > 160 ? `${text.slice(0, 70)}…(${text.length})…${text.slice(-70)}` : text);
    return typeof value === 'string' ? printable : printable.slice(1, -1).replaceAll('\\"', '"');
}

// Waits until `predicate` (run in the page, with `arg`) holds, up to
// `seconds`; on the deadline, fails with `what` and the page's state.
export async function waitFor(page, what, predicate, { arg, seconds = 10, state } = {}) {
    try {
        await page.waitForFunction(predicate, { timeout: seconds * 1000, polling: 20 }, arg);
    } catch (error) {
        const seen = state ? await state().catch((e) => `no state: ${e.message}`) : '';
        throw new Error(`waited ${seconds} s for ${what}; seen: ${show(seen)} (${error.message.split('\n')[0]})`);
    }
}

// Asks `probe` (an async call, into the browser say) again and again until
// it answers true, up to `seconds`; on the deadline, fails with `what` and
// the page's state. For drivers that cannot wait inside the page, as
// WebDriver's: a probe that never answers is given up at the deadline too.
export async function poll(what, probe, { seconds = 10, state } = {}) {
    const deadline = Date.now() + seconds * 1000;
    let last = 'no answer';
    for (;;) {
        let timer;
        const late = new Promise((resolve) => {
            timer = setTimeout(() => resolve({ late: true }), Math.max(0, deadline - Date.now()));
        });
        const answer = await Promise.race([
            Promise.resolve()
                .then(probe)
                .then(
                    (value) => ({ value }),
                    (error) => ({ error }),
                ),
            late,
        ]);
        clearTimeout(timer);
        if (answer.value) return answer.value;
        if (!answer.late) last = answer.error ? `an error: ${answer.error.message.split('\n')[0]}` : `the answer ${show(answer.value)}`;
        if (answer.late || Date.now() >= deadline) {
            const seen = state ? await state().catch((e) => `no state: ${e.message}`) : '';
            throw new Error(`waited ${seconds} s for ${what}; seen: ${show(seen)} (last: ${last})`);
        }
        // The pace of the asking, as waitFor's polling.
        await new Promise((resolve) => setTimeout(resolve, 20));
    }
}

// A run of 10^15 passes: far longer than any test waits.
export const endless = ['1', '1000000000000000'];

// What the page shows, in short, with what the test has seen of it
// (window.zolkSeen): run in the page, by any driver.
export function pageState() {
    const short = (text) => (text.length > 60 ? `${text.slice(0, 25)}…(${text.length})…${text.slice(-25)}` : text);
    const byId = (id) => document.getElementById(id);
    const focus = document.activeElement;
    return {
        a: short(byId('a').value),
        b: short(byId('b').value),
        r: short(byId('r').value),
        focus: focus?.id || focus?.tagName,
        selection: focus && 'selectionStart' in focus ? [focus.selectionStart, focus.selectionEnd] : null,
        message: byId('message').open ? `${byId('messageHeadline').textContent} | ${short(byId('messageDetail').textContent)}` : null,
        progress: byId('progress').open ? byId('progressPercent').textContent : null,
        busy: byId('Form1').getAttribute('aria-busy'),
        announced: byId('announcer').textContent,
        seen: window.zolkSeen ?? null,
    };
}

// python3's http.server, as scripts/run.sh --web serves the page.
export async function startServer(siteDir = givenSiteDir) {
    const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', siteDir], {
        stdio: ['ignore', 'pipe', 'pipe'],
    });
    const port = await new Promise((resolve, reject) => {
        let output = '';
        const timer = setTimeout(() => reject(new Error(`no server after 10 s: ${output}`)), 10000);
        server.stdout.on('data', (chunk) => {
            output += chunk;
            const found = /port (\d+)/.exec(output);
            if (found) {
                clearTimeout(timer);
                resolve(Number(found[1]));
            }
        });
        server.on('exit', (code) => reject(new Error(`the server ended (${code}): ${output}`)));
    });
    server.stderr.resume(); // its request log
    return { server, origin: `http://127.0.0.1:${port}` };
}

// Each pair's outcome from zolk_weboutcomes, one JSON object a pair.
export function nativeOutcomes(pairs, outcomesTool = givenOutcomesTool) {
    const records = pairs.map(([a, b]) => {
        const bytesA = Buffer.from(a, 'utf8');
        const bytesB = Buffer.from(b, 'utf8');
        return Buffer.concat([Buffer.from(`${bytesA.length} ${bytesB.length}\n`), bytesA, bytesB]);
    });
    const run = spawnSync(outcomesTool, [], { input: Buffer.concat(records), maxBuffer: 1 << 30 });
    if (run.status !== 0) throw new Error(`zolk_weboutcomes failed: ${run.stderr}`);
    const lines = run.stdout.toString('utf8').trimEnd().split('\n');
    if (lines.length !== pairs.length) throw new Error(`zolk_weboutcomes gave ${lines.length} lines for ${pairs.length} pairs`);
    return lines.map((line) => JSON.parse(line));
}
