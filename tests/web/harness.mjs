// What the page's tests stand on: named checks that say what they saw, waits
// on the page's state with a deadline, and a summary that fails a run which
// checked nothing.

export class Checks {
    constructor() {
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
            console.log('web: no check ran: FAILED');
            return false;
        }
        console.log(`web: ${this.passed} checks passed, ${this.failed.length} failed`);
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
