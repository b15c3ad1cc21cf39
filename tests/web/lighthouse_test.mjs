// The page as Lighthouse audits it on its default preset, a mid-range phone
// on a slow network, in Debian's Chromium: accessibility, best practices and
// SEO must each score 0.95 or more. Performance rests on timings, which the
// machine running the audit sways, so its score and main metrics are printed
// and not held to a figure. The run must reach no host but the page's own, and
// the site must carry our licence and the third-party notices at its root,
// under the names the page links to.
//   node lighthouse_test.mjs SITE_DIR ARTEFACT_DIR
// SITE_DIR is scripts/build-web.sh's site; the report goes to
// ARTEFACT_DIR/lighthouse.html. ZOLK_CHROMIUM names the browser (default
// /usr/bin/chromium).

import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { Checks, startServer } from './harness.mjs';

const [siteDir, artefactDir] = process.argv.slice(2);
if (!siteDir || !artefactDir) {
    console.error('usage: node lighthouse_test.mjs SITE_DIR ARTEFACT_DIR');
    process.exit(2);
}
const chromePath = process.env.ZOLK_CHROMIUM || '/usr/bin/chromium';
const minimum = 0.95;
const heldCategories = ['accessibility', 'best-practices', 'seo'];
const categories = ['performance', ...heldCategories];
// What zolk.js and zolk.wasm carry of others' code (cmake/ZolkWebNotices.cmake).
const components = ["emscripten's runtime", 'musl', 'libc++', 'libc++abi', 'compiler-rt', 'fast_float', 'fmt'];

const checks = new Checks('lighthouse');
function fail(message) {
    console.error(`lighthouse: ${message}`);
    process.exit(1);
}

if (!existsSync(join(siteDir, 'index.html'))) fail(`no site in ${siteDir}: run scripts/build-web.sh first`);
if (!existsSync(chromePath)) fail(`no browser at ${chromePath} (Debian's chromium; ZOLK_CHROMIUM names another)`);
mkdirSync(artefactDir, { recursive: true });
// Imported here, so that a missing one says how to install it. chrome-launcher
// comes with lighthouse, pinned with it in package-lock.json.
async function tool(name) {
    try {
        return await import(name);
    } catch (error) {
        return fail(`no ${name} in tests/web/node_modules: run scripts/install-deps.sh test (${error.message})`);
    }
}
const chromeLauncher = await tool('chrome-launcher');
const { default: lighthouse } = await tool('lighthouse');
const { default: puppeteer } = await tool('puppeteer-core');

// --- the licence and the notices, where the page's links will look for them ---------
// Fetched from the server rather than read from the folder: the page links to
// them by these names, at the site's root.
async function checkSiteFiles(origin) {
    const served = async (name) => {
        const response = await fetch(`${origin}/${name}`);
        return response.ok ? Buffer.from(await response.arrayBuffer()) : null;
    };
    const licence = await served('LICENSE');
    const ownLicence = readFileSync(new URL('../../LICENSE', import.meta.url));
    checks.verdict('the site holds LICENSE', licence !== null && licence.length > 0 && licence.equals(ownLicence),
        licence === null ? 'not served' : `${licence.length} bytes, ${licence.equals(ownLicence) ? 'the same as' : 'not'} the project's LICENSE`);
    const notices = await served('THIRD-PARTY-NOTICES.txt');
    if (!checks.verdict('the site holds THIRD-PARTY-NOTICES.txt', notices !== null && notices.length > 0,
        notices === null ? 'not served' : `${notices.length} bytes`)) return;
    // The head, before the first copyright file, names each component.
    const head = notices.toString('utf8').split('\n====')[0];
    for (const component of components)
        checks.verdict(`the notices name ${component}`, head.includes(`\n- ${component}: `), head.includes(component) ? 'named' : 'not in the head');
}

// --- the browser and the audit -----------------------------------------------------
// A fresh profile each run, and a log of every network request the browser
// makes, its own services' as well as the page's. chrome-launcher's flags keep
// most of those services quiet (updates, sync, safe browsing, metrics,
// translation); its list of features turned off, given again as it stands
// since a later list would replace it, also loses the network clock's query.
// Debian's Chromium still asks, on its own, for the signed-in accounts and for
// an on-demand component update, which no switch we know of turns off: so no
// name but 127.0.0.1 resolves, and those requests end inside the browser.
async function audit(origin, profile, netLog) {
    const userDataDir = join(profile, 'user-data');
    mkdirSync(userDataDir);
    const features = chromeLauncher.Launcher.defaultFlags().find((flag) => flag.startsWith('--disable-features='));
    const chromeFlags = [
        '--headless=new',
        '--disable-gpu',
        '--disable-quic',
        '--lang=fr-FR',
        `${features},NetworkTimeServiceQuerying`,
        '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1',
        `--log-net-log=${netLog}`,
    ];
    if (process.getuid?.() === 0) chromeFlags.push('--no-sandbox');
    const chrome = await chromeLauncher.launch({ chromePath, chromeFlags, userDataDir, logLevel: 'silent' });
    try {
        // Without a config, Lighthouse takes its default one, the mobile
        // preset, which these flags only narrow to the four categories. Error
        // reporting stays off: it would send Lighthouse's own failures away.
        return await lighthouse(`${origin}/`, {
            port: chrome.port,
            output: 'html',
            logLevel: 'error',
            onlyCategories: categories,
            enableErrorReporting: false,
        });
    } finally {
        // Closed, not killed, so that the browser ends its network log.
        const exited = new Promise((resolve) => {
            if (chrome.process.exitCode !== null || chrome.process.signalCode !== null) resolve();
            else chrome.process.once('exit', resolve);
        });
        try {
            const browser = await puppeteer.connect({ browserURL: `http://127.0.0.1:${chrome.port}` });
            await browser.close();
            await exited;
        } catch (error) {
            console.log(`lighthouse: the browser did not close (${error.message}); it is killed`);
            chrome.kill();
        }
    }
}

function checkResult(result) {
    const lhr = result.lhr;
    writeFileSync(join(artefactDir, 'lighthouse.html'), result.report);
    console.log(`lighthouse: ${lhr.lighthouseVersion} on ${lhr.environment.hostUserAgent}, ${lhr.configSettings.formFactor}`);
    console.log(`lighthouse: the report is in ${join(artefactDir, 'lighthouse.html')}`);
    for (const warning of lhr.runWarnings) console.log(`lighthouse: warning: ${warning}`);
    const audited = Object.values(lhr.audits).filter((audit) => audit.score !== null).length;
    checks.verdict('the audit ran', !lhr.runtimeError && audited > 0,
        lhr.runtimeError ? `${lhr.runtimeError.code}: ${lhr.runtimeError.message}` : `${audited} audits scored`);

    for (const id of categories) {
        const category = lhr.categories[id];
        const score = category?.score;
        if (typeof score !== 'number') {
            checks.verdict(id, false, 'no score');
        } else if (!heldCategories.includes(id)) {
            console.log(`     ${category.title}: ${score.toFixed(2)} (printed, not held to a figure)`);
        } else if (!checks.verdict(id, score >= minimum, `${score.toFixed(2)} (at least ${minimum})`)) {
            for (const ref of category.auditRefs) {
                const audit = lhr.audits[ref.id];
                if (audit.score !== null && audit.score < 1) console.log(`     failing: ${audit.id}: ${audit.title}`);
            }
        }
    }
    for (const id of ['first-contentful-paint', 'largest-contentful-paint', 'total-blocking-time', 'cumulative-layout-shift']) {
        const audit = lhr.audits[id];
        console.log(`     ${audit?.title ?? id}: ${audit?.displayValue ?? 'not measured'}`);
    }

    // Every request the page made, as Lighthouse recorded them.
    const requests = lhr.audits['network-requests']?.details?.items ?? [];
    const foreign = requests.map((request) => request.url).filter((url) => !isOwn(url));
    checks.verdict('the page reached only its own host', requests.length > 0 && foreign.length === 0,
        requests.length === 0 ? 'no request recorded' : foreign.length === 0 ? `${requests.length} requests` : foreign.join(', '));
}

// A URL to the page's own host, or to none at all.
function isOwn(url) {
    if (/^(data|blob|about|chrome|chrome-error|devtools):/.test(url)) return true;
    try {
        return new URL(url).hostname === '127.0.0.1';
    } catch {
        return false;
    }
}

// The browser's network log, read once it has closed: no name looked up but
// the page's, no connection to another address, no datagram sent beyond
// 127.0.0.1. The requests its own services started, and that ended inside
// it, are listed.
function checkNetLog(netLog) {
    let log;
    try {
        log = JSON.parse(readFileSync(netLog, 'utf8'));
    } catch (error) {
        checks.verdict("the browser's network log", false, error.message);
        return;
    }
    const typeName = Object.fromEntries(Object.entries(log.constants.logEventTypes).map(([name, id]) => [id, name]));
    const loopback = (address) => /^(127\.0\.0\.1|\[::1\]):\d+$/.test(address);
    const peers = new Map(); // a datagram socket's address, by the log's source id
    const reached = new Set();
    const stopped = new Set();
    let ownConnections = 0;
    for (const event of log.events ?? []) {
        const params = event.params ?? {};
        switch (typeName[event.type]) {
        case 'URL_REQUEST_START_JOB':
            if (typeof params.url === 'string' && !isOwn(params.url)) stopped.add(params.url.split('?')[0]);
            break;
        case 'HOST_RESOLVER_MANAGER_JOB':
            if (typeof params.host === 'string' && !/^(\w+:\/\/)?(127\.0\.0\.1|localhost)(:\d+)?$/.test(params.host))
                reached.add(`the lookup of ${params.host}`);
            break;
        case 'TCP_CONNECT_ATTEMPT': // its end has no address
            if (typeof params.address !== 'string') break;
            if (loopback(params.address)) ownConnections += 1;
            else reached.add(`a connection to ${params.address}`);
            break;
        case 'UDP_CONNECT': // which sends nothing yet
            if (typeof params.address === 'string') peers.set(event.source.id, params.address);
            break;
        case 'UDP_BYTES_SENT': {
            const to = params.address ?? peers.get(event.source.id);
            if (!to || !loopback(to)) reached.add(`a datagram to ${to ?? 'an unknown address'}`);
            break;
        }
        }
    }
    for (const url of stopped) console.log(`     the browser's own request, ended inside it: ${url}`);
    checks.verdict('the browser reached only 127.0.0.1', ownConnections > 0 && reached.size === 0,
        ownConnections === 0 ? 'no connection to the page in its network log' : reached.size === 0
            ? `${ownConnections} connections to 127.0.0.1, and no other` : [...reached].join(', '));
}

// --- the run -------------------------------------------------------------------------
const started = Date.now();
const { server, origin } = await startServer(siteDir);
const profile = mkdtempSync(join(tmpdir(), 'zolk-lighthouse-'));
const netLog = join(profile, 'netlog.json');
try {
    await checkSiteFiles(origin);
    let result;
    let auditError = 'Lighthouse gave no result';
    try {
        result = await audit(origin, profile, netLog);
    } catch (error) {
        auditError = error.message;
    }
    if (result?.lhr) checkResult(result);
    else checks.verdict('the audit ran', false, auditError);
    checkNetLog(netLog);
} catch (error) {
    checks.verdict('the run', false, error.stack);
} finally {
    server.kill();
    rmSync(profile, { recursive: true, force: true });
}

console.log(`lighthouse: ran in ${((Date.now() - started) / 1000).toFixed(1)} s`);
process.exit(checks.summary() ? 0 : 1);
